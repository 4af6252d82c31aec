// The menu windows' transition: a window comes in behind a bright scan front
// that sweeps down the screen, its rows shaken sideways while the front is
// young, and goes out in shaking, dropping rows that fade away. The ratios
// run from 0 to 1 while a transition runs and are -1 (or 1) otherwise; the
// window is then shown as it is. Written premultiplied, for the window
// sprite's (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blend.
//
// Built by game/menus/TransitionProgram.cpp in one of these ways:
// - ROW_TABLE_PASS: the program that writes the row table instead: texel
//   (0, row) holds the three values the transition draws for that row of
//   four pixels, for the frame of `time` (they change once per row and
//   frame, so the transition reads them there rather than working them out
//   for every pixel; the same sums on the same numbers give the same values);
// - ROWS_FROM_TABLE: the transition reads them from row_hashes (the table
//   written for its `time`), else works them out itself;
// - AT_REST_READ_FIRST: the window at rest is read first, on its own.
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

// A row's three values for the frame: its shake coming in, its shake going
// out and its chance of dropping going out.
vec3 workedOutRowHashes(float row, float frame)
{
    return vec3(hash(row + frame), hash(row * 1.7 + frame), hash(row * 3.1 + frame * 0.5));
}

#ifdef ROW_TABLE_PASS
void main()
{
    gl_FragColor = vec4(workedOutRowHashes(floor(gl_FragCoord.y), floor(time * 30.0)), 1.0);
}
#else

#ifdef ROWS_FROM_TABLE
uniform sampler2D row_hashes;

vec3 rowHashes(float row, float frame)
{
    return texelFetch(row_hashes, ivec2(0, int(row)), 0).rgb;
}
#else
vec3 rowHashes(float row, float frame)
{
    return workedOutRowHashes(row, frame);
}
#endif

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
    vec3 hashes = rowHashes(row, floor(time * 30.0));
    float visible = 1.0;
    float shake = 0.0;
    float front = 0.0;

    if (fade_in_ratio >= 0.0 && fade_in_ratio < 1.0) {
        float reveal = fade_in_ratio * 1.4 - 0.2 - down;
        visible = clamp(reveal / 0.2, 0.0, 1.0);
        front = exp(-abs(reveal) * 30.0) * (1.0 - fade_in_ratio);
        shake = (hashes.x - 0.5) * 0.04 * (1.0 - fade_in_ratio);
    }
    if (fade_out_ratio >= 0.0 && fade_out_ratio < 1.0) {
        visible *= 1.0 - fade_out_ratio;
        shake += (hashes.y - 0.5) * 0.06 * fade_out_ratio;
        if (hashes.z < fade_out_ratio) {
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
#endif
