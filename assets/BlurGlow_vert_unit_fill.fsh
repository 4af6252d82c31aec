// Vertical half of the unit fill glow's blur (see BlurGlow_horz_unit_fill.fsh),
// added to the picture: a soft bloom round whatever shines on the units,
// breathing with the battle's noise ("perlin" fast, "perlin_slow" slow, about
// 0..1) and rippling faintly across the battlefield (game_pos, the battle
// layer's position, and game_scale keep the ripple fixed to the world;
// tex_size and tex_scale give the target's texels and their size in points).
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float pixel_size;
uniform float game_scale;
uniform float tex_scale;
uniform vec2 game_pos;
uniform vec2 tex_size;
uniform float perlin;
uniform float perlin_slow;

void main()
{
    float weights[5] = float[5](0.2270, 0.1945, 0.1216, 0.0540, 0.0162);
    vec4 sum = texture2D(U_Texture0, v_texCoord) * weights[0];
    for (int i = 1; i < 5; ++i) {
        vec2 offset = vec2(0.0, float(i) * 2.0 * pixel_size);
        sum += texture2D(U_Texture0, v_texCoord + offset) * weights[i];
        sum += texture2D(U_Texture0, v_texCoord - offset) * weights[i];
    }
    vec2 world = (v_texCoord * tex_size * tex_scale - game_pos) / max(game_scale, 0.001);
    float ripple = 0.5 + 0.5 * sin(world.x * 0.002 + world.y * 0.0013 + perlin_slow * 6.2831);
    float strength = 0.55 + 0.35 * perlin + 0.1 * ripple;
    gl_FragColor = vec4(min(sum.rgb * strength, vec3(1.0)), 0.0);
}
