// The warp gate: the gate picture (a bright ring over a soft disc) turned
// into a slowly turning vortex. Its arms wind inwards with `time`, the ring
// flickers along its length, and the whole fades towards the rim. The
// picture's own colours are kept and lightened in the arms. `resolution` is
// the sprite's size in pixels. Written premultiplied, for an additive look
// over the battle.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform float time;

void main()
{
    vec2 centred = v_texCoord - vec2(0.5);
    float aspect = resolution.x / max(resolution.y, 1.0);
    centred.x *= aspect;
    float radius = length(centred) * 2.0;
    float angle = atan(centred.y, centred.x);
    // The picture turned by an angle that grows towards the centre.
    float twist = time * 0.8 + (1.0 - radius) * 2.5;
    float c = cos(twist);
    float s = sin(twist);
    vec2 turned = vec2(c * centred.x - s * centred.y, s * centred.x + c * centred.y);
    turned.x /= aspect;
    vec4 texel = texture2D(U_Texture0, turned + vec2(0.5));
    float arms = 0.5 + 0.5 * sin(angle * 3.0 - radius * 9.0 + time * 3.0);
    float flicker = 0.85 + 0.15 * sin(angle * 11.0 + time * 7.0);
    float rim = clamp(1.0 - radius, 0.0, 1.0);
    vec3 colour = texel.rgb * (0.6 + 0.7 * arms) * flicker;
    float alpha = texel.a * rim * (0.55 + 0.45 * arms) * v_fragmentColor.a;
    gl_FragColor = vec4(min(colour, vec3(1.0)) * alpha, alpha);
}
