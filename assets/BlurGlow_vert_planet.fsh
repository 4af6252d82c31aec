// Vertical half of the planets' halo blur (see BlurGlow_horz_planet.fsh),
// added to the picture over the world: the halo is strongest at the rim of
// each planet and dies away smoothly beyond it; the planet's own disc gets
// only a faint sheen (the halo is drawn additively over it).
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float pixel_size;

void main()
{
    float weights[7] = float[7](0.1370, 0.1296, 0.1098, 0.0832, 0.0563, 0.0341, 0.0185);
    vec4 sum = texture2D(U_Texture0, v_texCoord) * weights[0];
    for (int i = 1; i < 7; ++i) {
        vec2 offset = vec2(0.0, float(i) * 2.0 * pixel_size);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    // Where the blur is near full the disc itself lies: keep that dim.
    float rim = sum.a * (1.0 - sum.a) * 4.0;
    float strength = 0.25 + 0.9 * rim;
    gl_FragColor = vec4(sum.rgb * strength, 0.0);
}
