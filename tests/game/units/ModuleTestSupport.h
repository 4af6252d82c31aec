#pragma once
// Small pieces for the module tests: a ship that carries modules built by
// hand, a plain target of any UNIT_TYPE with health, and catalogue entries
// of the module kinds.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSpec.h"

namespace game {
class GameLayer;
}

namespace module_test {

// A ship of `type` with a round hull of `hullRadius`, a body, listed in the
// layer (and its pool), at `at` with `heading` (degrees clockwise).
class TestShip : public game::SpaceShip {
public:
    TestShip(game::GameLayer& layer, int32_t type, engine::Point at, float heading = 0.0f,
             float hullRadius = 100.0f, float shipHealth = 100.0f);
    // Mounts a module (already built on this ship): listed in parts and in the layer.
    template <class Module>
    Module* mount(Module* module) {
        parts.push_back(module);
        addToLayer(module);
        return module;
    }

private:
    void addToLayer(game::GameObject* object);
    game::GameLayer* layer_;
};

// A gun turret entry: one square unless `large`.
game::PartSpec gunSpec(float damage, float speed, float reload, float range, float fov = 360.0f,
                       bool large = false);
game::PartSpec moduleSpec(int32_t unitType, int32_t sizeCode);

}  // namespace module_test
