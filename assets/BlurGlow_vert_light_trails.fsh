// Vertical half of the light trails' blur (see BlurGlow_horz_light_trails.fsh),
// shown over the sharp lines: a halo about twice as bright as the blur alone.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float pixel_size;

void main()
{
    float weights[4] = float[4](0.2660, 0.2130, 0.1090, 0.0360);
    vec4 sum = texture2D(U_Texture0, v_texCoord) * weights[0];
    for (int i = 1; i < 4; ++i) {
        vec2 offset = vec2(0.0, float(i) * 1.5 * pixel_size);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = min(sum * 2.0, vec4(1.0));
}
