// Horizontal half of the unit fill glow's blur, at half the screen: a wide
// 9-tap gaussian along x (taps two texels apart). Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float pixel_size;

void main()
{
    float weights[5] = float[5](0.2270, 0.1945, 0.1216, 0.0540, 0.0162);
    vec4 sum = texture2D(U_Texture0, v_texCoord) * weights[0];
    for (int i = 1; i < 5; ++i) {
        vec2 offset = vec2(float(i) * 2.0 * pixel_size, 0.0);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = sum;
}
