// The battle's kept fog while the camera stands still: the two pictures of
// the turning layers' fog and the two of the drifting layer's fog, each pair
// drawn for the same earlier and later instant, mixed by "weight" as in
// game_bg_fog_mix.fsh and added. All four are premultiplied and held at half
// the screen's size; over black the light adds up and stops at white.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D later_fog;
uniform sampler2D drift_fog;
uniform sampler2D later_drift_fog;
uniform float weight;

void main()
{
    vec4 kept = mix(texture2D(U_Texture0, v_texCoord), texture2D(later_fog, v_texCoord), weight);
    vec4 drift = mix(texture2D(drift_fog, v_texCoord), texture2D(later_drift_fog, v_texCoord), weight);
    gl_FragColor = min(kept + drift, vec4(1.0));
}
