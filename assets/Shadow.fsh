// The shadows on screen: the shadow target holds the darkness of every
// shadow (the darkest where they overlap, in its green channel); shown as
// black at that coverage, thinning out towards shadow_limit battle units from
// the star (light_pos in screen pixels of screen_size, at the zoom
// layer_scale; view_pos is the battle point at the screen's centre).
// Premultiplied out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 screen_size;
uniform vec2 light_pos;
uniform vec2 view_pos;
uniform float layer_scale;
uniform float shadow_limit;

void main()
{
    float shadow = texture2D(U_Texture0, v_texCoord).g;
    float d = distance(v_texCoord * screen_size, light_pos) / max(layer_scale, 0.0001);
    float reach = 1.0 - smoothstep(shadow_limit * 0.6, shadow_limit, d);
    gl_FragColor = vec4(0.0, 0.0, 0.0, clamp(shadow * 0.85 * reach, 0.0, 1.0));
}
