// One pass of the god rays: every pixel gathers the light on the line from
// itself towards the star (light_pos_screen, 0..1 of the target), each step
// `density` of the way further in 16 steps, the samples weighted by `weight`
// and fading by `decay` per step; the average is scaled by `exposure`. The
// rays fade out with the distance from the star (about half the screen's
// height, in pixels of a target of screen_size), so far space stays dark.
// Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float exposure;
uniform float decay;
uniform float density;
uniform float weight;
uniform float game_scale;
uniform vec2 light_pos_screen;
uniform vec2 light_pos_real;
uniform vec2 view_pos_real;
uniform vec2 screen_size;

void main()
{
    const int samples = 16;
    vec2 coord = v_texCoord;
    vec2 step = (coord - light_pos_screen) * density / float(samples);
    vec4 sum = texture2D(U_Texture0, coord) * weight;
    float illumination = 1.0;
    float total = weight;
    for (int i = 0; i < samples; ++i) {
        coord -= step;
        illumination *= decay;
        sum += texture2D(U_Texture0, coord) * weight * illumination;
        total += weight * illumination;
    }
    float d = length((v_texCoord - light_pos_screen) * screen_size);
    float reach = max(screen_size.y * 0.5, 1.0);
    float fade = clamp(1.0 - d / reach, 0.0, 1.0);
    gl_FragColor = min(sum / total * exposure * fade * fade, vec4(1.0));
}
