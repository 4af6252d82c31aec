// Vertex stage of the glow programs: position through the model-view-projection
// matrix and the texture coordinate passed on. No colour attribute: glow
// programs draw in a colour of their own.
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
