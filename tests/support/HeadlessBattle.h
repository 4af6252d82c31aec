#pragma once
// A battle without window or GL, for tests and benchmarks: a game folder of
// its own with an empty conf.cfg, the headless switch, a director of a fixed
// size without a window, a fixed battle seed, and a battle layer made
// directly (no scene) past its sprite-sheet phase with the collision world
// the caller gives. The destructor releases the layer (its release joins the
// workers and deletes every battle object) and resets what it set.

#include <cstdint>
#include <functional>
#include <memory>

#include "support/TempDir.h"

namespace game {
class CollisionWorld;
class GameLayer;
}  // namespace game

namespace battle_test {

class HeadlessBattle {
public:
    // `onUnusableSettings` runs when conf.cfg cannot be used (tests fail).
    explicit HeadlessBattle(uint32_t seed = 1234u, std::function<void()> onUnusableSettings = {});
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // A fresh, retained battle layer that owns `world` (a layer made before
    // is released first), with the fleet and swarm services the game
    // registers at start-up (registerBattleUnits). Null when the layer cannot
    // be made.
    game::GameLayer* startLayer(std::unique_ptr<game::CollisionWorld> world);
    // Releases the layer, if any, and drains the autorelease pool.
    void endLayer();
    game::GameLayer* layer() const { return layer_; }
    const testing_support::TempDir& folder() const { return folder_; }

private:
    testing_support::TempDir folder_;
    game::GameLayer* layer_ = nullptr;
};

}  // namespace battle_test
