// The shadow behind one silhouette edge of a unit. A fragment is in shadow
// inside the convex shadow polygon (its four corners in order, either
// winding); the polygon's sides are softened over a quarter of the shadow's
// half-width, and the darkness fades out linearly with the distance from the
// start point, reaching nothing at the shadow's length scaled by the zoom.
// The result goes out as a grey value in every channel, for a pass that keeps
// the darkest shadow per pixel.
#ifdef GL_ES
precision mediump float;
#endif

uniform float shadow_lenght;
uniform vec2 shadow_start;
uniform float layer_scale;
uniform vec2 shadow_poly_0;
uniform vec2 shadow_poly_1;
uniform vec2 shadow_poly_2;
uniform vec2 shadow_poly_3;
uniform float shadow_width;

varying vec2 v_position;

float cross2(vec2 a, vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Distance of p from the side a -> b, positive on the polygon's inner side.
float sideDistance(vec2 a, vec2 b, vec2 p, float winding)
{
    vec2 side = b - a;
    float len = max(length(side), 0.0001);
    return winding * cross2(side, p - a) / len;
}

void main()
{
    vec2 p = v_position;
    float area = cross2(shadow_poly_1 - shadow_poly_0, shadow_poly_2 - shadow_poly_0)
               + cross2(shadow_poly_2 - shadow_poly_0, shadow_poly_3 - shadow_poly_0);
    float winding = area < 0.0 ? -1.0 : 1.0;
    float inside = min(min(sideDistance(shadow_poly_0, shadow_poly_1, p, winding),
                           sideDistance(shadow_poly_1, shadow_poly_2, p, winding)),
                       min(sideDistance(shadow_poly_2, shadow_poly_3, p, winding),
                           sideDistance(shadow_poly_3, shadow_poly_0, p, winding)));
    float softness = max(shadow_width * 0.25, 1.0);
    float coverage = clamp(inside / softness, 0.0, 1.0);
    float reach = max(shadow_lenght * layer_scale, 0.0001);
    float falloff = 1.0 - clamp(distance(p, shadow_start) / reach, 0.0, 1.0);
    float shadow = coverage * falloff;
    gl_FragColor = vec4(shadow, shadow, shadow, shadow);
}
