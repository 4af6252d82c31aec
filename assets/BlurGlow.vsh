// Vertex stage of the glow and effect programs: position through the
// model-view-projection matrix, the texture coordinate and the vertex colour
// passed on. Programs that draw in a colour of their own bind no colour
// attribute and ignore v_fragmentColor; the white-symbol program takes only
// its alpha (the sprite's opacity); the draw node's antialiased shapes take
// their colour from it.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
varying lowp vec4 v_fragmentColor;
#else
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    v_fragmentColor = a_color;
}
