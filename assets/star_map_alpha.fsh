// The battle's overlay canvas over the world: the HUD's tactical lines and
// fills drawn into it are shown with their coverage, and faint fills (the
// translucent areas under the lines) are lifted a little so that they stay
// readable over bright planets. Written premultiplied, for the canvas
// sprite's (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blend.
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord) * v_fragmentColor;
    float alpha = clamp(texel.a * (1.25 - 0.25 * texel.a), 0.0, 1.0);
    vec3 colour = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    gl_FragColor = vec4(colour * alpha, alpha);
}
