// The god rays' light, as the rays' passes read it: the star's halo and
// luminance spots (the texture) fading out with the distance from the light
// (light_pos, in pixels of a target of screen_size) over light_radius battle
// units at the zoom (layer_scale), with a slow flutter over battle time.
// Beyond the star's disc the light is split into uneven spokes around the
// light that turn slowly with battle time; the passes' blur towards the
// star draws them out into rays. Premultiplied in and out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 light_pos;
uniform vec2 screen_size;
uniform float light_radius;
uniform float layer_scale;
uniform float time;

void main()
{
    vec4 light = texture2D(U_Texture0, v_texCoord);
    vec2 offset = v_texCoord * screen_size - light_pos;
    float d = length(offset);
    float reach = max(light_radius * layer_scale, 1.0);
    float falloff = clamp(1.0 - d / reach, 0.0, 1.0);
    float flutter = 0.95 + 0.05 * sin(time * 0.9);
    // Whole-number frequencies keep the spokes seamless all the way round.
    float angle = atan(offset.y, offset.x);
    float wave = 0.45 * sin(angle * 13.0 + time * 0.07) + 0.35 * sin(angle * 29.0 - time * 0.05) +
                 0.2 * sin(angle * 7.0 + time * 0.03);
    float spokes = 0.25 + 0.75 * pow(clamp(0.5 + 0.5 * wave, 0.0, 1.0), 3.0);
    float beyondDisc = smoothstep(0.3, 0.55, d / reach);
    gl_FragColor = light * falloff * falloff * flutter * mix(1.0, spokes, beyondDisc);
}
