// The warp gate of the galaxy map: the gate picture with a slow swirl of
// light running round its throat. "resolution" is the sprite's size in
// pixels, "time" the map window's clock in seconds.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform float time;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    vec2 p = (v_texCoord - 0.5) * 2.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    float swirl = 0.5 + 0.5 * sin(6.0 * a - 3.0 * time + 10.0 * r);
    float throat = smoothstep(0.7, 0.0, r) * (0.35 + 0.25 * swirl);
    float alpha = clamp(texel.a + throat, 0.0, 1.0) * v_fragmentColor.a;
    vec3 colour = mix(vec3(1.0), v_fragmentColor.rgb, 0.5) * (0.8 + 0.2 * swirl);
    float soft = resolution.x > 0.0 ? 1.0 : 0.0;
    gl_FragColor = vec4(colour * alpha * soft, alpha * soft);
}
