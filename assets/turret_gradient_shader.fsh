// Lights a filled part outline with a linear falloff: full brightness at
// GRADIENT_ORIGO (texture coordinates) and darker with distance, reaching the
// darkest shade GRADIENT_LENGHT away (a fraction of the texture's width). A
// negative length turns the light round: dark at the origin, bright at that
// distance (the recessed look of reactor bases). poly_size is kept for
// outlines given as a uniform list and is 0 for every caller.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float GRADIENT_LENGHT;
uniform vec2 GRADIENT_ORIGO;
uniform int poly_size;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    float reach = max(abs(GRADIENT_LENGHT), 0.0001);
    float t = clamp(distance(v_texCoord, GRADIENT_ORIGO) / reach, 0.0, 1.0);
    float shade = GRADIENT_LENGHT >= 0.0 ? 1.0 - 0.45 * t : 0.55 + 0.45 * t;
    // Premultiplied: darken the colour, keep the coverage.
    gl_FragColor = vec4(texel.rgb * shade, texel.a);
}
