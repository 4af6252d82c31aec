// The galaxy set's pictures, shot from the galaxy map over the smallest
// galaxy generated from the new profile's fixed seed: the whole map on a
// 1440 x 900 screen with a warp target chosen (the welcome); at 1920 x 1080
// the home system's metal, a closer view with a system pointed at,
// fortifications (the build bar, an extracting and a defending system), the
// attack drones, research points and the rank with its upgrade menu; the
// fleet corner with a fleet in it (the game's generated catalogue and its
// example designs); and the waves introduction from the waves window with a
// wave generated. Tips and the objectives' slides are kept off. Each shot
// names the places on its screen its notes point at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "ShotSupport.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"
#include "game/battle/ShipSlotFiles.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/designer/ExampleDesigns.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/FleetSlot.h"
#include "support/DesignerScenario.h"

namespace {

using engine::Point;
using game::GalaxyViewWindow;
using tutorialshots::Cut;

class GalaxyTopics : public galaxy_test::GalaxyMapScreenshotTest {
protected:
    // Both generators from fixed seeds; neither tips nor the objectives'
    // slides come up over the map.
    static void fixedAndQuiet() {
        engine::gameSrand(4321u);
        engine::visualRandom().seed(77u);
        game::GameSettings::instance().disableGameTips = true;
    }
    void TearDown() override {
        game::setPartSpritePainter(nullptr);
        game::GameSettings::instance().disableGameTips = false;
        GalaxyMapScreenshotTest::TearDown();
    }

    void shoot(const std::string& file, const Cut& cut, const tutorialshots::ScreenPlaces& places = {}) {
        drawFrame();
        const tutorialshots::Screen screen =
            tutorialshots::screenOf(gui_test::GuiGlTest::window_->pixels(), windowWidth, windowHeight);
        EXPECT_TRUE(
            tutorialshots::shoot(screen, file, cut, tutorialshots::plainWidth, tutorialshots::plainHeight, places))
            << file;
    }
    Point place(engine::Node* node, float across = 0.5f, float up = 0.5f) const {
        return tutorialshots::placeOf(node, windowHeight, across, up);
    }
    // A map point as a screen place.
    Point mapPlace(const GalaxyViewWindow& map, Point world) const {
        return tutorialshots::placeOf(map.worldToScreen(world), windowHeight);
    }
    // Puts the pointer on a map point and lets the frames find what is under it.
    void hover(GalaxyViewWindow& map, Point world) {
        moveMouse(map.worldToScreen(world));
        run(0.1f, 1.0f / 30.0f);
    }
    // Whether a screen place lies in the part of the cut from `left` to
    // `right` across (shares of its width), `margin` pixels inside it.
    static bool within(const Cut& cut, Point at, float margin, float left = 0.0f, float right = 1.0f) {
        const auto x = static_cast<float>(cut.x);
        const auto y = static_cast<float>(cut.y);
        const auto w = static_cast<float>(cut.width);
        const auto h = static_cast<float>(cut.height);
        return at.x > x + w * left + margin && at.x < x + w * right - margin && at.y > y + margin &&
               at.y < y + h - margin;
    }
    // The system nearest to `from` (but not it) that passes the test, or null.
    template <typename Test>
    static game::StarSystemData* nearestSystem(const game::GalaxyData& galaxy, const game::StarSystemData* from,
                                               Test test) {
        game::StarSystemData* best = nullptr;
        float bestDistance = 0.0f;
        for (game::StarSystemData* system : galaxy.systems) {
            if (system == from || !test(*system)) {
                continue;
            }
            const Point d = system->position - from->position;
            const float distance = d.x * d.x + d.y * d.y;
            if (best == nullptr || distance < bestDistance) {
                best = system;
                bestDistance = distance;
            }
        }
        return best;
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
    fixedAndQuiet();
    GalaxyViewWindow* map = openMap(0.1f, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.helpSlidesShown.fill(true);
        profile.tutorialFlags.fill(true);
        profile.researchPoints = 12.0f;
    });
    ASSERT_NE(map, nullptr);
    run(1.5f, 0.1f);
    run(0.1f, frame);
    game::StarSystemData* home = map->flow.home();
    ASSERT_NE(home, nullptr);
    // The home system's metal and the metal counter, a metal system beside
    // it (inside the cut, to the home system's right).
    const Cut metalCut{760, 0, 1160, 725};
    // The queens sit on the metal systems at the start: a free system in
    // the cut is given the metal of the nearest one (it gets an extractor
    // later on).
    const game::StarSystemData* metalSource =
        nearestSystem(*map->galaxy(), home, [](const game::StarSystemData& system) { return system.isMetalSystem(); });
    game::StarSystemData* extract = nearestSystem(*map->galaxy(), home, [&](const game::StarSystemData& system) {
        return &system != home && system.queens.empty() && !system.isMetalSystem() &&
               within(metalCut, mapPlace(*map, system.position), 60.0f, 0.3f);
    });
    ASSERT_NE(metalSource, nullptr);
    ASSERT_NE(extract, nullptr);
    extract->maxMetalExtraction = metalSource->maxMetalExtraction;
    const game::StarSystemData* queensOnMetal =
        nearestSystem(*map->galaxy(), home, [&](const game::StarSystemData& system) {
            return system.isMetalSystem() && !system.queens.empty() &&
                   within(metalCut, mapPlace(*map, system.position), 40.0f);
        });
    ASSERT_NE(queensOnMetal, nullptr);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_RESOURCES_METAL.png", metalCut,
          {{"metal", place(map->resourcePanel->metalLabel())},
           {"home stock", place(map->homeValue)},
           {"home", mapPlace(*map, home->position)},
           {"metal system", mapPlace(*map, extract->position)},
           {"queens on metal", mapPlace(*map, queensOnMetal->position)}});

    // Closer: the fleet at home and a neighbour pointed at.
    const Point fleet = map->player()->galaxyPosition;
    map->camera.zoom = 0.2f;
    map->zoomAtPoint(0.3f, fleet.x, fleet.y);
    run(0.6f, 0.1f);
    ASSERT_FALSE(home->neighbours.empty());
    game::StarSystemData* pointed = home->neighbours.front();
    for (game::StarSystemData* neighbour : home->neighbours) {
        if (neighbour->position.x > pointed->position.x) {
            pointed = neighbour;
        }
    }
    hover(*map, pointed->position);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_CONTROLS.png", Cut{320, 120, 1280, 800},
          {{"fleet", mapPlace(*map, fleet)},
           {"pointed", mapPlace(*map, pointed->position)},
           {"tooltip", place(map->hoverInfo)}});
    moveMouse(Point(960.0f, 540.0f));
    run(0.2f, frame);
    shoot("TUTORIAL_GALAXY_RESOURCES_RESEARCH.png", Cut{1280, 0, 640, 400},
          {{"research", place(map->resourcePanel->researchLabel())},
           {"rank points", place(map->resourcePanel->rankLabel())},
           {"metal", place(map->resourcePanel->metalLabel())},
           {"help", place(map->helpButton)}});

    // Fortifications: the build bar, then an extracting and a defending system.
    ASSERT_NE(map->starSystemPanel, nullptr);
    ASSERT_NE(map->droneUpgradePanel, nullptr);
    ASSERT_NE(map->weaponPanel, nullptr);
    shoot("TUTORIAL_GALAXY_FORTS.png", Cut{0, 680, 640, 400},
          {{"defence fort", place(map->weaponPanel->button(256))},
           {"extractor", place(map->weaponPanel->button(257))},
           {"drone", place(map->weaponPanel->button(259))},
           {"drone upgrades", place(map->weaponPanel->button(260))},
           {"designer", place(map->designerButton)}});
    // An extractor on a metal system taking 40 % of its metal, the bar
    // pulled up to 70 %; then a defence fort of the least strength, the bar
    // at 60 %. The view puts each system just left of the panel.
    const Cut panelCut{640, 250, 960, 600};
    auto showBesidePanel = [&](game::StarSystemData& system) {
        map->camera.zoom = 0.1f;
        map->zoomAtPoint(0.3f, system.position.x + 80.0f / 0.1f, system.position.y);
        run(0.6f, 0.1f);
    };
    showBesidePanel(*extract);
    extract->conquerState = 2;
    extract->fortificationType = game::FortificationExtraction;
    extract->extractionState = 40.0f;
    map->starSystemPanel->toggleForSystem(extract);
    run(1.5f, 0.1f);
    map->starSystemPanel->slider()->setValue(0.7f);
    run(0.5f, 0.1f);
    run(0.1f, frame);
    auto panelPlaces = [&](const game::StarSystemData& system) {
        return tutorialshots::ScreenPlaces{{"system", mapPlace(*map, system.position)},
                                           {"slider", place(map->starSystemPanel->slider())},
                                           {"cost", place(map->starSystemPanel->costLabel())},
                                           {"refund", place(map->starSystemPanel->refundLabel())},
                                           {"title", place(map->starSystemPanel->titleLabel())},
                                           {"strength", place(map->starSystemPanel->currentLabel())}};
    };
    shoot("TUTORIAL_GALAXY_FORTS_EXTRACT.png", panelCut, panelPlaces(*extract));
    map->starSystemPanel->hide();
    run(1.0f, 0.1f);
    game::StarSystemData* fort =
        nearestSystem(*map->galaxy(), home, [extract, home](const game::StarSystemData& system) {
            return &system != extract && &system != home && system.queens.empty() && !system.isMetalSystem();
        });
    ASSERT_NE(fort, nullptr);
    showBesidePanel(*fort);
    fort->conquerState = 2;
    fort->fortificationType = game::FortificationDefence;
    fort->attackState = game::difficultyBalance().FORT_DEFENSE_MIN_VALUE;
    map->starSystemPanel->toggleForSystem(fort);
    run(1.5f, 0.1f);
    map->starSystemPanel->slider()->setValue(0.6f);
    run(0.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_FORTS_ATTACK.png", panelCut, panelPlaces(*fort));
    map->starSystemPanel->hide();

    // The attack drones' upgrade panel over the weapon bar.
    map->droneUpgradePanel->show();
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_DRONES.png", Cut{0, 580, 800, 500},
          {{"upgrade", place(map->droneUpgradePanel->upgradeButton())},
           {"price", place(map->droneUpgradePanel->priceLabel())},
           {"current", place(map->droneUpgradePanel->currentLabel(game::DroneUpgradePanel::RowAttack))},
           {"next", place(map->droneUpgradePanel->nextLabel(game::DroneUpgradePanel::RowAttack))},
           {"drone", place(map->weaponPanel->button(259))},
           {"drone upgrades", place(map->weaponPanel->button(260))}});
    map->droneUpgradePanel->hide();

    // The rank and its upgrade menu.
    ASSERT_NE(map->rankNode, nullptr);
    map->rankNode->showUpgradeMenu();
    run(1.5f, 0.1f);
    run(0.1f, frame);
    shoot("TUTORIAL_GALAXY_RESOURCES_RANK.png", Cut{700, 0, 1220, 762},
          {{"experience", place(map->rankNode->getExperienceLabel())},
           {"rank", place(map->rankNode->getRankLabel())},
           {"badge", place(map->rankNode->getMenuButton())},
           {"menu", place(map->rankNode->getMenuWindow())},
           {"rank points", place(map->resourcePanel->rankLabel())}});
}

// Whole screens of the pictures' shape: 1440 x 900, the smallest 16:10 one.
class SixteenTenTopics : public GalaxyTopics {
protected:
    SixteenTenTopics() {
        windowWidth = 1440;
        windowHeight = 900;
    }
};

// The whole map of a new campaign's first turn with a mothership and fuel:
// a warp target chosen (a system within a warp's two jumps, one the queens
// hold when there is one), the turn panel, the fleet corner, the designer's
// button.
class WelcomeTopics : public SixteenTenTopics {};

TEST_F(WelcomeTopics, Picture) {
    fixedAndQuiet();
    GalaxyViewWindow* map = openMap(0.1f, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.helpSlidesShown.fill(true);
        profile.tutorialFlags.fill(true);
        profile.currentShipName = "MOTHERSHIP";
        profile.fuelAmount = 50.0f;
    });
    ASSERT_NE(map, nullptr);
    run(1.5f, 0.1f);
    game::StarSystemData* home = map->flow.home();
    ASSERT_NE(home, nullptr);
    // A warp reaches two systems a turn: the first system within two jumps
    // the queens hold, else the first neighbour's first neighbour.
    game::StarSystemData* target = nullptr;
    for (game::StarSystemData* neighbour : home->neighbours) {
        for (game::StarSystemData* next : neighbour->neighbours) {
            if (next == home) {
                continue;
            }
            if (target == nullptr || (target->queens.empty() && !next->queens.empty())) {
                target = next;
            }
        }
        if (target == nullptr || (target->queens.empty() && !neighbour->queens.empty())) {
            target = neighbour;
        }
    }
    ASSERT_NE(target, nullptr);
    hover(*map, target->position);
    ASSERT_EQ(map->hoveredSystem, target);
    pressLeft();
    releaseLeft();
    ASSERT_EQ(map->flow.warpTarget, target);
    run(1.5f, 0.1f);
    run(0.1f, 1.0f / 60.0f);
    const game::StarSystemData* queens = nearestSystem(
        *map->galaxy(), home, [target](const game::StarSystemData& s) { return !s.queens.empty() && &s != target; });
    ASSERT_NE(queens, nullptr);
    shoot("TUTORIAL_GALAXY_OBJECTIVE.png", Cut{0, 0, 1440, 900},
          {{"end turn", place(map->warpPanel->endTurnButton)},
           {"warp target", place(map->warpPanel->targetNameLabel)},
           {"fuel cost", place(map->warpPanel->costLabel)},
           {"target", mapPlace(*map, target->position)},
           {"queens", mapPlace(*map, queens->position)},
           {"fleet", mapPlace(*map, map->player()->galaxyPosition)},
           {"home stock", place(map->homeValue)},
           {"designer", place(map->designerButton)},
           {"fleet corner", place(map->fleetManagerPanel)},
           {"fleet corner label", place(map->fleetManagerPanel->healthLabel())},
           {"help", place(map->helpButton)},
           {"rank", place(map->rankNode)}});
}

// The fleet corner of a campaign a few turns in: the example mothership
// flown, three slots open (the rank's upgrade), the example destroyer whole
// in the first, damaged in the second and being built in the third.
TEST_F(GalaxyTopics, FleetPicture) {
    // The generated catalogue's pictures stay cached for the process.
    skipLeakCheck_ = true;
    const float frame = 1.0f / 60.0f;
    fixedAndQuiet();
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
    // The slot buttons from left to right as "slot 1" to "slot 6".
    std::vector<Point> slots;
    for (const auto& slot : map->fleetManagerPanel->slotButtons()) {
        slots.push_back(place(slot.button));
    }
    std::sort(slots.begin(), slots.end(), [](Point a, Point b) { return a.x < b.x; });
    tutorialshots::ScreenPlaces places{{"mothership", place(map->fleetManagerPanel->motherShipIcon())}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        places["slot " + std::to_string(i + 1)] = slots[i];
    }
    places["health"] = place(map->fleetManagerPanel->healthLabel());
    shoot("TUTORIAL_GALAXY_FLEET_MANAGER.png", Cut{1280, 680, 640, 400}, places);
}

// The whole waves window: the next wave's queens generated, the star
// system, the fleet and deploy.
class WavesTopics : public SixteenTenTopics {};

TEST_F(WavesTopics, Picture) {
    fixedAndQuiet();
    game::WavesFleetAndBattleView* view =
        openWaves([](game::PlayerProfile& player) { player.currentShipName = "MOTHERSHIP"; });
    ASSERT_NE(view, nullptr);
    for (const int tag : {game::WavesFleetAndBattleView::countUpTag, game::WavesFleetAndBattleView::countUpTag,
                          game::WavesFleetAndBattleView::generateTag}) {
        view->widgetEvent(tag, game::GuiEventReleased, nullptr);
    }
    run(1.5f, 0.1f);
    run(0.1f, 1.0f / 60.0f);
    shoot("TUTORIAL_SLIDE_WAVES_INTRO.png", Cut{0, 0, 1440, 900},
          {{"queens", place(view->queensWindow, 0.5f, 0.85f)},
           {"count", place(view->queenCountLabel)},
           {"difficulty", place(view->difficultyMaxSlider)},
           {"generate", place(view->queensWindow, 0.5f, 0.07f)},
           {"system", place(view->systemWindow, 0.5f, 0.6f)},
           {"system number", place(view->systemNumberLabel)},
           {"fleet", place(view->fleetPanel->motherShipIcon())},
           {"deploy", place(view->deployButton)},
           {"designer", place(view->designerButton)},
           {"help", place(view->helpButton)}});
}

}  // namespace
