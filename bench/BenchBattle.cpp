/*
 * Sets up one battle and advances it frame by frame for timing. begin() builds the battle, runs it
 * past its start and warms up the drawing; frame(), frameOnWindow() and profiledFrame() then each
 * run one tick before they draw, so they all move the same battle on. They use layer_ and target_
 * unchecked and therefore need a begin() that returned true. The drawing switches are globals of
 * the game, which end() sets back to the cuts being on before it tears the battle down.
 */
#include "BenchBattle.h"

#include <GL/glew.h>

#include <cstdlib>
#include <string>

#include "HudBattleGl.h"
#include "PassTimes.h"
#include "ShownWindow.h"
#include "engine/platform/KeyCodes.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleProfile.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/gui/AAScene.h"
#include "game/hud/BattleStarField.h"
#include "game/hud/CanvasRedraw.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GlowLayer.h"
#include "game/hud/PlanetGlow.h"
#include "game/hud/ShadowLayer.h"
#include "game/hud/TrailsNode.h"
#include "support/GlTestContext.h"
#include "support/OffscreenTarget.h"

namespace bench_battle {

using engine::Point;

namespace {

// Untimed frames first: llvmpipe compiles each program and state variant the
// first time it draws with it.
constexpr int warmUpFrames = 10;
// Ticks (of 1/120 s) from the start to the first warm-up frame.
constexpr int startTicks = 70;

}  // namespace

BenchBattle::BenchBattle() {
    windowWidth = 1920;
    windowHeight = 1080;
}

BenchBattle::~BenchBattle() = default;

// began_ is set right after SetUp(), so a later failure still lets end() tear down what was built.
// The early return for a missing GL context leaves nothing to tear down.
bool BenchBattle::begin(const hud_test::EffectSwitches& switches, bool withHud) {
    std::string why;
    if (testing_support::GlTestContext::acquire(why) != testing_support::GlTestContext::Status::Ready) {
        return false;
    }
    SetUp();
    began_ = true;
    // TESSARY_BENCH_UNCUT=1: the battle's effects drawn as before their cuts.
    const char* uncut = std::getenv("TESSARY_BENCH_UNCUT");
    // Only the exact text "1" turns the cuts off; unset or any other value leaves them on. They
    // are set before startBattle() builds anything.
    useBattleCuts(uncut == nullptr || std::string(uncut) != "1");
    useSwitches(switches);
    if (withHud) {
        game::registerBattleHud();
    }
    layer_ = startBattle();
    if (layer_ == nullptr) {
        return false;
    }
    const Point fleet = planetAt + Point(-9000.0f, -5000.0f);
    placeFleet(*layer_, fleet);
    // The swarm's centre works out at planetAt + (0, -2500), because fleet already lies (-9000,
    // -5000) from the planet.
    spawnSwarm(swarmShips, fleet + Point(9000.0f, 2500.0f), 6000.0f);
    for (game::AIObject* ship : game::objectPool->enemyShips) {
        ship->aliveTime = 1.5f;
    }
    auto* hud = dynamic_cast<game::GameHUDLayer*>(layer_->hud);
    // A missing HUD is a failure only when one was asked for; otherwise the null pointer picks the
    // start without Enter below.
    if (withHud && hud == nullptr) {
        return false;
    }
    if (hud != nullptr) {
        // As the player starts it: the HUD shows with the battle.
        layer_->onKeyDown(engine::KeyEnter);
        // The tick between key down and key up lets the battle run once with the key held.
        runTicks(*layer_, 1);
        layer_->onKeyUp(engine::KeyEnter);
    } else {
        startFighting(*layer_);
    }
    // Past the start's transients: the placement zone fades out over the
    // first half second.
    runTicks(*layer_, startTicks);
    if (hud != nullptr) {
        hud_test::panelsAtRest(*hud);
    }
    // The fight close enough that the ships and their trails show.
    layer_->setScale(0.06f);
    // A point between the fleet and the swarm's centre, which lies at (9000, 2500) from the fleet.
    layer_->centerViewOn(fleet + Point(4000.0f, 1000.0f));
    target_ = std::make_unique<testing_support::OffscreenTarget>(width, height);
    for (int i = 0; i < warmUpFrames; ++i) {
        frame();
    }
    return true;
}

// The tick comes before bind(), so whatever targets its effect passes use, the scene is drawn into
// target_.
void BenchBattle::frame() {
    runTicks(*layer_, 1);
    target_->bind();
    testing_support::usePixelProjection(width, height);
    scene_->visit();
    glFinish();
    target_->unbind();
}

// Framebuffer 0 is bound, sized and cleared by hand here, as target_ takes no part in this frame.
void BenchBattle::frameOnWindow() {
    runTicks(*layer_, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    testing_support::usePixelProjection(width, height);
    scene_->visit();
    bench_window::present();
    glFinish();
}

void BenchBattle::profiledFrame(bench_passes::PassTimes& times, int depth) {
    game::BattleProfile profile;
    // The global points at a local, so it has to be null again before this method returns. It is
    // cleared right after the tick, which also keeps the scene's drawing out of the phase totals.
    game::battleProfile.store(&profile);
    times.begin();
    runTicks(*layer_, 1);
    game::battleProfile.store(nullptr);
    // Totals are in nanoseconds: 2,500,000 becomes 0.0025 s.
    const auto seconds = [&](game::BattlePhase phase) { return static_cast<double>(profile.total(phase)) * 1e-9; };
    times.end("battle tick: rules, sounds, the rest",
              {{"battle tick: effect passes (shadows, trails, explosions, stars)", seconds(game::BattlePhase::EffectPasses)},
               {"battle tick: HUD update (its canvases' passes)", seconds(game::BattlePhase::HudUpdate)},
               {"battle tick: glow passes", seconds(game::BattlePhase::GlowPasses)}});
    target_->bind();
    testing_support::usePixelProjection(width, height);
    times.visitScene(*scene_, depth);
    glFinish();
    target_->unbind();
}

void BenchBattle::saveFrame(const std::string& path) const {
    if (target_) {
        savePng(target_->pixels(), path);
    }
}

// Some switches name the cut and take on, others name the costlier way and take !on. Check which
// kind a new one is before adding it.
void BenchBattle::useBattleCuts(bool on) {
    game::glowBlursAtHalfSize = !on;
    game::trailBlursAtHalfSize = !on;
    game::wavesOverStraightFrame = on;
    game::layerTextureShownWhole = !on;
    game::layerTextureReadNearestInPlace = on;
    game::battleFogKept = on;
    game::battleDriftKept = on;
    game::battleCloudsAtQuarterSize = on;
    game::battleCloudsShownPerStep = on;
    game::shadowsShownInOneBox = !on;
    game::glowInOneBox = !on;
    game::trailsInOneBox = !on;
    game::haloBoxesByDiagonal = !on;
    game::underGlowAtHalfSize = !on;
    game::hudCanvasesClearedWhole = !on;
}

// The switches go back even when begin() failed early. target_ is released before TearDown(), and
// clearing began_ makes a second call skip the teardown.
void BenchBattle::end() {
    useBattleCuts(true);
    target_.reset();
    if (began_) {
        TearDown();
        began_ = false;
    }
}

}  // namespace bench_battle
