// The draw node's antialiased edge. v_texCoord is the fragment's offset from
// its shape's centre (or centre line) in units of the shape's radius, so
// length 1 is the rim. Coverage falls from 1 to 0 over the last "fade" pixels
// before the rim, measured with the screen-space rate of change of that
// length, so edges stay equally soft at every size and zoom. Polygon fills
// carry (0, 0) and stay solid. Colours arrive straight and leave premultiplied
// for the node's (ONE, ONE_MINUS_SRC_ALPHA) blend.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float fade;

void main()
{
    float rim = length(v_texCoord);
    float edge = max(min(fade * fwidth(rim), 1.0), 0.0001);
    float coverage = clamp((1.0 - rim) / edge, 0.0, 1.0);
    gl_FragColor = vec4(v_fragmentColor.rgb * v_fragmentColor.a, v_fragmentColor.a) * coverage;
}
