// Shades a reactor core as a glowing tube: between the radii r_start (inner)
// and r_end (outer), in pixels from the centre of a texture SIZE pixels
// across, the light rises from the band's edges to its middle; outside the
// band the core keeps a dim base light.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float r_start;
uniform float r_end;
uniform vec2 SIZE;

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    float radius = distance(v_texCoord * SIZE, SIZE * 0.5);
    float width = max(abs(r_end - r_start), 0.0001);
    float t = clamp((radius - min(r_start, r_end)) / width, 0.0, 1.0);
    float inBand = step(min(r_start, r_end), radius) * step(radius, max(r_start, r_end));
    float shade = mix(0.55, 0.55 + 0.45 * sin(3.14159265 * t), inBand);
    gl_FragColor = vec4(texel.rgb * shade, texel.a);
}
