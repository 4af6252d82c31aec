#include "game/battle/SteeringMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Point;

namespace {

constexpr double radiansToDegrees = 180.0 / 3.14159265358979323846;

}  // namespace

float vectorAngleDegrees(Point v) {
    const float length = vectorLength(v);
    const float angle = std::atan2(v.y / length, v.x / length) * 180.0f / 3.14159f;
    return v.y < 0.0f ? angle + 360.0f : angle;
}

float headingOfVector(Point v) {
    const double degrees = 450.0 - std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)) * radiansToDegrees;
    const double wrapped = std::fmod(degrees, 360.0);
    return static_cast<float>(wrapped < 0.0 ? wrapped + 360.0 : wrapped);
}

Point headingVector(float degrees) {
    const double r = static_cast<double>(degrees) / radiansToDegrees;
    return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}

namespace {

// The clamped cosine of the angle between two vectors; NaN when either is
// zero (or not a number).
float cosineBetween(Point a, Point b) {
    const float la = vectorLength(a);
    const float lb = vectorLength(b);
    if (!(la > 0.0f) || !(lb > 0.0f)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
}

float degreesOfCosine(float cosine) {
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * radiansToDegrees);
}

}  // namespace

float angleBetweenDegrees(Point a, Point b) {
    const float cosine = cosineBetween(a, b);
    return std::isnan(cosine) ? cosine : degreesOfCosine(cosine);
}

bool angleExceeds(Point a, Point b, float degrees) {
    const float cosine = cosineBetween(a, b);
    if (std::isnan(cosine)) {
        return false;
    }
    // A cosine well clear of the limit's decides without the arc cosine (a
    // millionth is far beyond the rounding of either side); near the limit,
    // the exact comparison. The limit's cosine is kept for the next call:
    // the swarm asks with a couple of limits, sub-step after sub-step.
    if (degrees > 0.0f && degrees < 180.0f) {
        thread_local float limit = -1.0f;
        thread_local double limitCosine = 1.0;
        if (degrees != limit) {
            limit = degrees;
            limitCosine = std::cos(static_cast<double>(degrees) / radiansToDegrees);
        }
        constexpr double clear = 1e-6;
        if (static_cast<double>(cosine) > limitCosine + clear) {
            return false;
        }
        if (static_cast<double>(cosine) < limitCosine - clear) {
            return true;
        }
    }
    return degreesOfCosine(cosine) > degrees;
}

Point turnVectorToward(Point a, Point b, float degrees) {
    const float cross = a.x * b.y - a.y * b.x;
    const double r = static_cast<double>(cross >= 0.0f ? degrees : -degrees) / radiansToDegrees;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}

Point rotatedDegrees(Point v, float degrees) {
    Point out;
    v.rotateAroundPivot(degrees * pi / 180.0f, out, Point());
    return out;
}

Point turnedClockwise(Point local, float degrees) {
    const float r = degrees / degreesPerRadian;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {local.x * c + local.y * s, -local.x * s + local.y * c};
}

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f) {
        wrapped -= 360.0f;
    } else if (wrapped <= -180.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}

engine::AffineTransform poseTransform(Point position, float heading) {
    const double r = -static_cast<double>(heading) / radiansToDegrees;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    return {c, s, -s, c, position.x, position.y};
}

}  // namespace game
