#pragma once
// What the physics pass knows of the battle beyond its bodies: the clocks and
// flags of the tick that handed the step over, and the two rosters steering
// reads (the player's ships for yielding, the missiles for spreading). The
// tick fills one at the hand-off (GameLayer::physicsMoment); the pass keeps it
// in the collision world for its bodies and their owners. Workers never read
// the battle globals themselves: a new battle may reset them while an old
// pass is still running.

#include <cstdint>
#include <vector>

namespace game {

class AIObject;

struct PhysicsMoment {
    float battleClock = 0.0f;
    float gameTime = 0.0f;
    int32_t battleState = 0;
    // The battle is decided: nothing takes damage and swarm ships stop.
    bool noDamage = false;
    // gameTime when the loading screen began to fade; 0 until then.
    float battleStartTime = 0.0f;
    // gameTime of the layer's hold stamp; player ships stay pinned for 1 s
    // after it is set above 0.
    float holdStamp = 0.0f;
    // The player's ships in deployment order; the missiles of the battle.
    // Lists of the main thread, unchanged while a pass runs; may be null.
    const std::vector<AIObject*>* playerUnits = nullptr;
    const std::vector<AIObject*>* missiles = nullptr;
};

}  // namespace game
