#pragma once
// Plain value types of the engine: points, sizes, rectangles (floats) and the
// 2D affine transform shared by the scene graph and the sprites.

namespace engine {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float f) const { return {x * f, y * f}; }
    constexpr bool operator==(const Point& o) const = default;

    // Signed angle in radians from this vector to the other, both normalised
    // first (a zero vector stays zero); magnitudes below FLT_EPSILON give 0.
    float angleTo(const Point& other) const;
    // This point turned about the pivot by the angle (radians, anticlockwise
    // for a positive angle), written to `out`.
    void rotateAroundPivot(float angle, Point& out, const Point& pivot) const;
    float distanceTo(const Point& other) const;
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr bool operator==(const Rect& o) const = default;

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Each of the four values differs by less than FLT_EPSILON.
    bool nearlyEquals(const Rect& other) const;
    // True on all four edges too.
    bool containsPointInclusive(const Point& p) const {
        return origin.x <= p.x && p.x <= origin.x + size.width && origin.y <= p.y && p.y <= origin.y + size.height;
    }
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

// A point maps to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    constexpr bool operator==(const AffineTransform& o) const = default;
};

inline constexpr AffineTransform AffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

// The transform that applies `first` and then `second`.
AffineTransform affineTransformConcat(const AffineTransform& first, const AffineTransform& second);
// 4x4 column-major matrix: 0=a 1=b 4=c 5=d 12=tx 13=ty 10=1 15=1, others 0.
void affineTransformToMatrix(const AffineTransform& t, float matrix[16]);
Point pointApplyAffineTransform(const Point& point, const AffineTransform& t);
Rect rectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
AffineTransform affineTransformInvert(const AffineTransform& t);
AffineTransform affineTransformTranslate(const AffineTransform& t, float tx, float ty);
AffineTransform affineTransformScale(const AffineTransform& t, float sx, float sy);
AffineTransform affineTransformRotate(const AffineTransform& t, float radians);

}  // namespace engine
