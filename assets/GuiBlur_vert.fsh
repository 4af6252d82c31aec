// Vertical half of the GUI blur: a 15-tap gaussian (sigma 3.5 taps) down the
// half-size copy of the scene. "resolution" is the full picture's size, so
// one texel of the half-size copy spans 2 / resolution.y. Premultiplied in
// and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;

void main()
{
    float texel = 2.0 / resolution.y;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float weight = exp(-0.5 * float(i * i) / (3.5 * 3.5));
        sum += texture2D(U_Texture0, v_texCoord + vec2(0.0, float(i) * texel)) * weight;
        total += weight;
    }
    gl_FragColor = sum / total;
}
