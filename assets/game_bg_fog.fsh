// One layer of the gas clouds: the layer's white cloud sprites, summed in its
// texture, become a coloured fog. Thick gas saturates softly and whitens a
// little at its core; the blurred mask on "mask_texture" decides where the
// gas of this layer shows at all. Drawn additively over the other layers.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform sampler2D mask_texture;
uniform float color_amp;
uniform vec3 gas_color;

void main()
{
    float sum = texture2D(U_Texture0, v_texCoord).r;
    float mask = texture2D(mask_texture, v_texCoord).a;
    float density = (1.0 - exp(-sum * 2.2)) * mask;
    vec3 colour = mix(gas_color, vec3(1.0), density * density * 0.3) * density * color_amp * 0.9;
    gl_FragColor = vec4(colour, density);
}
