#pragma once
// The vector arithmetic of steering and body integration, in the battle's
// angle convention: a heading is degrees clockwise from +y, so the unit vector
// of heading r is (sin r, cos r) and the heading of a vector (x, y) is
// 450 - atan2(y, x) in degrees, modulo 360. Pure functions; any thread.

#include <cmath>

#include "engine/base/Geometry.h"

namespace game {

// The float constants of the battle's angle arithmetic.
inline constexpr float pi = 3.14159265f;
inline constexpr float degreesPerRadian = 57.29577951f;

// The mean of the positions added to it.
struct PositionMean {
    engine::Point total;
    int count = 0;

    void add(engine::Point p) {
        total = total + p;
        ++count;
    }
    engine::Point mean() const { return total * (1.0f / static_cast<float>(count)); }
};

// Distances for the per-tick loops (a plain square root, not hypot).
inline float squaredDistance(engine::Point a, engine::Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline float distanceBetween(engine::Point a, engine::Point b) {
    return std::sqrt(squaredDistance(a, b));
}

// Inline: every steering loop calls them per neighbour.
inline float vectorLength(engine::Point v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
// The unit vector, or (0, 0) for a zero vector (or one not finite).
inline engine::Point normalizedVector(engine::Point v) {
    const float length = vectorLength(v);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return {};
    }
    return {v.x / length, v.y / length};
}
// atan2 of the unit vector in degrees with the constant 3.14159, plus 360 when
// y is negative: 0 to 360 counter-clockwise from +x.
float vectorAngleDegrees(engine::Point v);
// The battle heading of a vector, in [0, 360).
float headingOfVector(engine::Point v);
// (sin r, cos r) of a heading in degrees.
engine::Point headingVector(float degrees);
// The angle between two vectors in degrees, 0 to 180; NaN when either is zero.
float angleBetweenDegrees(engine::Point a, engine::Point b);
// angleBetweenDegrees(a, b) > degrees, to the bit, mostly without its arc
// cosine; false when either vector is zero.
bool angleExceeds(engine::Point a, engine::Point b, float degrees);
// `a` rotated about the origin by `degrees` towards `b` (the side of the cross
// product a x b; counter-clockwise when it is positive).
engine::Point turnVectorToward(engine::Point a, engine::Point b, float degrees);
// `v` turned about the origin by `degrees`, counter-clockwise for a positive
// angle (engine::Point::rotateAroundPivot).
engine::Point rotatedDegrees(engine::Point v, float degrees);
// A point given in a frame turned `degrees` clockwise (+y forward, the
// battle's heading convention), in the unturned frame; (0, 1) gives the
// heading's direction.
engine::Point turnedClockwise(engine::Point local, float degrees);
// The angle wrapped into (-180, 180].
float wrapDegrees(float degrees);
// The node transform of an unscaled sprite at `position` turned to `heading`
// (the engine's rotation convention): local +y maps to headingVector(heading).
engine::AffineTransform poseTransform(engine::Point position, float heading);

}  // namespace game
