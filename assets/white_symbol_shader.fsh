// The picture as a white symbol: its colours are dropped and only its coverage
// (alpha) is kept, faded by the sprite's opacity (the vertex colour's alpha),
// written premultiplied for the (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blend of
// premultiplied textures.
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;

void main()
{
    float coverage = texture2D(U_Texture0, v_texCoord).a * v_fragmentColor.a;
    gl_FragColor = vec4(coverage, coverage, coverage, coverage);
}
