// The shadow quad. Its corners, the shadow polygon and the start point share
// one space, so the corners go on to the fragment stage as they are.
attribute vec4 a_position;

varying vec2 v_position;

void main()
{
    gl_Position = U_MVPMatrix * a_position;
    v_position = a_position.xy;
}
