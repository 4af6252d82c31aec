// The battle's overlay canvas over the world: what the HUD draws into it are
// fills (the fleet placement zone, the weapons' firing sectors, in full
// colour and full coverage) and thin white planet orbits. The canvas turns
// them into washes: coloured fills are shown at under a third of their coverage,
// white lines at a third, so the world stays readable beneath. Written
// premultiplied, for the canvas sprite's (GL_ONE, GL_ONE_MINUS_SRC_ALPHA)
// blend.
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord) * v_fragmentColor;
    if (texel.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 colour = texel.rgb / texel.a;
    float saturation = max(max(colour.r, colour.g), colour.b) - min(min(colour.r, colour.g), colour.b);
    float alpha = texel.a * mix(0.35, 0.28, clamp(saturation, 0.0, 1.0));
    gl_FragColor = vec4(colour * alpha, alpha);
}
