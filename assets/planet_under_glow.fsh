// The glow under the planets, over the whole screen: each of the first
// num_of_planets entries paints a disc in its colour from its core radius
// (full) out to its glow radius (nothing), the falloff eased and breathing a
// little with the planet's noise. Positions and radii are screen pixels of
// the design size (SIZE); the texture is not read. Premultiplied out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform float planet_colors_r[10];
uniform float planet_colors_g[10];
uniform float planet_colors_b[10];
uniform float planet_pos_x[10];
uniform float planet_pos_y[10];
uniform float planet_radiuses[10];
uniform float planet_glow_radiuses[10];
uniform float planet_glow_noise[10];
uniform int num_of_planets;
uniform vec2 SIZE;

void main()
{
    vec2 pixel = v_texCoord * SIZE;
    vec3 light = vec3(0.0);
    float cover = 0.0;
    for (int i = 0; i < 10; ++i) {
        if (i >= num_of_planets) {
            break;
        }
        float d = distance(pixel, vec2(planet_pos_x[i], planet_pos_y[i]));
        float inner = max(planet_radiuses[i], 0.0);
        float outer = max(planet_glow_radiuses[i], inner + 1.0);
        float t = clamp((outer - d) / (outer - inner), 0.0, 1.0);
        float strength = t * t * (0.35 + 0.15 * planet_glow_noise[i]);
        light += vec3(planet_colors_r[i], planet_colors_g[i], planet_colors_b[i]) * strength;
        cover = max(cover, strength);
    }
    gl_FragColor = vec4(min(light, vec3(1.0)), min(cover, 1.0));
}
