// The outer glow of a window frame: the blurred outline is kept only outside
// the frame's polygon, so the glow never lights the window's own body.
// poly_x and poly_y hold the outline divided by the picture's width and
// height, poly_size the number of points in use. The arrays hold at most
// MAX_POLY_POINTS points; the program's owner cuts longer outlines to it.
#ifdef GL_ES
precision mediump float;
#endif

#define MAX_POLY_POINTS 256

varying vec2 v_texCoord;
uniform sampler2D U_Texture0;
uniform float poly_x[MAX_POLY_POINTS];
uniform float poly_y[MAX_POLY_POINTS];
uniform int poly_size;

// Even-odd rule: a ray towards +x crosses the outline an odd number of times.
bool insidePolygon(vec2 p)
{
    bool inside = false;
    int count = min(poly_size, MAX_POLY_POINTS);
    int j = count - 1;
    for (int i = 0; i < MAX_POLY_POINTS; ++i) {
        if (i >= count) {
            break;
        }
        vec2 a = vec2(poly_x[i], poly_y[i]);
        vec2 b = vec2(poly_x[j], poly_y[j]);
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
        j = i;
    }
    return inside;
}

void main()
{
    vec4 texel = texture2D(U_Texture0, v_texCoord);
    gl_FragColor = insidePolygon(v_texCoord) ? vec4(0.0) : texel;
}
