// Horizontal half of the ship designer's glow: the hull outline, shield arcs,
// power lines and build-area frame drawn at half the screen's size are
// spread along x by a 13-tap gaussian with taps pixel_size apart (1 / the
// half-size target's width), each tap taking one and a half texels so the
// glow reaches well past the thick lines. Premultiplied in and out.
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
        vec2 offset = vec2(float(i) * 1.5 * pixel_size, 0.0);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = sum;
}
