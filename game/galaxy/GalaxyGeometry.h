#pragma once
// The few vector forms the galaxy rules work out in single precision, kept in
// one place so that generation and the turn rules compute them alike (their
// files are compiled without floating-point contraction, so a seed gives the
// same galaxy on every build).

#include <cmath>

#include "engine/base/Geometry.h"

namespace game {

inline constexpr float radiansPerDegree = 0.017453292519943295f;

// The point turned about the origin by `degrees`, anticlockwise.
inline engine::Point rotatedDegrees(engine::Point p, float degrees) {
    const float a = degrees * radiansPerDegree;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {c * p.x - s * p.y, c * p.y + s * p.x};
}

// The point scaled to length 1; (0, 0) stays (0, 0).
inline engine::Point unitVector(engine::Point p) {
    const float length = std::hypot(p.x, p.y);
    return length > 0.0f ? engine::Point{p.x / length, p.y / length} : engine::Point{};
}

inline float distanceFromCentre(engine::Point p) {
    return std::hypot(p.x, p.y);
}

}  // namespace game
