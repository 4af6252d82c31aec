// The gas clouds' kept fog: two pictures of the fog drawn for an earlier and
// a later instant, mixed by how far the clock stands between them ("weight",
// 0 at the earlier, 1 at the later). Both are premultiplied.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D later_fog;
uniform float weight;

void main()
{
    gl_FragColor = mix(texture2D(U_Texture0, v_texCoord), texture2D(later_fog, v_texCoord), weight);
}
