// The planets' halo source: each planet sprite, drawn small, is recoloured
// in the battle colour nearest its own (planet_colors_*, bytes 0..255, the
// first planet_colors_count of them; its own colour until they are sent) and
// saturated, with a slow shimmer over battle time. Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float time;
uniform int planet_colors_r[10];
uniform int planet_colors_g[10];
uniform int planet_colors_b[10];
uniform int planet_colors_count;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    if (texel.a <= 0.0) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 own = texel.rgb / texel.a;
    vec3 chosen = own;
    float nearest = 1.0e9;
    for (int i = 0; i < 10; ++i) {
        if (i >= planet_colors_count) {
            break;
        }
        vec3 battle = vec3(float(planet_colors_r[i]), float(planet_colors_g[i]), float(planet_colors_b[i])) / 255.0;
        float d = distance(normalize(own + 0.001), normalize(battle + 0.001));
        if (d < nearest) {
            nearest = d;
            chosen = battle;
        }
    }
    float grey = dot(chosen, vec3(0.299, 0.587, 0.114));
    vec3 vivid = clamp(mix(vec3(grey), chosen, 1.7) * 1.3, 0.0, 1.0);
    float shimmer = 0.92 + 0.08 * sin(time * 0.7 + v_texCoord.x * 6.0);
    gl_FragColor = vec4(vivid * shimmer, 1.0) * texel.a;
}
