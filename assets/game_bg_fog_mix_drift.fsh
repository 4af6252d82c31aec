// The battle's kept fog: the two pictures of the turning layers' fog mixed as
// in game_bg_fog_mix.fsh ("weight" from the earlier to the later), and the
// drifting layer's fog of this frame ("drift_fog") added. All three are
// premultiplied and held at half the screen's size; over black the light
// adds up and stops at white.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D later_fog;
uniform sampler2D drift_fog;
uniform float weight;

void main()
{
    vec4 kept = mix(texture2D(U_Texture0, v_texCoord), texture2D(later_fog, v_texCoord), weight);
    gl_FragColor = min(kept + texture2D(drift_fog, v_texCoord), vec4(1.0));
}
