// The blurred scene behind the registered windows: the merge texture (the
// blurred picture, stored upside down and shown flipped by its sprite) is
// kept only where the mask on texture unit "blur_texture" holds a window
// frame. The mask is stored upright, so it is read at the mirrored row. Any
// frame coverage of 0.1 or more counts in full, so the translucent window
// bodies cut out the whole window. Opaque blurred colour, premultiplied out.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D blur_texture;
uniform float blur_alpha;

void main()
{
    vec4 blurred = texture2D(U_Texture0, v_texCoord);
    float frame = texture2D(blur_texture, vec2(v_texCoord.x, 1.0 - v_texCoord.y)).a;
    float cover = clamp(frame * 10.0, 0.0, 1.0) * blur_alpha;
    gl_FragColor = vec4(blurred.rgb, 1.0) * cover;
}
