#pragma once
// The frame of the battle display tests: a 960 x 540 window (unless the
// fixture asks for another), the set-up's
// fixture battle (the player "Ada" with the fixture fleet, a sun, a planet
// with a moon and one stand-in queen, a fixed seed), the battle scene made and
// ticked past its set-up and loading fade, and at tear-down the scene cleaned
// up and every registry put back.

#include <memory>
#include <type_traits>
#include <vector>

#include "../gui/DirectorGlFixture.h"
#include "engine/base/Geometry.h"
#include "support/SetupBattle.h"

namespace design_fixture {
class DesignProfile;
}
namespace game {
class GameLayer;
class GameScene;
}  // namespace game

namespace battle_gl_test {

// Whatever the set-up system keeps its queens' records in (the second
// parameter of battle_fixture::registerSetupSystem).
template <class F>
struct SecondParameter;
template <class R, class A, class B, class... Rest>
struct SecondParameter<R (*)(A, B, Rest...)> {
    using type = std::remove_reference_t<B>;
};
using QueenRecords = SecondParameter<decltype(&battle_fixture::registerSetupSystem)>::type;

class FixtureBattleGlTest : public gui_test::DirectorGlTest {
protected:
    static constexpr float tickStep = 1.0f / 120.0f;

    FixtureBattleGlTest();
    ~FixtureBattleGlTest() override;
    void SetUp() override;
    void TearDown() override;

    // The battle scene, ticked until set up and until the loading screen has
    // gone (the battle then stays frozen for fleet positioning). Null (a test
    // failure) when the scene cannot be made. The scene's content timer runs
    // in calls of `contentFrame` seconds until the content exists.
    game::GameLayer* startBattle(float contentFrame = 1.1f);
    // Ticks the battle `count` times and returns once the last physics pass
    // is done, so the test may move units or read bodies before it draws.
    static void runTicks(game::GameLayer& layer, int count);
    // Cleans up and releases the scene, if one was made.
    void releaseScene();
    // The drawn colour at a battle point.
    gui_test::Rgba8 colourAt(const std::vector<gui_test::Rgba8>& pixels, game::GameLayer* layer,
                             engine::Point battlePoint) const;

    // The window (and design) size SetUp makes; a fixture may set it first.
    int windowWidth = 960;
    int windowHeight = 540;

    std::unique_ptr<design_fixture::DesignProfile> player;
    QueenRecords records;
    game::GameScene* scene_ = nullptr;
};

}  // namespace battle_gl_test
