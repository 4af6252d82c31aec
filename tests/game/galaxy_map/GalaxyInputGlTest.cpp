// The galaxy map played by hand on the test display, with synthetic input
// and the menu clock set by hand: clicks that prepare a warp (and those that
// must not), the Space drag and its flick, pan-key inertia, Escape and the
// in-game menu, the warp and turn panels' refusals and labels, deploying
// into the battle loading window, the fleet-destroyed notice, the tooltip,
// the battle prompt's rows, the mission window and endless mode; then
// screenshots at 1920 x 1080 (galaxy_input_*.png in this build folder).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GalaxyMapGlFixture.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy_map/GalaxyEventNotificationPanel.h"
#include "game/galaxy_map/TurnPanel.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/BattlePromptPanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"
#include "game/galaxy_panels/NavigationPanel.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/MenuClock.h"
#include "game/shell/GalaxyMission.h"
#include "support/LogCapture.h"

using namespace galaxy_test;
using engine::Point;

namespace {

class GalaxyInputGlTest : public GalaxyMapGlTest {
protected:
    // Frames of a tenth of a second: the turn phases and slides are timed, not counted.
    static constexpr float tick = 0.1f;
    // Room for the panels beside the map's middle.
    GalaxyInputGlTest() {
        windowWidth = 960;
        windowHeight = 540;
    }
    // A player with a mothership and fuel, whose map is open.
    GalaxyViewWindow* openPlayableMap() {
        GalaxyViewWindow* map = openMap(tick, [](game::PlayerProfile& profile, game::GalaxyData&) {
            profile.currentShipName = "MOTHERSHIP";
            profile.fuelAmount = 50.0f;
        });
        if (map != nullptr) {
            run(0.5f, tick);
            // Close enough that the fleet's neighbours lie in the middle of the screen.
            map->camera.zoom = 0.04f;
            const Point fleet = map->player()->galaxyPosition;
            map->zoomAtPoint(0.2f, fleet.x, fleet.y);
            run(0.4f, tick);
        }
        return map;
    }
    // Puts the mouse on a map point and lets the frames find what is under
    // it (the panel test of one frame rules the hovering of the next).
    void hover(GalaxyViewWindow& map, Point world) {
        moveMouse(map.worldToScreen(world));
        step(tick);
        step(tick);
    }
    static std::string info(const GalaxyViewWindow& map) { return map.infoLabel->getLabelText(); }
    // The first neighbour of the fleet's system; null when there is none.
    static game::StarSystemData* neighbourOfFleet(const GalaxyViewWindow& map) {
        const game::StarSystemData* current = map.flow.currentSystem;
        return current != nullptr && !current->neighbours.empty() ? current->neighbours.front() : nullptr;
    }
    // A system exactly `jumps` links from `from` (the nearest such to it), or null.
    static game::StarSystemData* systemJumpsAway(game::StarSystemData& from, int jumps) {
        std::vector<game::StarSystemData*> ring{&from};
        std::vector<game::StarSystemData*> seen{&from};
        for (int i = 0; i < jumps; ++i) {
            std::vector<game::StarSystemData*> next;
            for (game::StarSystemData* system : ring) {
                for (game::StarSystemData* neighbour : system->neighbours) {
                    if (std::find(seen.begin(), seen.end(), neighbour) == seen.end()) {
                        seen.push_back(neighbour);
                        next.push_back(neighbour);
                    }
                }
            }
            ring = std::move(next);
        }
        game::StarSystemData* nearest = nullptr;
        for (game::StarSystemData* system : ring) {
            if (nearest == nullptr ||
                std::hypot(system->position.x - from.position.x, system->position.y - from.position.y) <
                    std::hypot(nearest->position.x - from.position.x, nearest->position.y - from.position.y)) {
                nearest = system;
            }
        }
        return nearest;
    }
    static void holdSpace(GalaxyViewWindow& map, bool held) {
        map.keyPressTimes[engine::KeySpace] = held ? 1.0f : 0.0f;
    }
};

TEST_F(GalaxyInputGlTest, ClicksPrepareWarpsOnlyBetweenTurnsAndTheSpaceDragFollowsTheMouse) {
    testing_support::LogCapture log;
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::StarSystemData* neighbour = neighbourOfFleet(*map);
    ASSERT_NE(neighbour, nullptr);

    // A click on a neighbour prepares the warp; the fleet turns towards it.
    hover(*map, neighbour->position);
    ASSERT_EQ(map->hoveredSystem, neighbour);
    pressLeft();
    releaseLeft();
    EXPECT_EQ(map->flow.warpTarget, neighbour);
    EXPECT_GT(map->flow.turnToTargetStart, 0.0f);
    const float before = map->player()->fleetMarkerRotation;
    run(1.2f, tick);
    EXPECT_NE(map->player()->fleetMarkerRotation, before);
    EXPECT_NEAR(std::fmod(map->player()->fleetMarkerRotation + 360.0f, 360.0f), map->warp.targetAngle, 1.0f);
    EXPECT_EQ(map->warpPanel->targetNameLabel->getLabelText(), neighbour->name);

    // A system three jumps away is refused, and the warp panel names no
    // target any more.
    game::StarSystemData* threeJumps = systemJumpsAway(*map->flow.currentSystem, 3);
    ASSERT_NE(threeJumps, nullptr);
    hover(*map, threeJumps->position);
    ASSERT_EQ(map->hoveredSystem, threeJumps);
    pressLeft();
    releaseLeft();
    EXPECT_EQ(info(*map), "mothership can warp only TWO systems per turn!");
    EXPECT_EQ(map->flow.warpTarget, nullptr);
    EXPECT_EQ(map->warpPanel->targetNameLabel->getLabelText(), "none");
    step(tick);
    EXPECT_EQ(map->warpPanel->targetNameLabel->getLabelText(), "none");

    // Empty space clears the selection and the cost label.
    hover(*map, Point(1.0e6f, 1.0e6f));
    pressLeft();
    releaseLeft();
    EXPECT_EQ(map->flow.warpTarget, nullptr);
    EXPECT_LT(map->flow.turnToTargetStart, 0.0f);
    EXPECT_EQ(map->warpPanel->costLabel->getLabelText(), "-");

    // During a turn a click does nothing.
    ASSERT_TRUE(map->endTurn());
    hover(*map, neighbour->position);
    pressLeft();
    releaseLeft();
    EXPECT_EQ(map->flow.warpTarget, nullptr);
    EXPECT_LT(map->flow.turnToTargetStart, 0.0f);
    run(5.0f, tick);
    ASSERT_FALSE(map->flow.turnPlaying());

    // A right click on a system the player does not hold.
    neighbour->conquerState = 0;
    hover(*map, neighbour->position);
    map->onRightMouseUp();
    EXPECT_TRUE(log.contains("SYSTEM IS NOT FORTIFIED!"));

    // Without Space the camera stays; with it the camera follows exactly.
    const Point start(700.0f, 300.0f);
    moveMouse(start);
    const Point offset = map->camera.offset;
    moveMouse(start + Point(40.0f, -25.0f));
    EXPECT_EQ(map->camera.offset, offset);
    moveMouse(start);
    holdSpace(*map, true);
    map->onKeyDown(engine::KeySpace);
    moveMouse(start + Point(40.0f, -25.0f));
    moveMouse(start + Point(55.0f, -5.0f));
    EXPECT_FLOAT_EQ(map->camera.offset.x, offset.x + 55.0f);
    EXPECT_FLOAT_EQ(map->camera.offset.y, offset.y - 5.0f);
    // Released more than 0.2 s after the last drag step: no inertia.
    run(0.3f, tick);
    holdSpace(*map, false);
    map->onKeyUp(engine::KeySpace);
    EXPECT_EQ(map->inertiaStart, 0.0f);
    // A quick flick keeps the camera going for a while.
    holdSpace(*map, true);
    map->onKeyDown(engine::KeySpace);
    step(tick);
    moveMouse(start + Point(120.0f, -5.0f));
    holdSpace(*map, false);
    map->onKeyUp(engine::KeySpace);
    EXPECT_GT(map->inertiaStart, 0.0f);
    const Point flicked = map->camera.offset;
    run(0.3f, tick);
    EXPECT_GT(map->camera.offset.x, flicked.x);
    run(1.0f, tick);
    EXPECT_EQ(map->inertiaStart, 0.0f);
}

TEST_F(GalaxyInputGlTest, AClickInTheFrameOfItsMoveActsOnTheSystemUnderIt) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::StarSystemData* neighbour = neighbourOfFleet(*map);
    ASSERT_NE(neighbour, nullptr);
    // The last frame saw empty space; the move onto the neighbour and the
    // click come before the next frame.
    hover(*map, Point(1.0e6f, 1.0e6f));
    ASSERT_EQ(map->hoveredSystem, nullptr);
    moveMouse(map->worldToScreen(neighbour->position));
    pressLeft();
    releaseLeft();
    EXPECT_EQ(map->flow.warpTarget, neighbour);
    // And back to empty space within one frame: the selection is cleared.
    moveMouse(map->worldToScreen(Point(1.0e6f, 1.0e6f)));
    pressLeft();
    releaseLeft();
    EXPECT_EQ(map->flow.warpTarget, nullptr);
}

TEST_F(GalaxyInputGlTest, AFlickGlidesWhateverTheFramesAroundItsRelease) {
    testing_support::LogCapture log;
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    const Point start(700.0f, 300.0f);
    moveMouse(start);
    step(tick);
    // A frame of half a second, then the grab, two moves and the release
    // all before the next frame: the drag took that frame's time.
    step(0.5f);
    holdSpace(*map, true);
    map->onKeyDown(engine::KeySpace);
    moveMouse(start + Point(30.0f, 0.0f));
    moveMouse(start + Point(60.0f, 0.0f));
    holdSpace(*map, false);
    map->onKeyUp(engine::KeySpace);
    ASSERT_GT(map->inertiaStart, 0.0f);
    EXPECT_NEAR(map->inertiaSpeed, 60.0f / 0.5f, 0.01f);
    EXPECT_TRUE(log.contains("MAP FLICK: GLIDING AT 120 PER SECOND"));
    // The glide covers a third of its speed times 0.75 s, in frames of any length.
    const Point flicked = map->camera.offset;
    run(1.0f, tick);
    EXPECT_EQ(map->inertiaStart, 0.0f);
    EXPECT_NEAR(map->camera.offset.x - flicked.x, 120.0f * 0.25f, 0.01f);
    EXPECT_NEAR(map->camera.offset.y, flicked.y, 0.01f);

    // A slow frame between the last move and the release is no rest.
    holdSpace(*map, true);
    map->onKeyDown(engine::KeySpace);
    step(tick);
    moveMouse(start + Point(100.0f, 0.0f));
    step(0.4f);
    holdSpace(*map, false);
    map->onKeyUp(engine::KeySpace);
    EXPECT_GT(map->inertiaStart, 0.0f);
    EXPECT_TRUE(std::isfinite(map->inertiaSpeed));
    EXPECT_FALSE(log.contains("GLIDING AT inf"));
}

TEST_F(GalaxyInputGlTest, KeysPanTheMapAndEscapeTogglesTheMenuWhileTheCampaignRuns) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    // Arrow keys and W, A, S, D leave the same inertia on release, in either case.
    const struct {
        int key;
        Point direction;
    } keys[] = {{'W', {0.0f, -1.0f}}, {engine::KeyUp, {0.0f, -1.0f}},   {'s', {0.0f, 1.0f}},
                {engine::KeyDown, {0.0f, 1.0f}}, {'A', {1.0f, 0.0f}},  {engine::KeyLeft, {1.0f, 0.0f}},
                {'d', {-1.0f, 0.0f}}, {engine::KeyRight, {-1.0f, 0.0f}}};
    for (const auto& key : keys) {
        map->inertiaStart = 0.0f;
        map->onKeyUp(key.key);
        EXPECT_GT(map->inertiaStart, 0.0f) << key.key;
        EXPECT_EQ(map->inertiaDirection, key.direction) << key.key;
        EXPECT_FLOAT_EQ(map->inertiaSpeed, 700.0f) << key.key;
    }
    map->inertiaStart = 0.0f;
    map->onKeyUp('Q');
    EXPECT_EQ(map->inertiaStart, 0.0f);

    // Escape opens and closes the in-game menu, the panels moving the other way.
    ASSERT_TRUE(map->transitionOver);
    map->onKeyDown(engine::KeyEscape);
    EXPECT_TRUE(map->inGameMenuOpen);
    EXPECT_FALSE(map->panelsShown);
    map->onKeyDown(engine::KeyEscape);
    EXPECT_FALSE(map->inGameMenuOpen);
    EXPECT_TRUE(map->panelsShown);
    // Not while the window fades, nor after an end screen.
    map->inputGated = true;
    map->onKeyDown(engine::KeyEscape);
    EXPECT_FALSE(map->inGameMenuOpen);
    map->inputGated = false;
    map->flow.gameEndState = 1;
    map->onKeyDown(engine::KeyEscape);
    EXPECT_FALSE(map->inGameMenuOpen);
    map->flow.gameEndState = -1;

    // C glides onto the fleet.
    map->camera.pan(Point(900.0f, 400.0f));
    map->onKeyDown('c');
    run(0.8f, tick);
    const Point fleet = map->worldToScreen(map->player()->galaxyPosition);
    EXPECT_NEAR(fleet.x, map->camera.screen.width / 2.0f, 2.0f);
    EXPECT_NEAR(fleet.y, map->camera.screen.height / 2.0f, 2.0f);
}

TEST_F(GalaxyInputGlTest, TheEndTurnPanelsRefuseAndShowCostsAndTurns) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::WarpContPanel* panel = map->warpPanel;
    ASSERT_NE(panel, nullptr);
    game::PlayerProfile& profile = *map->player();

    profile.currentShipName = "-";
    panel->widgetEvent(game::WarpContPanel::endTurnTag, 1003, nullptr);
    EXPECT_EQ(info(*map), "build mothership first");
    EXPECT_FALSE(map->flow.turnPlaying());
    profile.currentShipName = "MOTHERSHIP";
    const int turn = profile.turnCount;
    panel->widgetEvent(game::WarpContPanel::endTurnTag, 1003, nullptr);
    EXPECT_TRUE(map->flow.turnPlaying());
    step(tick);
    panel->widgetEvent(game::WarpContPanel::endTurnTag, 1003, nullptr);
    EXPECT_EQ(info(*map), "wait for the previous turn to end");
    run(5.0f, tick);
    EXPECT_EQ(profile.turnCount, turn + 1);

    // 500 map units cost 100 fuel: red with 99.9, green with 100.
    profile.galaxyPosition = Point(1000.0f, 2000.0f);
    profile.fuelAmount = 99.9f;
    panel->setWarpTarget(Point(1300.0f, 2400.0f));
    EXPECT_TRUE(panel->notEnoughFuel);
    EXPECT_EQ(panel->costLabel->getLabelText(), "100.0");
    EXPECT_EQ(panel->costLabel->getColor(), (engine::RgbColor{255, 0, 0}));
    profile.fuelAmount = 100.0f;
    panel->setWarpTarget(Point(1300.0f, 2400.0f));
    EXPECT_FALSE(panel->notEnoughFuel);
    EXPECT_EQ(panel->costLabel->getColor(), (engine::RgbColor{0, 255, 0}));

    // No target: "none" in yellow at 150.
    map->flow.warpTarget = nullptr;
    panel->update();
    EXPECT_EQ(panel->targetNameLabel->getLabelText(), "none");
    EXPECT_EQ(panel->targetNameLabel->getColor(), (engine::RgbColor{255, 255, 0}));
    EXPECT_EQ(panel->targetNameLabel->getOpacity(), 150);

    // Half way to the cap the number's hue is 90.
    profile.turnCount = 25;
    profile.turnCap = 50;
    panel->refreshTurnLabels();
    EXPECT_EQ(panel->turnNumberLabel->getLabelText(), "25");
    EXPECT_EQ(panel->turnCapLabel->getLabelText(), "50");
    EXPECT_EQ(panel->turnNumberLabel->getColor(), game::colorFromHsl(90, 100, 50));

    // The turn panel ignores a release 1.99 s after its last end of turn.
    game::TurnPanel* turns = map->turnPanel;
    ASSERT_NE(turns, nullptr);
    game::menuClock = 500.0f;
    turns->widgetEvent(game::TurnPanel::endTurnTag, 1003, nullptr);
    EXPECT_FLOAT_EQ(turns->lastEndTurnTime, 500.0f);
    game::menuClock = 501.99f;
    turns->widgetEvent(game::TurnPanel::endTurnTag, 1003, nullptr);
    EXPECT_FLOAT_EQ(turns->lastEndTurnTime, 500.0f);
    game::menuClock = 502.0f;
    turns->widgetEvent(game::TurnPanel::endTurnTag, 1003, nullptr);
    EXPECT_FLOAT_EQ(turns->lastEndTurnTime, 502.0f);
}

// Once there is a mothership the end-turn button shows its warp picture
// (here an opaque square) in the warp shader's cyan; before, the end-turn symbol.
TEST_F(GalaxyInputGlTest, TheEndTurnButtonShowsTheMothershipsWarpIconOnceThereIsOne) {
    GalaxyViewWindow* map = openMap(tick);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->fleetManagerPanel, nullptr);
    game::GuiButton* button = map->warpPanel->endTurnButton;
    ASSERT_NE(button, nullptr);
    // Cyan pixels in the middle of the button, 30 x 30.
    const auto cyanInButton = [this, button] {
        drawFrame();
        const Point centre =
            button->toWorldSpace(Point(button->getContentSize().width / 2.0f, button->getContentSize().height / 2.0f));
        int cyan = 0;
        for (int y = -15; y < 15; ++y) {
            for (int x = -15; x < 15; ++x) {
                const testing_support::Rgba8 p =
                    window_->pixel(static_cast<int>(centre.x) + x, static_cast<int>(centre.y) + y);
                cyan += p.b > 150 && p.g > 130 && p.r < 180 ? 1 : 0;
            }
        }
        return cyan;
    };
    map->fleetManagerPanel->reloadShipImages();
    run(0.2f, tick);
    const int before = cyanInButton();
    EXPECT_LT(before, 450) << "the end-turn symbol";

    game::PlayerProfile& profile = *map->player();
    const std::string ships = folder_.path() + "/PLAYERS/" + profile.name + "/SHIPS";
    std::filesystem::create_directories(ships);
    std::vector<unsigned char> square(64 * 64 * 4, 255);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithRawData(square.data(), 64, 64));
    ASSERT_TRUE(picture.savePng(ships + "/warp_icon.png"));
    profile.currentShipName = "MOTHERSHIP";
    map->fleetManagerPanel->reloadShipImages();
    run(0.2f, tick);
    EXPECT_GT(cyanInButton(), 810) << "the warp icon, opaque all over";
}

// The "warp range" switch (on from the start) rings the systems the fleet
// reaches this turn, two links away but not three, and fades them out when
// switched off and in again when switched on.
TEST_F(GalaxyInputGlTest, TheWarpRangeSwitchRingsTheSystemsTwoJumpsAwayAndFades) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::StarSystemData* current = map->flow.currentSystem;
    ASSERT_NE(current, nullptr);
    game::StarSystemData* twoJumps = systemJumpsAway(*current, 2);
    game::StarSystemData* threeJumps = systemJumpsAway(*current, 3);
    ASSERT_NE(twoJumps, nullptr);
    ASSERT_NE(threeJumps, nullptr);
    // Green pixels of the map texture on a circle of the range ring's radius
    // about the system (36 samples, each the brightest of a 3 x 3 patch).
    const auto greenOnRing = [map](const game::StarSystemData* system) {
        std::unique_ptr<engine::Image> image(map->mapPicture()->readBackImage(false));
        if (image == nullptr) {
            return -1;
        }
        const int w = static_cast<int>(image->getWidth());
        const int h = static_cast<int>(image->getHeight());
        const unsigned char* data = image->getData();
        const Point centre = map->worldToScreen(system->position);
        const float radius = 380.0f * map->camera.zoom;
        int green = 0;
        for (int i = 0; i < 36; ++i) {
            const float a = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
            bool lit = false;
            for (int dy = -1; dy <= 1 && !lit; ++dy) {
                for (int dx = -1; dx <= 1 && !lit; ++dx) {
                    const int x = static_cast<int>(centre.x + radius * std::cos(a)) + dx;
                    const int y = static_cast<int>(centre.y + radius * std::sin(a)) + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h) {
                        continue;
                    }
                    const unsigned char* p =
                        data +
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                    lit = p[1] > 120 && p[0] < 100 && p[2] < 100 && p[3] > 60;
                }
            }
            green += lit ? 1 : 0;
        }
        return green;
    };
    const int shown = greenOnRing(twoJumps);
    EXPECT_GE(shown, 12) << "a dashed ring: about half the circle";
    EXPECT_LT(greenOnRing(threeJumps), shown / 4);

    map->warpPanel->widgetEvent(game::WarpContPanel::warpRangeTag, 1001, nullptr);
    EXPECT_LT(map->warpRangeShowStart, 0.0f);
    run(0.6f, tick);
    EXPECT_EQ(greenOnRing(twoJumps), 0) << "faded out";
    map->warpPanel->widgetEvent(game::WarpContPanel::warpRangeTag, 1001, nullptr);
    run(0.6f, tick);
    EXPECT_GE(greenOnRing(twoJumps), shown - 2) << "faded in again";
}

TEST_F(GalaxyInputGlTest, DeployingLeavesForTheBattleLoadingWindowAfterOneSecond) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    const int turn = profile.turnCount;
    profile.turnCount = profile.turnCap;
    map->widgetEvent(game::BattlePromptPanel::deployTag, 1003, nullptr);
    EXPECT_EQ(info(*map), "turn cap reached");
    EXPECT_LT(map->deployTime, 0.0f);
    profile.turnCount = turn;

    // The fleet-destroyed notice is made once per window.
    map->showEnemyFleetDestroyed();
    engine::LabelBMFont* notice = map->fleetDestroyedLabel;
    ASSERT_NE(notice, nullptr);
    const float noticeStart = map->fleetDestroyedStart;
    run(0.5f, tick);
    map->showEnemyFleetDestroyed();
    EXPECT_EQ(map->fleetDestroyedLabel, notice);
    EXPECT_FLOAT_EQ(map->fleetDestroyedStart, noticeStart);
    EXPECT_EQ(notice->getOpacity(), 0);
    run(2.5f, tick);
    EXPECT_GT(notice->getOpacity(), 0);

    map->widgetEvent(game::BattlePromptPanel::deployTag, 1003, nullptr);
    ASSERT_GE(map->deployTime, 0.0f);
    ASSERT_NE(map->deployLabel, nullptr);
    EXPECT_EQ(map->deployLabel->getLabelText(), "game saved!");
    EXPECT_FALSE(map->panelsShown);
    EXPECT_EQ(game::GameState::instance().currentStarSystem, map->flow.currentSystem);
    run(0.9f, tick);
    EXPECT_EQ(scene_->getCurrentWindow()->windowId, game::MenuWindowGalaxyMap);
    run(0.2f, tick);
    EXPECT_EQ(scene_->getCurrentWindow()->windowId, game::MenuWindowBattleLoading);
    EXPECT_LT(map->deployTime, 0.0f);
    game::GameState::instance().setCurrentStarSystem(nullptr);
}

TEST_F(GalaxyInputGlTest, TheTooltipThePromptsRowsAndTheNavigationCoordinates) {
    GalaxyViewWindow* map = openPlayableMap();
    ASSERT_NE(map, nullptr);
    game::StarSystemData* home = map->flow.home();
    ASSERT_NE(home, nullptr);
    hover(*map, home->position);
    ASSERT_NE(map->hoverInfo, nullptr);
    EXPECT_EQ(map->hoverInfo->shownObject(), home);
    EXPECT_EQ(map->hoverInfo->titleLabel()->getLabelText(), "HOME SYSTEM");
    EXPECT_FALSE(map->hoverInfo->sizeEntry().label->isVisible());
    // The text stands on its dark backing, clear of the map's own names.
    ASSERT_TRUE(map->hoverInfo->backing()->isVisible());
    const engine::Rect backing = map->hoverInfo->backingBox();
    for (engine::LabelBMFont* label : {map->hoverInfo->titleLabel(), map->hoverInfo->textLabel()}) {
        const engine::Size size = label->getContentSize();
        const engine::Rect box = engine::rectApplyAffineTransform(engine::Rect(0.0f, 0.0f, size.width, size.height),
                                                                  label->localToParentTransform());
        SCOPED_TRACE(label->getLabelText());
        EXPECT_GT(box.size.height, 10.0f);
        EXPECT_LT(backing.getMinX(), box.getMinX());
        EXPECT_LT(backing.getMinY(), box.getMinY());
        EXPECT_GT(backing.getMaxX(), box.getMaxX());
        EXPECT_GT(backing.getMaxY(), box.getMaxY());
    }
    EXPECT_LT(map->hoverInfo->backing()->getZOrder(), map->hoverInfo->titleLabel()->getZOrder());
    hover(*map, Point(1.0e6f, 1.0e6f));
    EXPECT_EQ(map->hoverInfo->shownObject(), nullptr);
    EXPECT_FALSE(map->hoverInfo->backing()->isVisible());
    EXPECT_EQ(game::pointedMapObject, nullptr);

    // Two queens after five leave rows 3 to 6 empty.
    const std::vector<game::GalaxyQueen*>& queens = map->galaxy()->queens;
    ASSERT_FALSE(queens.empty());
    game::StarSystemData held;
    for (std::size_t i = 0; i < 5; ++i) {
        held.queens.push_back(queens[i % queens.size()]);
    }
    game::BattlePromptPanel* prompt = map->battlePrompt;
    ASSERT_NE(prompt, nullptr);
    prompt->showSystemQueens(held);
    EXPECT_TRUE(prompt->row(4)->healthLabel()->isVisible());
    held.queens.resize(2);
    prompt->showSystemQueens(held);
    for (std::size_t i = 0; i < game::BattlePromptPanel::rowCount; ++i) {
        EXPECT_EQ(prompt->row(i)->healthLabel()->isVisible(), i < 2) << i;
    }
    // Fuel with one decimal, metal and experience whole.
    const std::string fuel = prompt->fuelLabel()->getLabelText();
    ASSERT_GE(fuel.size(), 3u);
    EXPECT_EQ(fuel[fuel.size() - 2], '.');
    EXPECT_EQ(prompt->metalLabel()->getLabelText().find('.'), std::string::npos);
    held.queens.clear();

    map->player()->galaxyPosition = Point(1234.0f, 456.0f);
    step(tick);
    EXPECT_EQ(map->navigationPanel->coordinatesLabel()->getLabelText(), "X:123  Y:45");
}

TEST_F(GalaxyInputGlTest, ALoadedMissionIsAcceptedAndCancellingCostsAQuarterOfItsReward) {
    GalaxyViewWindow* map = openMap(tick, [](game::PlayerProfile& profile, game::GalaxyData&) {
        game::GalaxyMission mission;
        mission.missionType = 1;
        mission.rewardXp = 10;
        mission.rewardMetal = 200;
        mission.rewardFuel = 3;
        mission.duration = 5;
        mission.startTurn = profile.turnCount - 3;
        mission.description = "protect this system for five turns";
        profile.missions.push_back(mission);
        profile.xpProgress = 20.0f;
    });
    ASSERT_NE(map, nullptr);
    game::PlayerProfile& profile = *map->player();
    game::GalaxyEventNotificationPanel* panel = map->eventPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(profile.missions.size(), 1u);
    EXPECT_TRUE(profile.missions.front().accepted);
    EXPECT_EQ(panel->progressLabel()->getLabelText(), "3/5");
    EXPECT_EQ(panel->kindLabel()->getLabelText(), "protect");
    EXPECT_EQ(panel->cancelButton()->tooltip, "cancel current mission. XP penalty: 2");
    EXPECT_TRUE(panel->arrowButton()->isVisible());
    EXPECT_FALSE(panel->acceptButton()->isVisible());
    // The collapsed window's arrow peeks in at the top of the screen.
    run(0.6f, tick);
    const Point arrow = panel->arrowButton()->toWorldSpace(Point());
    EXPECT_LT(arrow.y, map->camera.screen.height);

    // A type the window does not know leaves its labels.
    game::GalaxyMission odd = profile.missions.front();
    odd.missionType = 9;
    panel->showMission(odd);
    EXPECT_EQ(panel->typeLabel()->getLabelText(), "protect");

    panel->widgetEvent(game::GalaxyEventNotificationPanel::arrowTag, 1003, nullptr);
    EXPECT_TRUE(panel->open);
    panel->widgetEvent(game::GalaxyEventNotificationPanel::cancelTag, 1003, nullptr);
    EXPECT_FLOAT_EQ(profile.xpProgress, 17.5f);
    EXPECT_TRUE(profile.missions.empty());
    EXPECT_FALSE(panel->open);
    EXPECT_EQ(info(*map), "mission cancelled");
    EXPECT_TRUE(panel->acceptButton()->isVisible());
}

TEST_F(GalaxyInputGlTest, EndlessModeIsOfferedForACompleteCampaignWithQueensAndTurnsGoOn) {
    GalaxyViewWindow* map = openMap(tick, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.gameComplete = true;
        profile.currentShipName = "MOTHERSHIP";
    });
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->galaxy()->queens.empty());
    ASSERT_NE(map->continueButton, nullptr);
    game::PlayerProfile& profile = *map->player();
    for (int press = 0; press < 2; ++press) {
        map->widgetEvent(GalaxyViewWindow::continueTag, 1003, nullptr);
        EXPECT_FALSE(profile.gameComplete);
        EXPECT_FALSE(profile.gameFailed);
        EXPECT_TRUE(profile.endlessMode);
        EXPECT_EQ(map->flow.gameEndState, -1);
    }
    const int turn = profile.turnCount;
    EXPECT_TRUE(map->endTurn());
    run(5.0f, tick);
    EXPECT_EQ(profile.turnCount, turn + 1);
}

TEST_F(GalaxyInputGlTest, ACompleteCampaignWithoutQueensOffersNoEndlessMode) {
    GalaxyViewWindow* map = openMap(tick, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.gameComplete = true;
        // Past the first turn no first queens are made.
        profile.turnCount = 5;
    });
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->galaxy()->queens.empty());
    EXPECT_EQ(map->continueButton, nullptr);
}

class GalaxyInputScreenshotTest : public GalaxyMapScreenshotTest {};

TEST_F(GalaxyInputScreenshotTest, PanelsPromptTooltipMissionAndMenus) {
    const float frame = 0.1f;
    GalaxyViewWindow* map = openMap(frame, [](game::PlayerProfile& profile, game::GalaxyData&) {
        profile.currentShipName = "MOTHERSHIP";
        profile.fuelAmount = 50.0f;
        game::GalaxyMission mission;
        mission.missionType = 4;
        mission.rewardXp = 40;
        mission.rewardMetal = 350;
        mission.rewardFuel = 4;
        mission.duration = 6;
        mission.startTurn = profile.turnCount;
        mission.description = "destroy the queen that raids our miners";
        profile.missions.push_back(mission);
    });
    ASSERT_NE(map, nullptr);
    run(1.0f, frame);

    // The warp panel during a turn, a warp target chosen.
    game::StarSystemData* neighbour = map->flow.currentSystem->neighbours.front();
    moveMouse(map->worldToScreen(neighbour->position));
    step(frame);
    pressLeft();
    releaseLeft();
    map->warpPanel->widgetEvent(game::WarpContPanel::endTurnTag, 1003, nullptr);
    run(1.2f, frame);
    shoot("galaxy_input_warp_panel_turn");
    run(5.0f, frame);

    // The tooltip over a system with queens.
    game::StarSystemData* held = nullptr;
    for (game::StarSystemData* system : map->galaxy()->systems) {
        if (!system->queens.empty()) {
            held = system;
            break;
        }
    }
    ASSERT_NE(held, nullptr);
    map->zoomAtPoint(0.3f, held->position.x, held->position.y);
    run(0.6f, frame);
    moveMouse(map->worldToScreen(held->position));
    run(0.3f, frame);
    EXPECT_EQ(map->hoverInfo->shownObject(), held);
    shoot("galaxy_input_tooltip");

    // The battle prompt with queens.
    map->flow.currentSystem = held;
    map->showBattlePrompt();
    moveMouse(Point(60.0f, 60.0f));
    run(1.0f, frame);
    shoot("galaxy_input_battle_prompt");
    map->hideBattlePrompt();
    map->player()->showBattlePrompt = false;

    // The mission window open, and the navigation panel shown beside it.
    map->navigationPanel->setVisible(true);
    map->eventPanel->expand();
    run(1.0f, frame);
    shoot("galaxy_input_mission_navigation");
    map->eventPanel->collapse();
    map->navigationPanel->setVisible(false);

    // The in-game menu with the quit confirmation.
    map->onKeyDown(engine::KeyEscape);
    map->widgetEvent(142, 1003, nullptr);
    run(1.2f, frame);
    shoot("galaxy_input_menu_quit");
    map->widgetEvent(game::ConfirmDialog::noTag, 1003, nullptr);
    map->onKeyDown(engine::KeyEscape);
    run(1.2f, frame);

    // The endless prompt.
    map->showEndlessPrompt();
    run(0.5f, frame);
    shoot("galaxy_input_endless_prompt");
}

}  // namespace
