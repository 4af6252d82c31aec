// The menu windows' transition: a window comes in behind a bright scan front
// that sweeps down the screen, its rows shaken sideways while the front is
// young, and goes out in shaking, dropping rows that fade away. The ratios
// run from 0 to 1 while a transition runs and are -1 (or 1) otherwise; the
// window is then shown as it is. Written premultiplied, for the window
// sprite's (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blend. Built by
// game/menus/TransitionProgram.cpp, which may define AT_REST_READ_FIRST.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform vec2 resolution;
uniform float time;
uniform float fade_in_ratio;
uniform float fade_out_ratio;
// 1 for a texture kept the way the window is (top row first), else 0.
uniform float rows_top_first;

float hash(float n)
{
    return fract(sin(n) * 43758.5453);
}

void main()
{
    vec2 uv = v_texCoord;
#ifdef AT_REST_READ_FIRST
    // No transition running: the window as it is, in one read. (The rest
    // gives the same pixel then: no shake, no front, fully visible. A
    // software rasteriser runs both sides of a branch, so this read costs
    // every pixel of a transition one more.)
    if ((fade_in_ratio < 0.0 || fade_in_ratio >= 1.0) && fade_out_ratio < 0.0) {
        gl_FragColor = texture2D(U_Texture0, uv);
        return;
    }
#endif
    // How far down the screen the pixel lies: the texture is stored
    // upside down unless kept the window's way.
    float down = mix(1.0 - uv.y, uv.y, rows_top_first);
    float row = floor((1.0 - down) * resolution.y / 4.0);
    float frame = floor(time * 30.0);
    float visible = 1.0;
    float shake = 0.0;
    float front = 0.0;

    if (fade_in_ratio >= 0.0 && fade_in_ratio < 1.0) {
        float reveal = fade_in_ratio * 1.4 - 0.2 - down;
        visible = clamp(reveal / 0.2, 0.0, 1.0);
        front = exp(-abs(reveal) * 30.0) * (1.0 - fade_in_ratio);
        shake = (hash(row + frame) - 0.5) * 0.04 * (1.0 - fade_in_ratio);
    }
    if (fade_out_ratio >= 0.0 && fade_out_ratio < 1.0) {
        visible *= 1.0 - fade_out_ratio;
        shake += (hash(row * 1.7 + frame) - 0.5) * 0.06 * fade_out_ratio;
        if (hash(row * 3.1 + frame * 0.5) < fade_out_ratio) {
            visible *= 0.25;
        }
    } else if (fade_out_ratio >= 1.0) {
        visible = 0.0;
    }

    vec4 texel = texture2D(U_Texture0, vec2(uv.x + shake, uv.y));
    float split = abs(shake) * 0.5;
    texel.r = texture2D(U_Texture0, vec2(uv.x + shake + split, uv.y)).r;
    texel.b = texture2D(U_Texture0, vec2(uv.x + shake - split, uv.y)).b;
    vec3 cyan = vec3(0.075, 0.85, 0.965);
    gl_FragColor = texel * visible + vec4(cyan * front * 0.45, front * 0.45);
}
