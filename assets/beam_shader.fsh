// The laser beam: the white beam picture stretched along the beam, drawn with
// additive light. Its bright middle stays white hot, its soft edges take
// beam_color (orange-red for automatic lasers, green for commanded ones).
// Bands of light run along the beam in screen space, and the battle's pulse
// (noise, about 0..1) makes it breathe. beam_lenght is the beam's length when
// it ends on a target and -1 when it runs out into space: a beam that is
// stopped burns a little hotter.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
uniform float time;
uniform float noise;
uniform vec3 beam_color;
uniform float beam_lenght;

void main()
{
    float coverage = texture2D(U_Texture0, v_texCoord).a;
    float core = smoothstep(0.55, 0.95, coverage);
    vec3 colour = mix(beam_color, vec3(1.0), core);
    float bands = 0.88 + 0.12 * sin(dot(gl_FragCoord.xy, vec2(0.045, 0.045)) - time * 24.0);
    float heat = beam_lenght > 0.0 ? 1.15 : 1.0;
    float light = pow(coverage, 0.7) * bands * heat * (0.8 + 0.4 * clamp(noise, 0.0, 1.0)) * v_fragmentColor.a;
    gl_FragColor = vec4(colour * light, light);
}
