// Horizontal half of the GUI blur: a 15-tap gaussian (sigma 3.5 taps) across
// the half-size, vertically blurred copy while it is drawn back at full size.
// "resolution" is the half-size texture's own size. Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;

void main()
{
    float texel = 1.0 / resolution.x;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -7; i <= 7; ++i) {
        float weight = exp(-0.5 * float(i * i) / (3.5 * 3.5));
        sum += texture2D(U_Texture0, v_texCoord + vec2(float(i) * texel, 0.0)) * weight;
        total += weight;
    }
    gl_FragColor = sum / total;
}
