// The warp symbols (the mothership's warp icon on the retreat and end-turn
// buttons, the deploy symbol, the warp button frame): the picture in the
// interface cyan, its brightness breathing slowly and a thin bright band
// sweeping up through it now and then, faded by the sprite's opacity. Only
// the engine's built-in uniforms. Written premultiplied.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    float t = U_Time.y;
    float breath = 0.8 + 0.2 * sin(t * 2.1);
    float band = fract(t * 0.35);
    float sweep = exp(-abs(v_texCoord.y - (band * 1.6 - 0.3)) * 24.0);
    vec3 cyan = vec3(0.08, 0.85, 0.96);
    float light = max(max(texel.r, texel.g), texel.b);
    vec3 colour = mix(cyan, vec3(1.0), 0.35 * light) * (breath + 0.6 * sweep);
    float alpha = texel.a * v_fragmentColor.a;
    gl_FragColor = vec4(min(colour, vec3(1.0)) * alpha, alpha);
}
