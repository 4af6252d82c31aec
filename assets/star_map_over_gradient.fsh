// The galaxy map's backdrop in one pass: its background gradient with the
// star map's target over it, as the gradient's sprite and then the star map
// drawn through star_map_alpha.fsh would leave them. The star map's texel
// takes the same washes (coloured lines at under a third of their coverage,
// white ones at a third). The gradient is not read from its picture but
// worked out where it lies: the picture (tools/guiart's backgroundGradient)
// is a white disc whose alpha falls from 0.55 at its centre to nothing at its
// rim, 0.55 x smoothstep(1 - r) of the distance r from the centre over the
// radius; "gradient_map" takes the star map's texture coordinate to that
// disc's own coordinates (xy scale, zw offset; 0 at its centre, 1 on its
// rim along each axis), and "gradient_colour" is its sprite's colour
// (premultiplied, zero when it is not drawn). Written premultiplied.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
uniform vec4 gradient_map;
uniform vec4 gradient_colour;

vec4 washed(vec4 texel)
{
    if (texel.a <= 0.0) {
        return vec4(0.0);
    }
    vec3 colour = texel.rgb / texel.a;
    float saturation = max(max(colour.r, colour.g), colour.b) - min(min(colour.r, colour.g), colour.b);
    float alpha = texel.a * mix(0.35, 0.28, clamp(saturation, 0.0, 1.0));
    return vec4(colour * alpha, alpha);
}

void main()
{
    vec4 starMap = washed(texture2D(U_Texture0, v_texCoord) * v_fragmentColor);
    float t = clamp(1.0 - length(v_texCoord * gradient_map.xy + gradient_map.zw), 0.0, 1.0);
    vec4 gradient = gradient_colour * (0.55 * t * t * (3.0 - 2.0 * t));
    gl_FragColor = starMap + (1.0 - starMap.a) * gradient;
}
