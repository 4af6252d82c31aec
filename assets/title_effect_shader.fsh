// The main menu's title: a slow light sweeps over the letters and the glow
// breathes with the menu's noise; from start_anim_time, for effect_duration
// seconds, a burst shakes the rows sideways and splits the colours, dying
// away as it ends. Written premultiplied.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
uniform float time;
uniform float noise;
uniform vec2 resolution;
uniform float start_anim_time;
uniform float effect_duration;

float hash(float n)
{
    return fract(sin(n) * 43758.5453);
}

void main()
{
    vec2 uv = v_texCoord;
    float since = time - start_anim_time;
    float burst = 0.0;
    if (start_anim_time > 0.0 && since >= 0.0 && since < effect_duration && effect_duration > 0.0) {
        burst = 1.0 - since / effect_duration;
    }
    float row = floor(uv.y * resolution.y / 5.0);
    float shift = burst * (hash(row + floor(time * 60.0)) - 0.5) * 0.08;
    float split = burst * 0.012;
    vec4 texel = texture2D(U_Texture0, vec2(uv.x + shift, uv.y));
    texel.r = texture2D(U_Texture0, vec2(uv.x + shift + split, uv.y)).r;
    texel.b = texture2D(U_Texture0, vec2(uv.x + shift - split, uv.y)).b;

    float sweep = fract(time * 0.12) * 1.8 - 0.4;
    float band = exp(-pow((uv.x - sweep) * 7.0, 2.0));
    float breathe = 0.88 + 0.12 * clamp(noise, 0.0, 1.0);
    vec3 colour = texel.rgb * breathe + vec3(band * 0.4) * texel.a;
    gl_FragColor = vec4(colour, texel.a) * v_fragmentColor.a;
}
