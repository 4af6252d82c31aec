// The galaxy set's pictures, shot from the galaxy map at 1920 x 1080 over
// the smallest galaxy generated from the new profile's fixed seed: the map
// around the home system, a closer view, fortifications (the build bar, an
// extracting and a defending system), the attack drones, metal, research
// points and the rank with its upgrade menu; the fleet corner with a fleet
// in it (the game's generated catalogue and its example designs); and the
// waves introduction from the waves window with a wave generated. Tips and
// the objectives' slides are kept off.
#include <gtest/gtest.h>

#include <string>

#include "GalaxyMapGlFixture.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/GalaxyViewWindow.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/designer/ExampleDesigns.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/gui/GuiWidget.h"
#include "game/menus/WavesFleetAndBattleView.h"
#include "game/shell/FleetSlot.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using game::GalaxyViewWindow;
using tutorialshots::Cut;

class GalaxyTopics : public galaxy_test::GalaxyMapScreenshotTest {
protected:
    void TearDown() override {
        game::setPartSpritePainter(nullptr);
        game::GameSettings::instance().disableGameTips = false;
        GalaxyMapScreenshotTest::TearDown();
    }

    void shoot(const std::string& file, const Cut& cut) {
        drawFrame();
        const tutorialshots::Screen screen =
            tutorialshots::screenOf(gui_test::GuiGlTest::window_->pixels(), windowWidth, windowHeight);
        EXPECT_TRUE(tutorialshots::shoot(screen, file, cut, tutorialshots::plainWidth, tutorialshots::plainHeight))
            << file;
    }
    // A cut of the pictures' shape, `cutWidth` wide, centred on a screen point (y up).
    Cut around(Point screen, int cutWidth) const {
        const int cutHeight = cutWidth * tutorialshots::plainHeight / tutorialshots::plainWidth;
        return Cut{static_cast<int>(screen.x) - cutWidth / 2, windowHeight - static_cast<int>(screen.y) - cutHeight / 2,
                   cutWidth, cutHeight};
    }
};

TEST_F(GalaxyTopics, Pictures) {
    const float frame = 1.0f / 60.0f;
    engine::gameSrand(4321u);
    engine::visualRandom().seed(77u);
    // Neither tips nor the objectives' slides come up over the map.
    game::GameSettings::instance().disableGameTips = true;
    GalaxyViewWindow* map = openMap(0.1f, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.helpSlidesShown.fill(true);
        profile.tutorialFlags.fill(true);
        profile.researchPoints = 12.0f;
    });
    ASSERT_NE(map, nullptr);
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_OBJECTIVE.png", Cut{240, 0, 1440, 900});
    // The home system's metal and the metal counter.
    shoot("TUTORIAL_GALAXY_RESOURCES_METAL.png", Cut{860, 0, 1060, 662});

    const Point fleet = map->player()->galaxyPosition;
    map->camera.zoom = 0.6f;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    run(0.6f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_CONTROLS.png", Cut{320, 120, 1280, 800});
    shoot("TUTORIAL_GALAXY_RESOURCES_RESEARCH.png", Cut{1280, 0, 640, 400});

    // Fortifications: the build bar, then an extracting and a defending system.
    ASSERT_NE(map->starSystemPanel, nullptr);
    ASSERT_NE(map->droneUpgradePanel, nullptr);
    shoot("TUTORIAL_GALAXY_FORTS.png", Cut{0, 680, 640, 400});
    map->camera.zoom = 0.1f;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    run(0.6f, 0.1f);
    game::StarSystemData* extract = map->galaxy()->systems.at(1);
    extract->conquerState = 2;
    extract->fortificationType = game::FortificationExtraction;
    map->starSystemPanel->toggleForSystem(extract);
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_FORTS_EXTRACT.png", Cut{640, 250, 960, 600});
    map->starSystemPanel->hide();
    run(1.0f, 0.1f);
    game::StarSystemData* fort = map->galaxy()->systems.at(2);
    fort->conquerState = 2;
    fort->fortificationType = game::FortificationDefence;
    map->starSystemPanel->toggleForSystem(fort);
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_FORTS_ATTACK.png", Cut{640, 250, 960, 600});
    map->starSystemPanel->hide();

    // The attack drones' upgrade panel over the weapon bar.
    map->droneUpgradePanel->show();
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_DRONES.png", Cut{0, 580, 800, 500});
    map->droneUpgradePanel->hide();

    // The rank and its upgrade menu.
    ASSERT_NE(map->rankNode, nullptr);
    map->rankNode->showUpgradeMenu();
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_RESOURCES_RANK.png", Cut{700, 0, 1220, 762});
}

// The fleet corner of a campaign a few turns in: the example mothership
// flown, three slots open (the rank's upgrade), the example destroyer whole
// in the first, damaged in the second and being built in the third.
TEST_F(GalaxyTopics, FleetPicture) {
    // The generated catalogue's pictures stay cached for the process.
    skipLeakCheck_ = true;
    const float frame = 1.0f / 60.0f;
    engine::gameSrand(4321u);
    engine::visualRandom().seed(77u);
    game::GameSettings::instance().disableGameTips = true;
    game::setPartSpritePainter(game::savePartSprites);
    game::setPartIconRenderer([](const game::PartIconOrder& order) { game::renderPartIcons(order); });
    bool fleetMade = false;
    GalaxyViewWindow* map = openMap(0.1f, [&fleetMade](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.helpSlidesShown.fill(true);
        profile.tutorialFlags.fill(true);
        // The catalogue the example designs' parts are matched in.
        profile.techTreeProgress = 0;
        profile.ensureTechTree();
        design_fixture::ScenarioNumbers roles;
        if (!design_fixture::generateUnlockedCatalogue(profile, 21, [] { drainPool(); }, roles) ||
            !game::giveExampleMothership(profile) || !game::saveExampleDesign(profile, 1, 1)) {
            return;
        }
        profile.turnCount = 6;
        profile.shipSlotsOpen = 3;
        fleetMade = true;
        for (int32_t slot = 0; slot < 3; ++slot) {
            game::FleetSlot& record = profile.fleetSlots[slot];
            record.open = true;
            record.shipFileName = "slot_ship_" + std::to_string(slot + 1);
            fleetMade = fleetMade && game::copyFrigateSlotFiles(1, slot + 1, &profile);
            profile.resetFleetSlot(slot);
        }
        profile.fleetSlots[1].healthRatio = 0.6f;
        profile.startSlotConstruction(2, 3, 300.0f);
        profile.fleetSlots[game::motherShipSlot].open = true;
        profile.resetFleetSlot(game::motherShipSlot);
        profile.fleetSlots[2].buildStartTurn = 5;
        profile.loadShips();
    });
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(fleetMade);
    // What the loading window does before the map shows.
    map->fleetManagerPanel->reloadShipImages();
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_FLEET_MANAGER.png", Cut{1280, 680, 640, 400});
}

// The waves window on a 1440 x 900 screen (the smallest 16:10 one), whole:
// the next wave's queens generated, the star system, the fleet and deploy.
class WavesTopics : public GalaxyTopics {
protected:
    WavesTopics() {
        windowWidth = 1440;
        windowHeight = 900;
    }
};

TEST_F(WavesTopics, Picture) {
    engine::gameSrand(4321u);
    engine::visualRandom().seed(77u);
    game::GameSettings::instance().disableGameTips = true;
    game::WavesFleetAndBattleView* view =
        openWaves([](game::PlayerProfile& player) { player.currentShipName = "MOTHERSHIP"; });
    ASSERT_NE(view, nullptr);
    for (const int tag : {game::WavesFleetAndBattleView::countUpTag, game::WavesFleetAndBattleView::countUpTag,
                          game::WavesFleetAndBattleView::generateTag}) {
        view->widgetEvent(tag, game::GuiEventReleased, nullptr);
    }
    run(1.5f, 0.1f);
    run(0.1f, 1.0f / 60.0f);
    shoot("TUTORIAL_SLIDE_WAVES_INTRO.png", Cut{0, 0, 1440, 900});
}

}  // namespace
