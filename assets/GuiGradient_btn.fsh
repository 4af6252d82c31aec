// The lit fill of buttons and windows. The picture's coverage (its alpha)
// keeps its shape; a light of grad_color spreads from grad_pos (a fraction of
// the picture, tex_size in pixels) and is added over the picture's own
// colour. Button mode (BTN_GRADIENT 1): a band of light along the edge row of
// grad_pos, fading over gradient_r pixels across the button and over
// gradient_r_x pixels at its two ends. Otherwise: a round light of radius
// gradient_r around grad_pos, with a darker rim far from it.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec4 grad_color;
uniform vec2 grad_pos;
uniform vec2 tex_size;
uniform float gradient_r;
uniform float gradient_r_x;
uniform float BTN_GRADIENT;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    vec2 pixel = v_texCoord * tex_size;
    vec2 centre = grad_pos * tex_size;
    float light;
    if (BTN_GRADIENT > 0.5) {
        float across = clamp(abs(pixel.y - centre.y) / max(gradient_r, 1.0), 0.0, 1.0);
        float ends = min(pixel.x, tex_size.x - pixel.x);
        float endFade = clamp(ends / max(gradient_r_x, 1.0), 0.0, 1.0);
        light = (1.0 - across) * (1.0 - across) * endFade * 0.55;
    } else {
        float distance = length(pixel - centre) / max(gradient_r, 1.0);
        light = clamp(1.0 - distance, 0.0, 1.0) * 0.45 - clamp(distance - 1.0, 0.0, 1.0) * 0.25;
    }
    vec3 lit = texel.rgb + grad_color.rgb * grad_color.a * texel.a * light;
    gl_FragColor = vec4(clamp(lit, 0.0, texel.a), texel.a);
}
