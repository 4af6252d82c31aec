/*
 * Keeps a set of lights walking from grid corner to grid corner. update() matches the set to the
 * current hull by dropping strays and calling add() for the shortfall, while move() advances the
 * shared clock, samples trails and starts new steps. A light stores only where and when its step
 * began; drawnPosition() works out the place in between from the clock, so both must change
 * together when a step ends.
 */
#include "game/designer/HullLights.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/designer/BuildSquare.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::Point;

namespace {

// Shared by all HullLights objects and not reset by clear(), so serials keep rising from 1.
int32_t lastLightSerial = 0;

void appendToTrail(HullLight& light, Point point) {
    if (light.trail.size() >= HullLights::maxTrail) {
        light.trail.pop_front();
    }
    light.trail.push_back(point);
}

bool insidePolygon(const std::vector<Point>& polygon, Point point) {
    return isPointInPolygon(polygon.data(), static_cast<int>(polygon.size()), point.x, point.y);
}

}  // namespace

void HullLights::add(const std::vector<BuildSquare*>& hullSquares, engine::RandomGenerator& random) {
    if (hullSquares.empty()) {
        return;
    }
    HullLight light;
    light.serial = ++lastLightSerial;
    const int index = random.next() % static_cast<int>(hullSquares.size());
    light.position = hullSquares[static_cast<std::size_t>(index)]->corners[0];
    engine::logMessage("LIGHT_SQUARE_INDEX: %d   POS X:%f Y:%f", index, static_cast<double>(light.position.x),
                       static_cast<double>(light.position.y));
    light.stepDuration = 1.0f;
    light.startTime = clock_;
    light.randomFactor = 1.0f - static_cast<float>(random.next()) / 32767.0f;
    light.lastTrailSample = 0.0f;
    // Both draws are made before either is tested, so each light takes four numbers from the
    // generator. The horizontal draw wins when it is not 0, and two zeros give a step to the
    // right.
    const int a = random.next() % 3 - 1;
    const int b = random.next() % 3 - 1;
    if (a != 0) {
        light.direction = Point(static_cast<float>(a), 0.0f);
    } else if (b != 0) {
        light.direction = Point(0.0f, static_cast<float>(b));
    } else {
        light.direction = Point(1.0f, 0.0f);
    }
    lights_.push_back(std::move(light));
}

void HullLights::update(const std::vector<Point>& hull, const std::vector<BuildSquare*>& hullSquares, float zoom,
                        engine::RandomGenerator& random) {
    const int hullCount = static_cast<int>(hull.size());
    std::erase_if(lights_, [&](const HullLight& light) {
        if (insidePolygon(hull, light.position)) {
            return false;
        }
        Point nearest;
        // At zoom 0.25 the limit of 128 is 512 grid units, or eight squares.
        return nearestPointOnPolyline(hull.data(), hullCount, false, light.position, nearest) * zoom > 128.0f;
    });
    // 100 squares give floor(4.375) = 4 lights; fewer than 23 give none. Surplus lights are not
    // removed when the hull shrinks.
    const auto wanted = static_cast<std::size_t>(std::floor(static_cast<double>(hullSquares.size()) * 0.125 * 0.35));
    while (lights_.size() < wanted) {
        add(hullSquares, random);
    }
}

void HullLights::clear() { lights_.clear(); }

Point HullLights::drawnPosition(const HullLight& light) const {
    const float progress = (clock_ - light.startTime) / light.stepDuration;
    return light.position + light.direction * (64.0f * progress);
}

void HullLights::move(float dt, const std::vector<Point>& hull, Point hullCentre, engine::RandomGenerator& random) {
    clock_ += dt;
    for (HullLight& light : lights_) {
        const float progress = (clock_ - light.startTime) / light.stepDuration;
        // Sampled before the step is ended, while startTime and direction still describe the path
        // just travelled.
        if (clock_ - light.lastTrailSample > 0.1f) {
            appendToTrail(light, drawnPosition(light));
            light.lastTrailSample = clock_;
        }
        if (progress <= 1.0f) {
            continue;
        }
        // Moves exactly one square side, however late the frame came, so the light stays on the
        // grid lines.
        light.position = light.position + light.direction * 64.0f;
        const Point d = light.direction;
        // Quarter turns: a light heading (1, 0) gets left (0, 1) and right (0, -1).
        const Point left(-d.y, d.x);
        const Point right(d.y, -d.x);
        if (insidePolygon(hull, light.position)) {
            // Draws run up to 32767, so 16384 and above turn left and the rest right, an even
            // chance.
            light.direction = static_cast<float>(random.next()) / 16383.5f >= 1.0f ? left : right;
        } else {
            // Compares the corners the next step would reach; a tie goes right.
            const float viaLeft = (light.position + left * 64.0f).distanceTo(hullCentre);
            const float viaRight = (light.position + right * 64.0f).distanceTo(hullCentre);
            light.direction = viaLeft < viaRight ? left : right;
        }
        // The corner itself joins the trail, so the bend is not cut short between two samples.
        appendToTrail(light, light.position);
        light.startTime = clock_;
    }
}

}  // namespace game
