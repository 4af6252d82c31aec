// The source of the unit fill glow: of the units' sprites (drawn at half
// size) only what shines is kept: bright pixels, and the outline colours of
// the player's part bases and turrets (the player's colour scheme), which
// glow even where they are dark. Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec3 player_ship_part_base_outline_color;
uniform vec3 player_ship_part_turret_outline_color;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    if (texel.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 colour = texel.rgb / texel.a;
    float luminance = dot(colour, vec3(0.299, 0.587, 0.114));
    float bright = smoothstep(0.45, 0.95, luminance);
    float base = 1.0 - clamp(distance(colour, player_ship_part_base_outline_color) * 3.0, 0.0, 1.0);
    float turret = 1.0 - clamp(distance(colour, player_ship_part_turret_outline_color) * 3.0, 0.0, 1.0);
    float keep = max(bright, max(base, turret));
    gl_FragColor = vec4(colour * keep, keep) * texel.a;
}
