// Horizontal half of the engine trails' blur: a 9-tap gaussian along x whose
// reach widens with the zoom (GAME_SCALE), so close up the exhaust blooms
// wide and far out it stays a thin haze. Premultiplied in and out; the sum
// is lifted so that the soft edge still reads as hot gas.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float pixel_size;
uniform float GAME_SCALE;

void main()
{
    float weights[5] = float[5](0.2270, 0.1945, 0.1216, 0.0540, 0.0162);
    float reach = pixel_size * mix(1.0, 2.5, clamp(GAME_SCALE, 0.0, 1.0));
    vec4 sum = texture2D(U_Texture0, v_texCoord) * weights[0];
    for (int i = 1; i < 5; ++i) {
        vec2 offset = vec2(float(i) * reach, 0.0);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = min(sum * 1.2, vec4(1.0));
}
