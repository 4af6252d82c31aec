/*
 * Runs a SaveLoadPanel in a live scene and checks what it shows, what it writes to disk and what
 * it asks of its host. The fixture wires the panel's callbacks and the profile services' message
 * hook into one log, host_, so a test opens the panel, releases a slot's tag and then compares
 * that log, the slot's files and GameState's pendingSaveSlot. The player profile, the services and
 * the player file clock are globals: SetUp sets them before the panel is created and TearDown puts
 * them back, so no test sees another's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../gui/DirectorGlFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/galaxy_map/SaveLoadPanel.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerFile.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/SaveSlots.h"

using engine::Point;
using game::SaveLoadPanel;

namespace {

// The clock hook returns this fixed time, so a slot's time label can be compared exactly with
// formatSlotTime of the same value.
constexpr int64_t savedAt = 1700000000;

// What the panel asked of the galaxy map, in order.
struct HostLog {
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    // The answer the saveGalaxy callback gives; false plays a galaxy that could not be written,
    // with the call still logged.
    bool galaxySaves = true;
};

// An 800 x 600 window with a player "Pilot" whose live game has every file a
// slot holds, and the panel in a running scene at its hidden position.
class SaveLoadPanelTest : public gui_test::DirectorGlTest {
protected:
    void SetUp() override {
        width = 800;
        height = 600;
        DirectorGlTest::SetUp();
        // The base fixture may skip the test. Nothing below has been created then, but TearDown
        // still runs, which is why it checks scene_ for null.
        if (IsSkipped()) {
            return;
        }
        game::PlayerFile::setClock([] { return savedAt; });
        game::profileServices() = game::ProfileServices{};
        // Only the text is kept. The hook captures the fixture, so TearDown must replace the
        // services before the fixture goes away.
        game::profileServices().galaxyViewMessage = [this](const std::string& text, float, int) {
            host_.messages.push_back(text);
        };
        profile_ = new game::PlayerProfile("Pilot", game::ColorScheme{});
        profile_->turnCount = 7;
        game::GameState::instance().profile = profile_;
        // -1 means that no slot waits to be loaded; a load that is refused must leave it so.
        game::GameState::instance().pendingSaveSlot = -1;
        // Each file's content is "live " plus its own name, so a copy in a slot can be told by its
        // text, and a test can judge a file by that prefix.
        for (const char* file : {"GALAXY.glx", "QUEENS.json", "TECH_TREE.json", "DRONES.json", "RESOURCE_SHIPS.json"}) {
            folder_.write(std::string("PLAYERS/Pilot/") + file, std::string("live ") + file);
        }
        folder_.write("PLAYERS/Pilot/SHIPS/players_ship.json", "{}");

        game::SaveLoadPanelHost host;
        host.slideOutPanels = [this] { host_.calls.push_back("slideOut"); };
        host.hideInGameMenu = [this] { host_.calls.push_back("hideMenu"); };
        host.slideInPanels = [this] { host_.calls.push_back("slideIn"); };
        // Logged before the answer is returned, so a failed galaxy save shows in the call list as
        // well.
        host.saveGalaxy = [this] {
            host_.calls.push_back("saveGalaxy");
            return host_.galaxySaves;
        };
        host.showBattleLoadingWindow = [this] { host_.calls.push_back("battleLoading"); };
        panel_ = SaveLoadPanel::create(host);
        ASSERT_NE(panel_, nullptr);
        scene_ = engine::Scene::create();
        scene_->addChild(panel_);
        // The enter callbacks are called by hand here and matched by the exit ones in TearDown.
        scene_->onEnter();
        scene_->onEnterFinished();
    }

    // The scene goes first, while the profile and services it may use still exist. GameState's
    // pointer is cleared before the profile is deleted, so it never points at freed memory.
    void TearDown() override {
        if (scene_) {
            scene_->onExitStarting();
            scene_->onExit();
            scene_->cleanup();
            scene_ = nullptr;
        }
        game::GameState::instance().profile = nullptr;
        game::GameState::instance().pendingSaveSlot = -1;
        delete profile_;
        game::profileServices() = game::ProfileServices{};
        game::PlayerFile::setClock(nullptr);
        DirectorGlTest::TearDown();
    }

    // Moves the scheduler on by hand, so the slides run without waiting for real time.
    void step(float seconds) { director_->getScheduler()->update(seconds); }
    // Goes straight to the panel's event handler, past mouse and menu. Tags 2500, 2501 and 2502
    // stand for slots 1, 2 and 3.
    void release(int tag) { panel_->widgetEvent(tag, game::GuiEventReleased, nullptr); }
    // The player file inside the slot's folder; the tests take its existence as the sign that the
    // slot was saved.
    std::string slotFile(int slot) const {
        return folder_.file("PLAYERS/Pilot/SAVED_GAMES/SLOT_" + std::to_string(slot) + "/Pilot.plr");
    }
    // A missing label gives "(none)", so the comparison fails with a readable text instead of a
    // crash on null.
    static std::string text(engine::LabelBMFont* label) { return label == nullptr ? "(none)" : label->getLabelText(); }
    std::string buttonText(int slot) const { return text(panel_->slotWidgets(slot).button->getLabel()); }

    game::PlayerProfile* profile_ = nullptr;
    SaveLoadPanel* panel_ = nullptr;
    engine::RefPtr<engine::Scene> scene_;
    HostLog host_;
};

bool near(const Point& a, const Point& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

TEST_F(SaveLoadPanelTest, BuildsItsWindowAndButtonsAndSlidesInAndOutWithTheGalaxyMapsPanels) {
    // The panel waits at y 1000, outside the 600 high window, and its shown position is the
    // window's centre.
    EXPECT_EQ(panel_->getPosition(), Point(400, 1000));
    EXPECT_EQ(panel_->getShownPosition(), Point(400, 300));
    EXPECT_EQ(panel_->getContentSize(), panel_->getWindow()->getContentSize());
    EXPECT_TRUE(game::NextWindowStyle::instance().decorPoints.empty()) << "the decor points were for this window only";
    EXPECT_EQ(text(panel_->getTitleLabel()), "SAVE");
    const std::vector<game::GuiWidget*>& widgets = panel_->getMenu()->getWidgets();
    ASSERT_EQ(widgets.size(), 4u);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(widgets[static_cast<size_t>(slot - 1)]->getTag(), 2499 + slot);
        EXPECT_EQ(buttonText(slot), "slot " + std::to_string(slot) + " - empty");
        // The buttons stand 85 apart, going down: slot 1 at y 315, slot 2 at 230, slot 3 at 145.
        EXPECT_EQ(panel_->slotWidgets(slot).button->getPosition(), Point(150.0f, 315.0f - 85.0f * static_cast<float>(slot - 1)));
    }
    EXPECT_EQ(widgets[3]->getTag(), SaveLoadPanel::closeTag);
    EXPECT_NE(panel_->getCloseButton()->getImage(), nullptr) << "dismiss_x_25.png";

    panel_->open(true);
    panel_->open(false);  // already open: mode and title stay
    EXPECT_TRUE(panel_->isLoadMode());
    EXPECT_EQ(text(panel_->getTitleLabel()), "LOAD");
    // Two calls to open, but one pair of requests: the second returns without asking the host
    // again.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"slideOut", "hideMenu"}));
    EXPECT_EQ(buttonText(1), "empty");  // refreshed on opening
    // 40 steps of 1/60 s are about 0.67 s, by which time the slide must have ended within 2 units
    // of its goal.
    for (int i = 0; i < 40; ++i) {
        step(1.0f / 60.0f);
    }
    EXPECT_TRUE(near(panel_->getPosition(), Point(400, 300), 2.0f)) << panel_->getPosition().y;

    release(SaveLoadPanel::closeTag);
    panel_->close();  // already closed: nothing more
    EXPECT_FALSE(panel_->isOpen());
    // The close button and the direct close() together give a single "slideIn".
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"slideOut", "hideMenu", "slideIn"}));
    for (int i = 0; i < 40; ++i) {
        step(1.0f / 60.0f);
    }
    EXPECT_TRUE(near(panel_->getPosition(), Point(400, 1000), 2.0f)) << panel_->getPosition().y;
}

TEST_F(SaveLoadPanelTest, AReleasedSlotButtonSavesToItsSlotAndTheSlotThenShowsTurnAndTime) {
    panel_->open(false);
    panel_->widgetEvent(2501, game::GuiEventPressed, nullptr);
    EXPECT_FALSE(std::filesystem::exists(slotFile(2))) << "a press does nothing";

    // A click on slot 2's button through the director's mouse path, with the
    // panel's lower left corner at the window's.
    panel_->cancelActions();
    // The slide begun by open() was cancelled first, or it could move the panel away again. With
    // the corners together, panel and window coordinates agree, so the mouse at (150, 200) is over
    // slot 2's button, placed at (150, 230).
    panel_->setPosition(Point(panel_->getContentSize().width / 2.0f, panel_->getContentSize().height / 2.0f));
    moveMouse(150.0f, 200.0f);
    // The menu is polled by hand, as no scheduler step runs between the mouse's move and its
    // press.
    panel_->getMenu()->poll(game::GuiMenu::pollInterval);
    director_->dispatchLeftMouseDown();
    director_->dispatchLeftMouseUp();

    EXPECT_TRUE(std::filesystem::exists(slotFile(2)));
    EXPECT_FALSE(std::filesystem::exists(slotFile(1)));
    EXPECT_FALSE(std::filesystem::exists(slotFile(3)));
    EXPECT_EQ(folder_.read("PLAYERS/Pilot/SAVED_GAMES/SLOT_2/QUEENS.json"), "live QUEENS.json");
    // One "saveGalaxy" for the whole test: neither the bare press event nor the click's own press
    // saved anything.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"slideOut", "hideMenu", "saveGalaxy"}));
    ASSERT_FALSE(host_.messages.empty());
    // Only the last message counts here, so others may come before it.
    EXPECT_EQ(host_.messages.back(), "game saved");

    const game::SaveLoadPanel::SlotWidgets& saved = panel_->slotWidgets(2);
    EXPECT_EQ(text(saved.turnLabel), "TURN: 7");
    EXPECT_EQ(text(saved.timeLabel), game::formatSlotTime(savedAt));
    // In the buttons' own white, readable on their deep blue.
    ASSERT_NE(panel_->slotWidgets(3).button->getLabel(), nullptr);
    const engine::RgbColor buttonColour = panel_->slotWidgets(3).button->getLabel()->getColor();
    EXPECT_EQ(buttonColour, (engine::RgbColor{255, 255, 255}));
    EXPECT_EQ(saved.turnLabel->getColor(), buttonColour);
    EXPECT_EQ(saved.timeLabel->getColor(), buttonColour);
    // A saved slot's button loses its text, as the turn and time labels now tell what it holds; an
    // unsaved one keeps "empty".
    EXPECT_EQ(buttonText(2), "");
    EXPECT_EQ(buttonText(3), "empty");
    EXPECT_EQ(text(panel_->slotWidgets(3).timeLabel), "");
}

TEST_F(SaveLoadPanelTest, LoadingAnEmptySlotSaysSoAndASavedSlotGoesThroughTheBattleLoadingWindow) {
    panel_->open(false);
    release(2500);
    panel_->close();
    // The save into slot 1 was only preparation; clearing both logs lets the lists below cover the
    // load alone.
    host_.calls.clear();
    host_.messages.clear();

    panel_->open(true);
    // Slot 3 was never saved: the player is told so, and no load is left pending.
    release(2502);
    EXPECT_EQ(host_.messages, (std::vector<std::string>{"no save in this slot"}));
    EXPECT_EQ(game::GameState::instance().pendingSaveSlot, -1);

    panel_->widgetEvent(2500, game::GuiEventPressed, nullptr);
    EXPECT_EQ(game::GameState::instance().pendingSaveSlot, -1);
    release(2500);
    // The slot's number is stored, not its tag: 2500 gives 1.
    EXPECT_EQ(game::GameState::instance().pendingSaveSlot, 1);
    // No "saveGalaxy" and no "slideIn": a load hands over to the battle loading window with the
    // map's panels still out.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"slideOut", "hideMenu", "battleLoading"}));
    // Still the single refusal from slot 3; a load that starts adds no message.
    EXPECT_EQ(host_.messages.size(), 1u);
}

TEST_F(SaveLoadPanelTest, ASlotWithAFileThatDoesNotReadWholeIsNotLoaded) {
    panel_->open(false);
    release(2500);
    panel_->close();
    // The galaxy model's judge, standing in: a galaxy file of random bytes does not read.
    std::vector<std::string> judged;
    // Notes which file it is asked about and accepts only texts that begin with "live ", as the
    // fixture's files do.
    game::profileServices().galaxySaveFileIsSound = [&judged](const std::string& file, const std::string& text) {
        judged.push_back(file);
        return text.rfind("live ", 0) == 0;
    };
    // Only the galaxy file in the slot is spoiled; the player file beside it stays whole, so the
    // slot still looks saved.
    folder_.write("PLAYERS/Pilot/SAVED_GAMES/SLOT_1/GALAXY.glx", std::string("\x8f\x01\xfe", 3));
    host_.calls.clear();
    host_.messages.clear();

    panel_->open(true);
    EXPECT_EQ(text(panel_->slotWidgets(1).turnLabel), "TURN: 7") << "the slot still shows its player file";
    release(2500);
    EXPECT_EQ(host_.messages, (std::vector<std::string>{"no save in this slot"}));
    EXPECT_EQ(game::GameState::instance().pendingSaveSlot, -1);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"slideOut", "hideMenu"}));
    // One entry after opening and one release: the judge is asked when a load is tried, not when
    // the slots are shown, and only about the galaxy file.
    EXPECT_EQ(judged, (std::vector<std::string>{"GALAXY.glx"}));

    // The panel is still open and is not refreshed; the next release reads the slot's files anew
    // and so accepts the repaired one.
    folder_.write("PLAYERS/Pilot/SAVED_GAMES/SLOT_1/GALAXY.glx", "live GALAXY.glx");
    release(2500);
    EXPECT_EQ(game::GameState::instance().pendingSaveSlot, 1);
    EXPECT_EQ(host_.calls.back(), "battleLoading");
}

TEST_F(SaveLoadPanelTest, ASaveThatFailsIsReportedAsAFailureAndLeavesTheSlotAsItWas) {
    struct Case {
        const char* name;
        bool galaxySaves;
        const char* missingLiveFile;  // null: none
        bool withProfile;
    };
    const Case cases[] = {
        {"the galaxy files could not be written", false, nullptr, true},
        {"a live file is missing", true, "DRONES.json", true},
        {"no player", true, nullptr, false},
    };
    panel_->open(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.galaxySaves = c.galaxySaves;
        host_.messages.clear();
        if (c.missingLiveFile != nullptr) {
            std::filesystem::remove(folder_.file(std::string("PLAYERS/Pilot/") + c.missingLiveFile));
        }
        // Without a profile there is no player to save, which must end in the same failure message
        // and not in a crash.
        game::GameState::instance().profile = c.withProfile ? profile_ : nullptr;
        release(2501);
        ASSERT_FALSE(host_.messages.empty());
        EXPECT_EQ(host_.messages.back(), "game could not be saved");
        // The success message must not appear at any point, not even ahead of the failure.
        EXPECT_EQ(std::count(host_.messages.begin(), host_.messages.end(), "game saved"), 0);
        EXPECT_FALSE(std::filesystem::exists(slotFile(2)));
        game::GameState::instance().profile = profile_;
        EXPECT_EQ(buttonText(2), "empty");
    }
}
