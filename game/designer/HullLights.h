#pragma once
// Small lights that wander over the hull in the designer, one square side
// per second along the grid lines, leaving a fading trail. Inside the hull a
// light turns left or right at random at the end of each step; outside it
// turns toward the hull's centre. How many there are follows the hull's
// size: floor(inside squares x 0.125 x 0.35); lights that strayed far
// outside are dropped. Positions are grid coordinates (square corners).
// The lights run on their own clock, advanced by move(); all random draws
// come from the generator handed in. Main thread only.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class RandomGenerator;
}

namespace game {

struct BuildSquare;

struct HullLight {
    int32_t serial = 0;
    // Light clock at the start of the current step, and the step's length.
    float startTime = 0.0f;
    float stepDuration = 1.0f;
    // 1 - rand() / 32767, for the drawing.
    float randomFactor = 1.0f;
    // Where the current step began, and its direction (one axis step).
    engine::Point position;
    engine::Point direction;
    // Recent positions, oldest first; at most maxTrail.
    std::deque<engine::Point> trail;
    float lastTrailSample = 0.0f;
};

class HullLights {
public:
    static constexpr std::size_t maxTrail = 61;

    // One new light on the first corner of a random hull square (nothing for
    // an empty list); logs "LIGHT_SQUARE_INDEX: %d   POS X:%f Y:%f".
    void add(const std::vector<BuildSquare*>& hullSquares, engine::RandomGenerator& random);
    // Drops the lights outside the hull whose distance to it, times the zoom,
    // exceeds 128, then adds lights up to the count the hull calls for.
    void update(const std::vector<engine::Point>& hull, const std::vector<BuildSquare*>& hullSquares, float zoom,
                engine::RandomGenerator& random);
    void clear();
    // Advances the light clock by dt, samples the trails every 0.1 s and
    // ends the steps that are over (turning the lights for the next one).
    void move(float dt, const std::vector<engine::Point>& hull, engine::Point hullCentre,
              engine::RandomGenerator& random);

    // Where a light is drawn now: its position plus its direction x 64 x
    // the step's progress.
    engine::Point drawnPosition(const HullLight& light) const;
    const std::vector<HullLight>& lights() const { return lights_; }
    float clock() const { return clock_; }

private:
    std::vector<HullLight> lights_;
    float clock_ = 0.0f;
};

}  // namespace game
