// The battle HUD over the real battle at 1920 x 1080, kept in the build folder
// to look at: fleet positioning, a selection with its order lines and firing
// sectors, the pause menu, a hover box, and the whole field at the starting
// zoom with a swarm of 1,000 ships, where every unit must read.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HudBattleGl.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattlePlanet.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameScene.h"
#include "game/battle/ObjectPool.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/HoverInfoNode.h"
#include "support/SetupBattle.h"

using gui_test::Rgba8;

namespace {

using engine::Point;

// Each case puts the shared battle into its own state first: positioningBattle() or
// runningBattle(), then a scale, a view centre and a pointer, then at least one tick, and only
// then the drawing whose pixels are counted.
class BattleHudScreensGlTest : public hud_test::SharedHudBattleGlTest {
protected:
    // gtest builds the fixture before it calls SetUp, so the size is in place by the time a window
    // could be made from it.
    BattleHudScreensGlTest() {
        windowWidth = 1920;
        windowHeight = 1080;
    }

    // Ticks after Enter: the battle runs with the HUD shown, past the
    // camera's glide to the flagship and the placement zone's fade.
    static constexpr int settleTicks = 130;

    // The fixed seed gives the same layout on every run. The ASSERTs here leave only this helper,
    // not the case that called it, so a caller has to check for itself that ships are there.
    void spawnSwarm(int count, Point centre, float radius) const {
        game::EnemyStrain* strain = nullptr;
        for (const auto& record : queenRecords()) {
            for (const auto& child : record->childStrains) {
                // The null check keeps the first strain that is not a supply one. The loops run on
                // to the end but change nothing more.
                if (strain == nullptr && child->enemyClass != static_cast<int32_t>(game::EnemyClass::Supply)) {
                    strain = child.get();
                }
            }
        }
        ASSERT_NE(strain, nullptr);
        engine::RandomGenerator random(77u);
        for (int i = 0; i < count; ++i) {
            // The square root spreads the ships evenly over the disc's area; without it they would
            // crowd the centre. With a radius of 6000, a fraction of 0.25 gives 3000, the circle
            // that holds a quarter of the area.
            const float r = radius * std::sqrt(random.nextFraction());
            const float a = random.nextFraction() * 6.2831853f;
            const Point at = centre + Point(std::cos(a), std::sin(a)) * r;
            game::AIObject* ship = game::objectPool->acquireEnemyShip(strain, at);
            ASSERT_NE(ship, nullptr);
            ship->setPositionAndAngle(at, 270.0f);
        }
    }

    // Pixels of the colour family near a screen point.
    static int pixelsNear(const std::vector<Rgba8>& pixels, Point centre, int reach,
                          bool (*matches)(const Rgba8&)) {
        // The square has sides of 2 * reach + 1, so a reach of 10 looks at 441 pixels.
        int count = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = static_cast<int>(centre.x) + dx;
                const int y = static_cast<int>(centre.y) + dy;
                // Pixels outside the window are skipped, so a centre far off screen counts 0 and
                // is never read from the picture.
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    count += matches(at(pixels, x, y)) ? 1 : 0;
                }
            }
        }
        return count;
    }
};

// Green must lead red by more than 20: (30, 60, 10) passes, (40, 60, 10) does not. This keeps
// white, grey and yellow out of the count.
bool greenish(const Rgba8& p) {
    return p.g > 30 && p.g > p.r + 20 && p.g > p.b;
}

// Brightness of any hue counts: (41, 41, 41) sums to 123 and passes, (40, 40, 40) sums to exactly
// 120 and does not.
bool lit(const Rgba8& p) {
    return p.r + p.g + p.b > 120;
}

TEST_F(BattleHudScreensGlTest, FleetPositioning) {
    ASSERT_NE(positioningBattle(), nullptr);
    layer_->setScale(layer_->zoomOutLimit);
    layer_->centerViewOn(Point(20000.0f, 0.0f));
    // The view is set and ticked before toScreen is asked, so that the pointer lands where the
    // world point is drawn. The tick after pointAt lets the HUD judge the placement there.
    runTicks(*layer_, 1);
    pointAt(hud_->toScreen(Point(40000.0f, -5000.0f)));
    runTicks(*layer_, 1);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_hud_positioning.png");
    EXPECT_TRUE(hud_->placementValid);
    EXPECT_GT(pixelsNear(pixels, Point(960.0f, 1080.0f - 110.0f), 40, greenish), 100) << "POSITION YOUR FLEET";
    EXPECT_GT(pixelsNear(pixels, hud_->toScreen(Point(-38000.0f, 0.0f)), 10, greenish), 20) << "the green zone";
}

// The mirror of greenish. No pixel can be both, as each needs its own channel to lead the other by
// more than 20.
bool reddish(const Rgba8& p) {
    return p.r > 30 && p.r > p.g + 20 && p.r > p.b;
}

// As a galaxy system lists it: the planet alone, its moon hanging off it. The
// zone around it is a green ring with the fleet's side inside it; the pointer
// in the ring's hole turns it red.
TEST_F(BattleHudScreensGlTest, FleetPositioningAroundAPlanetWithItsMoon) {
    ASSERT_NE(positioningBattle(), nullptr);
    // A copy of the list, put back once both pictures are drawn, since the case cuts the battle's
    // own list down to one planet. The ASSERTs come before that cut, so a failure there leaves the
    // list whole.
    const std::vector<game::GameObject*> listed = layer_->planets;
    game::BattlePlanet* planet = nullptr;
    for (game::GameObject* body : listed) {
        game::BattlePlanet* candidate = body->asBattlePlanet();
        if (candidate != nullptr && !candidate->isMoon && !candidate->flaggedBody) {
            planet = candidate;
        }
    }
    ASSERT_NE(planet, nullptr);
    ASSERT_EQ(planet->moons.size(), 1u);
    layer_->planets = {planet};
    const Point h = planet->getPosition();
    // Inner limit 1500 + 14000 + 9000, outer limit 1500 + 14000 + 28000 + 9000.
    const float innerLimit = planet->size + 23000.0f;
    const float outerLimit = planet->size + 51000.0f;
    // For a planet of size 1500 the outer limit is 52500, which at this scale is about 394 points,
    // so the whole ring fits in the 540 between the centre and the top or bottom edge.
    layer_->setScale(0.0075f);
    layer_->centerViewOn(h);
    runTicks(*layer_, 1);
    // The middle of the band: with limits of 24500 and 52500 it lies 38500 from the planet.
    const Point inBand = h + Point((innerLimit + outerLimit) / 2.0f, 0.0f);
    pointAt(hud_->toScreen(inBand));
    runTicks(*layer_, 1);
    const std::vector<Rgba8> green = draw(scene_);
    savePng(green, "battle_hud_positioning_planet.png");
    EXPECT_TRUE(hud_->placementValid);
    // The same spot is sampled in both pictures. It lies a quarter turn from the pointer, so
    // nothing drawn at the pointer is counted.
    const Point bandFarSide = h + Point(0.0f, -(innerLimit + outerLimit) / 2.0f);
    EXPECT_GT(pixelsNear(green, hud_->toScreen(bandFarSide), 10, greenish), 100) << "the ring's green wash";

    // 2000 short of the inner limit, so the pointer is in the hole and the placement must be
    // refused.
    pointAt(hud_->toScreen(h + Point(innerLimit - 2000.0f, 0.0f)));
    runTicks(*layer_, 1);
    const std::vector<Rgba8> red = draw(scene_);
    savePng(red, "battle_hud_positioning_planet_refused.png");
    layer_->planets = listed;
    EXPECT_FALSE(hud_->placementValid);
    EXPECT_GT(pixelsNear(red, hud_->toScreen(bandFarSide), 10, reddish), 100) << "the ring turns red";
    // No green may be left: the red replaces the wash and does not lie over it.
    EXPECT_EQ(pixelsNear(red, hud_->toScreen(bandFarSide), 10, greenish), 0);
}

TEST_F(BattleHudScreensGlTest, SelectionWithOrderLinesAndFiringSectors) {
    ASSERT_NE(runningBattle(settleTicks), nullptr);
    game::SpaceShip* mother = ship(0);
    for (std::size_t i = 0; i < 3; ++i) {
        hud_->selectShip(ship(i));
    }
    // A global, so it is switched off again after the drawing; otherwise it would stay on for the
    // cases that follow.
    game::showFiringSectors = true;
    const Point from = mother->getPosition();
    mother->waypoints = {from + Point(3000.0f, 1500.0f), from + Point(6000.0f, 0.0f)};
    // Both orders are dated two seconds back, so they are drawn as orders already given and not as
    // ones from this very tick.
    mother->orderTime = game::gameTime - 2.0f;
    ship(1)->waypoints = {from + Point(5000.0f, -2500.0f)};
    ship(1)->orderTime = game::gameTime - 2.0f;
    layer_->setScale(0.12f);
    // The last waypoint is 3500 to the right of this centre, 420 points at a scale of 0.12, and so
    // well inside the picture.
    layer_->centerViewOn(from + Point(2500.0f, 0.0f));
    runTicks(*layer_, 1);
    ASSERT_EQ(hud_->selectedShips.size(), 3u);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_hud_orders.png");
    game::showFiringSectors = false;
    EXPECT_GT(hud_->orderNode->vertexCount(), 0u);
    EXPECT_GT(hud_->firingArcFillNode->vertexCount(), 0u);
    EXPECT_GT(pixelsNear(pixels, hud_->toScreen(from + Point(6000.0f, 0.0f)), 8, lit), 20) << "the last waypoint";
}

TEST_F(BattleHudScreensGlTest, PauseMenuWithTooltip) {
    ASSERT_NE(runningBattle(settleTicks), nullptr);
    hud_->openPauseMenu(false);
    runTicks(*layer_, 1);
    // Where the menu's slide ends.
    hud_->pauseWindow->cancelActions();
    hud_->pauseWindow->setPosition(Point(960.0f, 540.0f));
    // The pointer and its tooltip are kept in a corner, outside the square of 150 around the
    // centre where the menu's pixels are counted.
    pointAt(Point(1900.0f, 60.0f));
    hud_->cursor->setPosition(Point(1900.0f, 60.0f));
    hud_->cursor->update(0.1f);
    hud_->cursor->showTooltip("quit to DESKTOP");
    // The cursor is updated by hand after the tooltip is set, so that half a second has passed for
    // it before the drawing.
    hud_->cursor->update(0.5f);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_hud_pause.png");
    EXPECT_GT(pixelsNear(pixels, Point(960.0f, 540.0f), 150, lit), 2000) << "the menu's buttons";
}

TEST_F(BattleHudScreensGlTest, HoverBox) {
    ASSERT_NE(runningBattle(settleTicks), nullptr);
    game::GameObject* flagship = game::getMotherShip();
    layer_->setScale(0.12f);
    layer_->centerViewOn(flagship->getPosition());
    runTicks(*layer_, 1);
    pointAt(hud_->toScreen(flagship->getPosition()));
    // More than one tick is needed: the first scan finds the ship and a second one on the same
    // ship opens the box.
    runTicks(*layer_, 3);
    ASSERT_EQ(game::hoveredObject, flagship);
    ASSERT_EQ(hud_->hoverInfo->target, flagship);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_hud_hover.png");
    EXPECT_EQ(hud_->hoverInfo->rows[0]->getLabelText(), "MOTHERSHIP");
    const Point box = hud_->hoverInfo->getPosition();
    // The rows hang down from the box's position, so the title is looked for to the right of it
    // and slightly below.
    EXPECT_GT(pixelsNear(pixels, box + Point(60.0f, -10.0f), 10, lit), 10) << "the title";
}

TEST_F(BattleHudScreensGlTest, WholeFieldWithAThousandShipsAtTheStartingZoom) {
    ASSERT_NE(runningBattle(), nullptr);
    // Asked for before the swarm is made, so that it holds even if a later ASSERT ends the case
    // early.
    retireBattleAfterCase();
    const Point swarmAt(30000.0f, 10000.0f);
    spawnSwarm(1000, swarmAt, 6000.0f);
    for (game::AIObject* each : game::objectPool->enemyShips) {
        each->aliveTime = 1.5f;
    }
    runTicks(*layer_, settleTicks);
    // The view is set only after the settling ticks, as the camera's glide to the flagship would
    // move it away again.
    layer_->setScale(layer_->zoomOutLimit);
    layer_->centerViewOn(Point(20000.0f, 0.0f));
    runTicks(*layer_, 2);
    const std::vector<Rgba8> pixels = draw(scene_);
    savePng(pixels, "battle_hud_overview.png");
    // Every swarm ship reads: most of the swarm's disc shows lit markers.
    int shown = 0;
    int checked = 0;
    for (game::AIObject* each : game::objectPool->enemyShips) {
        // Dead ships are passed over without being counted, and the check stops at 200 living
        // ones.
        if (each->isDead || checked >= 200) {
            continue;
        }
        ++checked;
        // One lit pixel in the 5 x 5 square around the ship is enough.
        shown += pixelsNear(pixels, hud_->toScreen(each->getPosition()), 2, lit) > 0 ? 1 : 0;
    }
    ASSERT_GT(checked, 100);
    // Integer arithmetic, multiplied first: for 200 ships checked at least 180 must show. The
    // ASSERT before it keeps an almost empty field from passing.
    EXPECT_GE(shown, checked * 9 / 10) << "the swarm ships read as markers";
    EXPECT_GT(pixelsNear(pixels, hud_->toScreen(ship(0)->getPosition()), 3, lit), 3) << "the mothership";
}

}  // namespace
