// Shows the designer's square layer only inside the hull: each texel of the
// layer is multiplied by the coverage (alpha) of "mask_texture" (texture unit
// 1), the hull's filled outline drawn into a texture of the same size, at the
// same coordinate. Texels stay premultiplied, so squares outside the hull
// vanish and squares the outline cuts are cut along it.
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
