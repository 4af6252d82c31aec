// The gas clouds' fog: the white cloud sprites of the three layers, summed in
// the red, green and blue of the layers' texture, become coloured fog. Thick
// gas saturates softly and whitens a little at its core; each layer's blurred
// mask (the same channel of "mask_texture") decides where its gas shows at
// all. The three layers' light adds up; written premultiplied.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D mask_texture;
uniform float color_amp;
uniform vec3 gas_color[3];

vec4 fog(float sum, float mask, vec3 gas)
{
    float density = (1.0 - exp(-sum * 2.2)) * mask;
    vec3 colour = mix(gas, vec3(1.0), density * density * 0.3) * density * color_amp * 0.9;
    return vec4(colour, density);
}

void main()
{
    vec3 sums = texture2D(U_Texture0, v_texCoord).rgb;
    vec3 masks = texture2D(mask_texture, v_texCoord).rgb;
    vec4 light = fog(sums.r, masks.r, gas_color[0]);
    light += fog(sums.g, masks.g, gas_color[1]);
    light += fog(sums.b, masks.b, gas_color[2]);
    gl_FragColor = min(light, vec4(1.0));
}
