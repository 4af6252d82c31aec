// Clips a hull picture to its outline: each texel is multiplied by the
// coverage (alpha) of "mask_texture", the filled outline drawn into a texture
// of the same size, at the same coordinate. Texels stay premultiplied, so
// everything outside the outline becomes fully transparent.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
uniform sampler2D mask_texture;

void main()
{
    float coverage = texture2D(mask_texture, v_texCoord).a;
    gl_FragColor = texture2D(U_Texture0, v_texCoord) * v_fragmentColor * coverage;
}
