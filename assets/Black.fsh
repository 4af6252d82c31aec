// The god rays' light, as the rays' passes read it: the star's halo and
// luminance spots (the texture) fading out with the distance from the light
// (light_pos, in pixels of a target of screen_size) over light_radius battle
// units at the zoom (layer_scale), with a slow flutter over battle time.
// Premultiplied in and out.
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
    float d = distance(v_texCoord * screen_size, light_pos);
    float reach = max(light_radius * layer_scale, 1.0);
    float falloff = clamp(1.0 - d / reach, 0.0, 1.0);
    float flutter = 0.95 + 0.05 * sin(time * 0.9);
    gl_FragColor = light * falloff * falloff * flutter;
}
