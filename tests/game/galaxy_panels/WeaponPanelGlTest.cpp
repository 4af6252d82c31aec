// The galaxy map's weapon panel on the test display at 1920 x 1080, over a
// small galaxy of four systems on a recording map: the drone dragged onto a
// system in and out of range (with the red and green aim and a screenshot,
// weapon_panel_aiming.png), the galaxy-wide drone cap, once per turn, no
// mothership, and the forts through the panel's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "RecordingMapHost.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"

namespace {

using engine::Point;
using namespace game;

// The fixture lays four systems on one line: home at 0, one at 4200, one at 4300 and a fuel system
// at -3000. Aiming does not depend on where the map is drawn, because the panel asks its host for
// the hovered system and the map point, and the host answers from hovered_ and pointer_. A test
// therefore picks its target by setting these, while the mouse events only work the buttons.
class WeaponPanelGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        savedBalance_ = difficultyBalance();
        DifficultyBalance& balance = difficultyBalance();
        // All four levels get the same row, so the drone's values are the same whichever of them
        // is in use.
        balance.droneLevels.assign(4, UpgradeLevel{});
        for (UpgradeLevel& row : balance.droneLevels) {
            row.priceResource = 100.0f;
            row.priceFuel = 1.0f;
            row.attack = 25.0f;
            row.defense = 50.0f;
            // With the 240 the panel adds, a drone reaches 4240 from home: the system at 4200 is
            // inside, the one at 4300 outside.
            row.range = 4000.0f;
        }
        balance.DRONE_LIFETIME = 3;
        balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE = 500.0f;
        balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE = 400.0f;
        galaxy_ = new GalaxyData();
        home_ = addSystem(Point(0.0f, 0.0f));
        home_->isStartSystem = true;
        near_ = addSystem(Point(4200.0f, 0.0f));
        far_ = addSystem(Point(4300.0f, 0.0f));
        fuel_ = addSystem(Point(-3000.0f, 0.0f));
        // The only system here that is given anything to extract, so it can hold an extractor and
        // the one at 4200 cannot.
        fuel_->maxFuelExtraction = 5.0f;
        GameState::instance().galaxy = galaxy_;
        GameState::instance().currentStarSystem = home_;
        map_ = std::make_unique<galaxy_test::RecordingMapHost>(galaxy_);
        profileServices().galaxyViewMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
        // This name counts as a mothership; with another one, such as the "abc" used below, the
        // buttons refuse.
        profile().currentShipName = "players_ship";
        profile().resourceAmount = 1000.0f;
        profile().fuelAmount = 10.0f;
        profile().droneCap = 2;
        profile().maxFortifiedSystems = 3;
        panel_ = GalaxyWeaponNode::create();
        ASSERT_NE(panel_, nullptr);
        panel_->setPosition(Point(715.0f, 10.0f));
        root_->addChild(panel_);
        panel_->attachEffects(root_);
        // The callbacks read the members at each call, so a test can change the target while a
        // drag is under way.
        panel_->host.hoveredObject = [this]() -> GalaxyObject* { return hovered_; };
        panel_->host.hoveredSystem = [this] { return hovered_; };
        panel_->host.pointerMapPoint = [this] { return pointer_; };
        onFrame = [this](float dt) { panel_->update(dt); };
        // The menu takes the pointer from its first poll on.
        advance(0.1f);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            // The map was built on the galaxy and goes first. The two global pointers are cleared
            // before the delete, so that nothing reaches the freed galaxy through GameState.
            map_.reset();
            GameState::instance().currentStarSystem = nullptr;
            GameState::instance().galaxy = nullptr;
            delete galaxy_;
            difficultyBalance() = savedBalance_;
        }
        CataloguePanelGlTest::TearDown();
    }
    StarSystemData* addSystem(Point at) {
        auto* system = new StarSystemData();
        // Taken before the system is added, so ids run from 1: the first system gets 1, the fourth
        // 4.
        system->systemId = static_cast<int32_t>(galaxy_->systems.size()) + 1;
        system->position = at;
        system->mapAlpha = 1.0f;
        system->owningGalaxy = galaxy_;
        galaxy_->systems.push_back(system);
        return system;
    }
    // The drone button pressed, the pointer dragged to the system, released there.
    void dragDroneTo(StarSystemData* target) {
        GuiButton* drone = panel_->button(GalaxyWeaponNode::droneTag);
        moveMouse(drone->toWorldSpace(Point(30.0f, 30.0f)));
        // The menu polls the mouse, so it needs frames to see the pointer over the button before
        // the press comes.
        advance(2.0f * frame);
        pressLeft();
        // The target changes only after the press, as in a real drag. The cursor then goes to one
        // fixed point off the button for every target, since the host's answers decide the aim.
        // The left button stays down, so a test can look at the aim before it calls
        // releaseDrone().
        hovered_ = target;
        pointer_ = target->position;
        moveMouse(Point(1200.0f, 700.0f));
        advance(0.3f);
    }
    void releaseDrone() {
        releaseLeft();
        advance(2.0f * frame);
    }
    // Counts the whole galaxy, whatever the turn or the target; the kind is checked because other
    // weapons may share the list.
    int drones() const {
        int count = 0;
        for (const GalaxyWeapon* weapon : galaxy_->weapons) {
            count += weapon->kind() == GalaxyWeaponDrone ? 1 : 0;
        }
        return count;
    }

    GalaxyWeaponNode* panel_ = nullptr;
    GalaxyData* galaxy_ = nullptr;
    StarSystemData* home_ = nullptr;
    StarSystemData* near_ = nullptr;
    StarSystemData* far_ = nullptr;
    StarSystemData* fuel_ = nullptr;
    // Null until the first drag, and kept after a release until the next one.
    StarSystemData* hovered_ = nullptr;
    Point pointer_;
    std::unique_ptr<galaxy_test::RecordingMapHost> map_;
    std::vector<std::string> messages;

private:
    DifficultyBalance savedBalance_;
};

TEST_F(WeaponPanelGlTest, ADroneReachesTheRangeAndTwoHundredFortyMore) {
    dragDroneTo(far_);
    EXPECT_FALSE(panel_->hasValidTarget()) << "4300 is beyond 4000 + 240";
    EXPECT_EQ(panel_->crosshair()->getColor(), (engine::RgbColor{255, 0, 0}));
    releaseDrone();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "not valid target!");
    EXPECT_EQ(drones(), 0);
    // A refused launch does not use up the turn, which the second drag below relies on.
    EXPECT_FALSE(profile().droneUsed);
    // The crosshair of a failed launch fades for a second.
    advance(1.1f);

    dragDroneTo(near_);
    // 4200 is beyond the plain range of 4000, so this passes only with the extra 240.
    EXPECT_TRUE(panel_->hasValidTarget());
    EXPECT_EQ(panel_->crosshair()->getColor(), (engine::RgbColor{0, 255, 0}));
    EXPECT_GT(panel_->crosshair()->getOpacity(), 200);
    auto* draw = engine::DrawNode::create();
    root_->addChild(draw);
    panel_->drawTargeting(draw);
    drawFrame();
    saveScreenshot("weapon_panel_aiming");
    // The counters read on dark plates, not on the buttons' cyan glow: hardly
    // a glow pixel within their text (a plate's outline at most).
    const std::vector<testing_support::Rgba8> pixels = window_->pixels();
    for (engine::LabelBMFont* counter : {panel_->fortCounter(0), panel_->fortCounter(1), panel_->droneCounter()}) {
        const engine::Rect box = worldBox(counter);
        int glow = 0;
        int all = 0;
        // Four rows at the top and bottom are left out, where the plate's outline may lie.
        for (int y = static_cast<int>(box.origin.y) + 4; y < static_cast<int>(box.origin.y + box.size.height) - 4;
             ++y) {
            for (int x = static_cast<int>(box.origin.x); x < static_cast<int>(box.origin.x + box.size.width); ++x) {
                const testing_support::Rgba8 p =
                    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(window_->width()) +
                           static_cast<std::size_t>(x)];
                // Glow means strong blue and green with little red; white digits fail on the red.
                glow += p.b > 180 && p.g > 160 && p.r < 120 ? 1 : 0;
                ++all;
            }
        }
        // Fewer than one pixel in ten may glow. In a box of 40 by 24, 16 rows or 640 pixels are
        // looked at, so at most 63. An empty box fails too, as 0 is not less than 0.
        EXPECT_LT(glow * 10, all) << counter->getLabelText();
    }
    // The list still holds the refusal from the first half, so silence shows only in an unchanged
    // length.
    const std::size_t before = messages.size();
    releaseDrone();
    EXPECT_EQ(messages.size(), before) << "a launch says nothing";
    ASSERT_EQ(drones(), 1);
    const GalaxyWeapon* drone = galaxy_->weapons.back();
    EXPECT_FLOAT_EQ(drone->attackLevel, 25.0f);
    EXPECT_EQ(drone->turnsLeft, 3);
    EXPECT_TRUE(profile().droneUsed);
    // One row's price is gone: 100 of 1000 resources and, below, 1 of 10 fuel.
    EXPECT_FLOAT_EQ(profile().resourceAmount, 900.0f);
    EXPECT_FLOAT_EQ(profile().fuelAmount, 9.0f);
    EXPECT_EQ(panel_->droneCounter()->getLabelText(), "1/2");

    // A second drone in the same turn: refused at the press, nothing at the release.
    dragDroneTo(near_);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "drone used for this turn");
    releaseDrone();
    EXPECT_EQ(drones(), 1);
}

TEST_F(WeaponPanelGlTest, TheCapCountsEveryDroneOfTheGalaxy) {
    profile().droneCap = 1;
    // A drone of an earlier turn still flies.
    new GalaxyWeapon(GalaxyWeaponDrone, fuel_, Point());
    dragDroneTo(near_);
    releaseDrone();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "max number of drones reached");
    EXPECT_EQ(drones(), 1);
    // Still false, so it was the cap that refused and not the rule of one drone per turn.
    EXPECT_FALSE(profile().droneUsed);
}

TEST_F(WeaponPanelGlTest, WithoutAMothershipEveryButtonAsksForOne) {
    profile().currentShipName = "abc";
    for (int tag : {GalaxyWeaponNode::defenceTag, GalaxyWeaponNode::droneTag, GalaxyWeaponNode::upgradeTag}) {
        // Cleared for each tag, so a size of 1 shows that this very button spoke, and only once.
        messages.clear();
        panel_->widgetEvent(tag, GuiEventReleased, nullptr);
        ASSERT_EQ(messages.size(), 1u) << tag;
        EXPECT_EQ(messages[0], "build mothership first");
    }
}

TEST_F(WeaponPanelGlTest, FortButtons) {
    // A fort goes to the current system and not to a hovered one, so the test moves the current
    // system.
    GameState::instance().currentStarSystem = fuel_;
    // Exactly the price of the defence fort: having just enough must do, and nothing is left.
    profile().resourceAmount = 500.0f;
    click(panel_->button(GalaxyWeaponNode::defenceTag));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "system fortified");
    EXPECT_EQ(fuel_->fortificationType, FortificationDefence);
    EXPECT_FLOAT_EQ(profile().resourceAmount, 0.0f);
    // A fort is no launch: once the fort's own green mark (3 s) is over, a
    // drone aimed at a system out of range shows the red crosshair.
    EXPECT_FALSE(panel_->launched());
    advance(3.1f);
    dragDroneTo(far_);
    EXPECT_FALSE(panel_->hasValidTarget());
    EXPECT_EQ(panel_->crosshair()->getColor(), (engine::RgbColor{255, 0, 0}));
    releaseDrone();

    GameState::instance().currentStarSystem = near_;
    // Enough for the extractor's 400, so the refusal comes from the system and not from the price.
    profile().resourceAmount = 1000.0f;
    click(panel_->button(GalaxyWeaponNode::extractionTag));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "extractors can only be built on resource systems!");
    EXPECT_EQ(near_->conquerState, 0);

    // The system is free and the 1000 covers the fort's 500; only the unfinished turn stands in
    // the way.
    panel_->host.turnFinished = [] { return false; };
    click(panel_->button(GalaxyWeaponNode::defenceTag));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "wait for the turn to end");
    EXPECT_EQ(near_->conquerState, 0);
}

}  // namespace
