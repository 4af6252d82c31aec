#pragma once
// The glowing circuit traces on the base decor of a generated part: lines
// that start at the part's centroid and walk outwards in short steps, each
// step bent by 45 degrees at most from the last (never 90, never three steps
// the same way), until they leave through the outline, with junction dots at
// some bends. Also the engine and turret line groups the outline builders
// leave for the same layer. The walks draw from the random generator they are
// given (the part generation's stream), so a seed reproduces a part. The line
// generation is pure; the rendering needs the GL context (main thread).

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/gui/LineRecord.h"

namespace engine {
class RandomGenerator;
class Sprite;
}  // namespace engine

namespace game {

// What the circuits read of a part under generation.
struct CircuitSource {
    int32_t unitType = -1;
    // The part's size in pixels: 64, 128, 200, 256, 384 or 512.
    float size = 0.0f;
    // The base outline as the sprite renderer passes it (already shifted by
    // (25, 25)).
    std::vector<engine::Point> shape;
    std::vector<std::vector<LineRecord>> engineLineGroups;
    std::vector<std::vector<LineRecord>> turretStripeGroups;
};

// The walks stop after this many steps whatever happens.
inline constexpr int circuitStepLimit = 1000;

// The step angles (degrees) a part of this size and kind chooses from.
std::vector<float> circuitStepAngles(float size, int32_t unitType);

// Every circuit of the part: one walk from the centroid towards the outline
// per angle of the chosen step (in shuffled order; up to three fewer for parts
// above 256). Empty when no step angle fits the size (logged).
std::vector<LineRecord> generateCircuits(const CircuitSource& part, engine::RandomGenerator& random);

// One walk from start towards end inside the part's shape (maxX and maxY are
// its largest coordinates): points with one width each (all equal), the last
// point where the walk's last direction leaves the outline (or `end`), not
// closed. A walk of more than 50 points is returned empty.
LineRecord buildCircuitPath(const CircuitSource& part, engine::Point start, engine::Point end, float maxX,
                            float maxY, engine::RandomGenerator& random);

// The circuits drawn with their glow on a (maxX + 50) x (maxY + 25) canvas;
// reactors and shield generators draw theirs with width 0 and no dots (the
// random draws still happen). Retained for the caller; null when a canvas
// cannot be made.
engine::Sprite* renderCircuitPattern(const CircuitSource& part, engine::RandomGenerator& random);

// The engine's line groups (half-width 0) or the first turret stripe group
// (half-width 1.5) with their glow on a width x height canvas. Retained for
// the caller; null when a canvas cannot be made.
engine::Sprite* renderGroupedLines(const CircuitSource& part, float width, float height);

}  // namespace game
