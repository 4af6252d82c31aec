/*
 * Computes vector angles, distances and tolerant rectangle comparisons, and builds, combines,
 * inverts and applies 2D affine transforms on float values. The transform functions return new
 * values and leave their inputs unchanged. Translate, scale and rotate put the new step in front
 * of the given transform, so a point meets the new step first, while concat applies its first
 * argument first. Rectangles go through the same point mapping, corner by corner.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {
Point normalized(const Point& p) {
    // Squaring in double keeps large float components from overflowing to infinity.
    const double length = std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y);
    // Dividing by a zero length would give NaN components, so a zero vector comes back as zero.
    if (length == 0.0) {
        return {};
    }
    return {static_cast<float>(p.x / length), static_cast<float>(p.y / length)};
}
}  // namespace

float Point::angleTo(const Point& other) const {
    const Point a = normalized(*this);
    const Point b = normalized(other);
    // The cross product over the dot product gives the signed angle: from (1, 0) to (0, 1) they
    // are 1 and 0, so the result is +pi/2, and the reverse order gives -pi/2.
    const auto angle = static_cast<float>(std::atan2(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x,
                                                     static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y));
    return std::fabs(angle) < FLT_EPSILON ? 0.0f : angle;
}

void Point::rotateAroundPivot(float angle, Point& out, const Point& pivot) const {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both offsets are taken before `out` is written, so `out` may be this very point. Turning (2,
    // 1) about (1, 1) by pi/2 has dx = 1, dy = 0 and gives (1, 2).
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    out = {pivot.x + c * dx - s * dy, pivot.y + c * dy + s * dx};
}

float Point::distanceTo(const Point& other) const { return std::hypot(x - other.x, y - other.y); }

bool Rect::nearlyEquals(const Rect& other) const {
    return std::fabs(origin.x - other.origin.x) < FLT_EPSILON && std::fabs(origin.y - other.origin.y) < FLT_EPSILON &&
           std::fabs(size.width - other.size.width) < FLT_EPSILON &&
           std::fabs(size.height - other.size.height) < FLT_EPSILON;
}

// Order matters: scaling by 2 and then moving by (5, 0) takes (1, 0) to (7, 0), while the reverse
// order takes it to (12, 0).
AffineTransform affineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

void affineTransformToMatrix(const AffineTransform& t, float m[16]) {
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    m[12] = t.tx;
    m[13] = t.ty;
    m[10] = 1.0f;
    m[15] = 1.0f;
}

Point pointApplyAffineTransform(const Point& p, const AffineTransform& t) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

Rect rectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    // A rotation or a negative scale can make any corner the extreme one, so all four are mapped
    // and the result is their axis-aligned bounding box. A 2x1 rectangle at the origin turned by a
    // quarter becomes origin (-1, 0), size 1x2.
    const Point corners[4] = {
        pointApplyAffineTransform({rect.getMinX(), rect.getMinY()}, t),
        pointApplyAffineTransform({rect.getMaxX(), rect.getMinY()}, t),
        pointApplyAffineTransform({rect.getMinX(), rect.getMaxY()}, t),
        pointApplyAffineTransform({rect.getMaxX(), rect.getMaxY()}, t),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform affineTransformInvert(const AffineTransform& t) {
    // The variable holds one over the determinant, so a*d - b*c must not be zero. For a scale of 2
    // with tx = 6 it is 0.25, giving a = 0.5 and tx = -3.
    const float determinant = 1.0f / (t.a * t.d - t.b * t.c);
    return {determinant * t.d,
            -determinant * t.b,
            -determinant * t.c,
            determinant * t.a,
            determinant * (t.c * t.ty - t.d * t.tx),
            determinant * (t.b * t.tx - t.a * t.ty)};
}

AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy) {
    return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

AffineTransform affineTransformRotate(const AffineTransform& t, float radians) {
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

}  // namespace engine
