// The selection canvas of the battle HUD over the world: selected ships are
// drawn into it as green (own command) or red (group and attack orders)
// rings on transparent ground, each ring's inside a near-black red (0.01) that
// must stay unseen. The rings are shown lightened toward white at their core
// so that they read over planets and the star, written premultiplied for
// the canvas sprite's (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blend.
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    float strength = max(texel.g, texel.r > 0.05 ? texel.r : 0.0);
    if (strength <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 hue = texel.g >= texel.r ? vec3(0.25, 1.0, 0.45) : vec3(1.0, 0.22, 0.18);
    vec3 colour = mix(hue, vec3(1.0), 0.25 * strength);
    float alpha = clamp(strength, 0.0, 1.0) * 0.9 * v_fragmentColor.a;
    gl_FragColor = vec4(colour * alpha, alpha);
}
