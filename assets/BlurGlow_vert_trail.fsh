// Vertical half of the engine trails' blur (see BlurGlow_horz_trail.fsh),
// drawn on screen under the units: the blurred ribbons with a little more
// light in their cores, so a trail glows hot near its engine.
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
        vec2 offset = vec2(0.0, float(i) * reach);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    vec4 glow = sum * 1.2;
    glow.rgb += glow.rgb * glow.a * 0.35;
    gl_FragColor = min(glow, vec4(1.0));
}
