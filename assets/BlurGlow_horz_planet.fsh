// Horizontal half of the planets' halo blur, at a quarter of the screen: a
// wide 13-tap gaussian with taps two texels apart, so the recoloured planet
// discs spread into a soft atmosphere. Premultiplied in and out.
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
        vec2 offset = vec2(float(i) * 2.0 * pixel_size, 0.0);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = sum;
}
