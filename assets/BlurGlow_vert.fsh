// Vertical half of the battle glow's outline blur (see BlurGlow_horz.fsh),
// added to the picture over the world: the blurred outlines lifted so that a
// one-pixel line far out still leaves a visible halo, and their cores pushed
// towards white.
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
        vec2 offset = vec2(0.0, float(i) * 1.5 * pixel_size);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    vec3 light = sum.rgb * 1.6;
    light += vec3(dot(light, vec3(0.333))) * sum.a * 0.25;
    gl_FragColor = vec4(min(light, vec3(1.0)), 0.0);
}
