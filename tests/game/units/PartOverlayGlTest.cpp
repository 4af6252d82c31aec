// What ship parts draw on the battle HUD's overlay, on the test display: the
// yellow marker of disabled modules and broken armour with the link line of
// a hovered turret, the fading command marker, and firing-arc wedges. No
// battle layer runs, so world and screen coordinates are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/MotionBody.h"
#include "game/battle/ShipDesignPart.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/shell/UnitType.h"

namespace {

using engine::Point;
using testing_support::Rgba8;

class PartOverlayGlTest : public gui_test::GuiGlTest {
protected:
    void SetUp() override {
        GuiGlTest::SetUp();
        game::zoomLevel = 1.0f;
        game::battleClock = 10.0f;
        game::gameTime = 0.0f;
        fills_ = engine::DrawNode::create();
        lines_ = engine::DrawNode::create();
        root_->addChild(fills_);
        root_->addChild(lines_);
        spec_.part_size = game::PART_SIZE_ONE_SQUARE;
    }
    void TearDown() override {
        game::hoveredObject = nullptr;
        game::zoomLevel = 1.0f;
        game::battleClock = 0.0f;
        game::gameTime = 0.0f;
        parts_.clear();
        bodies_.clear();
        units_.clear();
        GuiGlTest::TearDown();
    }

    game::SpaceShip* shipAt(int32_t type, Point at, float radius, float heading = 0.0f) {
        auto ship = std::make_unique<game::SpaceShip>();
        ship->unitType = type;
        ship->radius = radius;
        bodies_.push_back(std::make_unique<game::MotionBody>(ship.get()));
        ship->motionBody = bodies_.back().get();
        ship->setPositionAndAngle(at, heading);
        units_.push_back(std::move(ship));
        return static_cast<game::SpaceShip*>(units_.back().get());
    }
    game::AIObject* targetAt(Point at, float radius) { return shipAt(game::UNIT_ENEMY_RECON_SHIP, at, radius); }
    game::ShipPart* partOn(game::SpaceShip* ship, int32_t type, Point mount = Point()) {
        parts_.push_back(std::make_unique<game::ShipPart>(ship, &spec_, type, mount, 0.0f));
        return parts_.back().get();
    }
    game::ShipPart* turretOn(game::SpaceShip* ship, float arc, float reach) {
        game::ShipPart* turret = partOn(ship, game::UNIT_SHIP_PART_TURRET_BASIC);
        turret->fieldOfView = arc;
        turret->range = reach;
        turret->updateArc();
        return turret;
    }
    Rgba8 pixelAt(Point p) const { return window_->pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    static bool yellow(Rgba8 p) { return p.r > 180 && p.g > 180 && p.b < 60; }
    static bool green(Rgba8 p) { return p.g > 150 && p.r < 60 && p.b < 60; }
    void clearNodes() {
        fills_->clearShapes();
        lines_->clearShapes();
    }

    engine::DrawNode* fills_ = nullptr;
    engine::DrawNode* lines_ = nullptr;
    game::PartSpec spec_;
    std::vector<std::unique_ptr<game::GameObject>> units_;
    std::vector<std::unique_ptr<game::MotionBody>> bodies_;
    std::vector<std::unique_ptr<game::ShipPart>> parts_;
};

TEST_F(PartOverlayGlTest, DisabledModulesAndBrokenArmourOfPlayerShipsAreMarked) {
    game::SpaceShip* player = shipAt(game::UNIT_FIGHTER_SHIP, Point(200.0f, 250.0f), 120.0f);
    game::SpaceShip* enemy = shipAt(game::UNIT_ENEMY_RECON_SHIP, Point(600.0f, 250.0f), 120.0f);
    // A one-square gun (64 wide: marker size 22.4) and the armour plate covering it.
    game::ShipPart* gun = partOn(player, game::UNIT_SHIP_PART_TURRET_BASIC, Point(-60.0f, 0.0f));
    game::ShipPart* plate = partOn(player, game::UNIT_SHIP_PART_DAMAGE_ABSORBER, Point(60.0f, 0.0f));
    game::ShipDesignPart record;
    record.groupHealthMax = record.groupHealthLive = 100.0f;
    plate->designPart = &record;
    gun->linkedArmour = plate;
    game::ShipPart* enemyGun = partOn(enemy, game::UNIT_SHIP_PART_TURRET_BASIC);
    gun->disabled = true;
    enemyGun->disabled = true;
    game::hoveredObject = gun;
    const auto drawAll = [&] {
        clearNodes();
        for (const auto& part : parts_) {
            part->drawHudPass1(lines_, fills_);
        }
    };

    // Intact armour: only the gun is marked, with the line to its armour.
    drawAll();
    const uint32_t gunOnly = lines_->vertexCount();
    EXPECT_GT(gunOnly, 0u);
    record.groupHealthLive = 0.0f;
    game::zoomLevel = 0.05f;
    drawAll();
    EXPECT_EQ(lines_->vertexCount(), 0u) << "3 pixels or less: nothing";
    game::zoomLevel = 1.0f;
    drawAll();
    EXPECT_GT(lines_->vertexCount(), gunOnly) << "broken armour gets its cross";
    drawFrame();
    saveScreenshot("part_overlay_markers");

    const Point g = gun->getWorldPosition();
    const Point a = plate->getWorldPosition();
    // The circle of radius 22.4 and the cross whose arms end on it.
    EXPECT_TRUE(yellow(pixelAt(g + Point(22.4f, 0.0f))));
    EXPECT_TRUE(yellow(pixelAt(g + Point(15.8f, 15.8f))));
    EXPECT_TRUE(yellow(pixelAt(g + Point(-10.0f, -10.0f))));
    EXPECT_FALSE(yellow(pixelAt(g + Point(-11.0f, 0.0f))));
    // The link line runs from the circle to the armour; the armour's cross has no circle.
    EXPECT_TRUE(yellow(pixelAt((g + a) * 0.5f)));
    EXPECT_TRUE(yellow(pixelAt(a + Point(-8.0f, 8.0f))));
    EXPECT_FALSE(yellow(pixelAt(a + Point(0.0f, -22.4f))));
    // The enemy's disabled gun is not marked.
    const Point e = enemyGun->getWorldPosition();
    for (const Point offset : {Point(22.4f, 0.0f), Point(0.0f, 0.0f), Point(8.0f, 8.0f)}) {
        EXPECT_FALSE(yellow(pixelAt(e + offset)));
    }
}

TEST_F(PartOverlayGlTest, TheCommandMarkerFadesAfterOneAndAHalfSecondsAndGoesAtTwo) {
    game::SpaceShip* player = shipAt(game::UNIT_FIGHTER_SHIP, Point(150.0f, 300.0f), 60.0f);
    game::ShipPart* gun = partOn(player, game::UNIT_SHIP_PART_TURRET_BASIC);
    game::AIObject* target = targetAt(Point(550.0f, 300.0f), 25.0f);
    gun->commandTarget = target;
    const Point middle(350.0f, 300.0f);
    // The triangle about the target shrinks as the marker fades: its radius is
    // 3 x 25 x the opacity, its first corner straight up (game time 0).
    const struct {
        float elapsed;
        float radius;
    } table[] = {{0.5f, 75.0f}, {1.5f, 75.0f}, {1.75f, 37.5f}};
    for (const auto& row : table) {
        gun->commandTime = game::battleClock - row.elapsed;
        clearNodes();
        gun->drawHudPass1(lines_, fills_);
        ASSERT_GT(lines_->vertexCount(), 0u);
        float top = 0.0f;
        for (uint32_t i = 0; i < lines_->vertexCount(); ++i) {
            top = std::max(top, lines_->vertices()[i].y - 300.0f);
        }
        EXPECT_GE(top, row.radius) << row.elapsed;
        EXPECT_LE(top, row.radius + 4.0f) << row.elapsed;
        if (row.elapsed < 1.0f) {
            drawFrame();
            saveScreenshot("part_overlay_command");
            EXPECT_TRUE(green(pixelAt(middle)));
            EXPECT_TRUE(green(pixelAt(Point(550.0f, 300.0f + 74.0f))));
            EXPECT_FALSE(green(pixelAt(Point(550.0f, 300.0f))));
        }
        EXPECT_EQ(gun->commandTarget, target);
    }
    gun->commandTime = game::battleClock - 2.0f;
    clearNodes();
    gun->drawHudPass1(lines_, fills_);
    EXPECT_EQ(lines_->vertexCount(), 0u);
    EXPECT_EQ(gun->commandTarget, nullptr);
    EXPECT_FLOAT_EQ(gun->commandTime, -1.0f);
    // A dead target shows no marker.
    gun->commandTarget = target;
    gun->commandTime = game::battleClock;
    target->isDead = true;
    gun->drawHudPass1(lines_, fills_);
    EXPECT_EQ(lines_->vertexCount(), 0u);
}

TEST_F(PartOverlayGlTest, FiringArcsAreWedgesWithEdgesOnlyWhenNarrowerThanATurn) {
    // Three ships facing up with turrets of 90, 360 and 45 degrees; the last one selected.
    game::ShipPart* quarter = turretOn(shipAt(game::UNIT_FIGHTER_SHIP, Point(130.0f, 200.0f), 30.0f), 90.0f, 120.0f);
    game::ShipPart* round = turretOn(shipAt(game::UNIT_FIGHTER_SHIP, Point(400.0f, 200.0f), 30.0f), 360.0f, 120.0f);
    game::ShipPart* narrow =
        turretOn(shipAt(game::UNIT_FIGHTER_SHIP, Point(670.0f, 200.0f), 30.0f, 90.0f), 45.0f, 120.0f);
    quarter->drawFiringArc(lines_, fills_, true, -1.0f, false);
    const uint32_t quarterFill = fills_->vertexCount();
    const uint32_t quarterLines = lines_->vertexCount();
    round->drawFiringArc(lines_, fills_, true, -1.0f, false);
    const uint32_t roundFill = fills_->vertexCount() - quarterFill;
    const uint32_t roundLines = lines_->vertexCount() - quarterLines;
    narrow->drawFiringArc(lines_, fills_, true, 8.0f, true);
    const uint32_t narrowFill = fills_->vertexCount() - quarterFill - roundFill;
    const uint32_t narrowLines = lines_->vertexCount() - quarterLines - roundLines;
    // Each step is one quad, each line a segment of the same make: 9, 36 and 5 steps;
    // two lines a step, and two edges below a full turn.
    EXPECT_EQ(quarterFill * 36, roundFill * 9);
    EXPECT_EQ(narrowFill * 9, quarterFill * 5);
    EXPECT_EQ(quarterLines * 72, roundLines * 20);
    EXPECT_EQ(narrowLines * 20, quarterLines * 12);
    // The selected arc's fill is red, its opacity 0.065 x the fill strength.
    int strongest = 0;
    for (uint32_t i = quarterFill + roundFill; i < fills_->vertexCount(); ++i) {
        const engine::ShapeVertex& v = fills_->vertices()[i];
        ASSERT_EQ(v.color.r, 255);
        ASSERT_EQ(v.color.g, 0);
        strongest = std::max(strongest, static_cast<int>(v.color.a));
    }
    EXPECT_NEAR(strongest, 0.52 * 255.0, 1.0);
    drawFrame();
    saveScreenshot("part_overlay_arcs");

    // The quarter wedge opens upward between radius 45 (1.5 x the hull) and 120.
    const Point q(130.0f, 200.0f);
    EXPECT_GT(pixelAt(q + Point(0.0f, 80.0f)).g, 40);
    EXPECT_LT(pixelAt(q + Point(0.0f, 30.0f)).g, 40) << "inside the inner edge";
    EXPECT_LT(pixelAt(q + Point(0.0f, -80.0f)).g, 40) << "behind the turret";
    EXPECT_LT(pixelAt(q + Point(80.0f, 10.0f)).g, 40) << "beside the arc";
    EXPECT_TRUE(green(pixelAt(q + Point(0.0f, 119.5f)))) << "outer line";
    // The selected narrow arc faces its ship's heading (right) and is drawn red.
    const Rgba8 edge = pixelAt(Point(670.0f + 119.5f, 200.0f));
    EXPECT_GT(edge.r, 150);
    EXPECT_LT(edge.g, 60);
    // A dead owner draws nothing.
    clearNodes();
    round->ship->isDead = true;
    round->drawFiringArc(lines_, fills_, true, -1.0f, false);
    EXPECT_EQ(fills_->vertexCount() + lines_->vertexCount(), 0u);
}

}  // namespace
