// Vertical half of the ship designer's glow, applied as the blurred picture
// is drawn over the build grid: a 13-tap gaussian along y with taps
// pixel_size apart (1 / the half-size target's height), one and a half
// texels each as in the horizontal half. The sum is lifted so the faint
// spread of thin lines still reads as light over the dark grid, and capped.
// Premultiplied in and out.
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
        vec2 offset = vec2(0.0, float(i) * 1.5 * pixel_size);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    gl_FragColor = min(sum * 1.6, vec4(1.0));
}
