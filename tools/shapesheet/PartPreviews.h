#pragma once
// Previews of the part outlines the part generators assemble from the part
// shape library (bases with their corner decors and reactor cores, turret
// rows with a barrel, missile launchers, shield dishes, engines with a
// nozzle cut), built by the game's own outline builders and laid out as the
// part icons place their layers, so the shape pieces can be judged as the
// player will see them.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "game/catalogue/PartShapeLibrary.h"

namespace shapesheet {

using Outline = std::vector<engine::Point>;

struct PartPreview {
    Outline base;
    Outline turret;
    Outline barrel;
    // A reactor's four core rings.
    std::vector<Outline> core;
};

enum class PreviewKind { Gun, Laser, Missile, Shield, Engine, Reactor };

// One part of the kind at `size` pixels with a score fraction `norm` (0 to 1).
PartPreview previewPart(const game::PartShapeLibrary& library, PreviewKind kind, float size, float norm,
                        engine::RandomGenerator& random);

}  // namespace shapesheet
