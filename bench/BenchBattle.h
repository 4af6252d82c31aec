#pragma once
// The display tests' effects battle at 1920 x 1080, driven by hand for the
// frame benchmarks: the sheet battle with the conf.cfg effect switches asked
// for, 1,000 swarm ships ahead of the fleet beside the planet and out of
// their fade-in, the view close enough that ships and trails show. With the
// battle HUD it is started as the player starts it (Enter) and its panels
// stand where their slides end; without it the battle has the bare HUD. The
// frames begin past the start's transients (the placement zone faded out),
// before the swarm meets the fleet.
//
// A frame is one battle tick (its effect passes included), then the scene
// drawn into an off-screen target of the window size, ended by glFinish.

#include <memory>
#include <string>

#include "EffectsBattleGl.h"

namespace bench_passes {
class PassTimes;
}
namespace game {
class GameLayer;
}
namespace testing_support {
class OffscreenTarget;
}

namespace bench_battle {

class BenchBattle : public hud_test::EffectsBattleGlTest {
public:
    static constexpr int swarmShips = 1000;

    BenchBattle();
    ~BenchBattle() override;
    void TestBody() override {}

    // The battle set up and past its untimed first frames; false when it
    // could not be made (no X display, a missing part).
    bool begin(const hud_test::EffectSwitches& switches, bool withHud);
    void frame();
    // A frame as frame() draws it, into the shown window of the frame's size
    // (ShownWindow.h) and swapped.
    void frameOnWindow();
    // The frame's size in pixels.
    static int frameWidth() { return width; }
    static int frameHeight() { return height; }
    // A frame as frame() draws it, its tick (the effect, HUD and glow passes
    // apart) and each node's drawing timed.
    void profiledFrame(bench_passes::PassTimes& times, int depth);
    // The last frame as a PNG (shown over black).
    void saveFrame(const std::string& path) const;
    // Tears the battle down (also when begin failed).
    void end();

private:
    // The battle's cuts (the glow's quarter-size blurs, the waves over the
    // straight frame, the HUD's canvases in their cells, ...) on, or
    // switched back.
    static void useBattleCuts(bool on);

    bool began_ = false;
    game::GameLayer* layer_ = nullptr;
    std::unique_ptr<testing_support::OffscreenTarget> target_;
};

}  // namespace bench_battle
