// The fleet screen (menu window 3) driven as a player drives it: keys typed
// into the form, clicks on its buttons, the row of saved fleets on disk, the
// pick of a fleet and the erase of one; and its colour picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuGlFixture.h"
#include "engine/base/Array.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TextInputLabel.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/CharacterCreator.h"
#include "game/screens/ColorPicker.h"
#include "game/screens/GalaxySizeSelector.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/PlayerProfile.h"
#include "support/KeptPictureCheck.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Point;
using game::CharacterCreator;
using game::GameSettings;
using menus_test::MenuGlTest;
using testing_support::LogCapture;

namespace fs = std::filesystem;

namespace {

// Every label text under a node.
void collectTexts(engine::Node* node, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) {
        texts.push_back(label->getLabelText());
    }
    if (engine::Array* children = node->getChildren()) {
        for (uint32_t i = 0; i < children->count(); ++i) {
            collectTexts(static_cast<engine::Node*>(children->objectAt(i)), texts);
        }
    }
}

bool showsText(engine::Node* node, const std::string& text) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A player file as the game writes it, with the details the row shows.
std::string playerFile(int seed, bool complete, int mode = 0) {
    return "{\"player\":{\"seed\":" + std::to_string(seed) +
           ",\"turn_count\":4,\"game_complete\":" + (complete ? "true" : "false") +
           ",\"game_failed\":false,\"game_mode\":" + std::to_string(mode) + ",\"difficulty_factor\":1.0}}";
}

class FleetScreenTest : public MenuGlTest {
protected:
    void SetUp() override {
        MenuGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        useTitleWindows();
        game::setMenuWindowMaker(game::MenuWindowFleetCreation, [] { return CharacterCreator::create(); });
        GameSettings::instance().gameCompleteCounter = 0;
    }
    void TearDown() override {
        game::GameState& state = game::GameState::instance();
        delete state.profile;
        state.profile = nullptr;
        state.playerNameToLoad.clear();
        GameSettings::instance().gameCompleteCounter = 0;
        MenuGlTest::TearDown();
    }

    // Long enough for every slide (0.5 s), in few frames.
    void settle() { run(0.6f, 0.1f); }

    CharacterCreator* openScreen() {
        scene_ = startMenuScene(game::MenuWindowFleetCreation);
        run(1.0f, 0.1f);
        auto* creator = dynamic_cast<CharacterCreator*>(scene_->getWindow(game::MenuWindowFleetCreation));
        return creator;
    }

    // The menus poll the pointer: the click lands where the last frame saw it.
    void clickAt(Point at) {
        moveMouse(at);
        step(0.05f);
        pressLeft();
        releaseLeft();
        step(1.0f / 60.0f);
    }
    void click(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        clickAt(node->toWorldSpace(Point(size.width / 2.0f, size.height / 2.0f)));
    }
    void type(const std::string& keys) {
        for (const char key : keys) {
            director_->dispatchKeyDown(key);
            director_->dispatchKeyUp(key);
        }
    }
    void pressEnter() {
        director_->dispatchKeyDown(engine::KeyEnter);
        director_->dispatchKeyUp(engine::KeyEnter);
    }

    // Opens the form, fills it and presses "create".
    void createByButton(CharacterCreator* creator, const std::string& name, const std::string& seed) {
        if (!creator->formOpen) {
            click(creator->createNewButton);
            settle();
        }
        creator->nameField->setActive(true);  // as a click into the field does
        type(name);
        creator->nameField->setActive(false);
        creator->seedField->setActive(true);
        type(seed);
        creator->widgetEvent(CharacterCreator::createTag, game::GuiEventReleased, nullptr);
        settle();
    }

    Json::Value readPlayer(const std::string& folder) {
        Json::Value root;
        EXPECT_TRUE(game::readJsonFile(folder_.file("PLAYERS/" + folder + "/" + folder + ".plr"), root)) << folder;
        return root["player"];
    }

    game::MainMenuManager* scene_ = nullptr;
};

// The whole form on screen, as a player sees it.
class FleetScreenFullTest : public FleetScreenTest {
protected:
    FleetScreenFullTest() {
        windowWidth = 1280;
        windowHeight = 720;
    }
};

TEST_F(FleetScreenFullTest, ATypedFleetIsCreatedListedAndPickedAsThatProfile) {
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(creator->fleetEntries.empty());
    ASSERT_NE(creator->noFleetsLabel, nullptr);
    EXPECT_EQ(creator->noFleetsLabel->getOpacity(), 255);

    // "- no fleets -" goes with the row's labels under the open form, and
    // comes back when the form closes on no fleet.
    click(creator->createNewButton);
    settle();
    ASSERT_TRUE(creator->formOpen);
    EXPECT_EQ(creator->noFleetsLabel->getOpacity(), 0);
    creator->closeForm();
    settle();
    EXPECT_TRUE(creator->noFleetsLabel->isVisible());
    EXPECT_EQ(creator->noFleetsLabel->getOpacity(), 255);

    click(creator->createNewButton);
    settle();
    ASSERT_TRUE(creator->formOpen);
    EXPECT_TRUE(creator->nameField->isActive());
    type("ALPHA1");
    pressEnter();  // on to the seed
    EXPECT_FALSE(creator->nameField->isActive());
    EXPECT_TRUE(creator->seedField->isActive());
    type("1234");
    auto* create = dynamic_cast<game::GuiButton*>(creator->formMenu->findChildByTag(CharacterCreator::createTag));
    ASSERT_NE(create, nullptr);
    click(create);
    settle();
    EXPECT_FALSE(creator->formOpen) << "a finished creation closes the form";
    EXPECT_EQ(creator->noFleetsLabel->getOpacity(), 0) << "a fleet is listed";

    ASSERT_TRUE(fs::exists(folder_.file("PLAYERS/ALPHA1/ALPHA1.plr")));
    const Json::Value player = readPlayer("ALPHA1");
    EXPECT_EQ(player["seed"].asInt(), 1234);
    EXPECT_DOUBLE_EQ(player["difficulty_factor"].asDouble(), 1.0);
    EXPECT_EQ(player["game_mode"].asInt(), 0);

    ASSERT_EQ(creator->fleetEntries.size(), 1u);
    game::FleetEntry* entry = creator->fleetEntries.front();
    EXPECT_EQ(entry->playerName, "alpha1");
    EXPECT_TRUE(showsText(entry, "alpha1"));
    EXPECT_TRUE(showsText(entry, "100%"));
    EXPECT_TRUE(showsText(entry, "1234"));
    EXPECT_EQ(creator->countLabel->getLabelText(), "1/8");

    LogCapture log;
    click(entry);
    EXPECT_TRUE(log.contains("SET PLAYER AS: alpha1"));
    EXPECT_TRUE(log.contains("SHOW MENU: 5"));
    EXPECT_EQ(game::GameState::instance().playerNameToLoad, "alpha1");
    // The galaxy loading window loads the profile of that name: the one made
    // above, in its folder of capitals, not a fresh one.
    game::PlayerProfile loaded("alpha1", game::ColorScheme{});
    EXPECT_EQ(loaded.seed, 1234);
    EXPECT_EQ(loaded.name, "ALPHA1");
    EXPECT_FALSE(fs::exists(folder_.file("PLAYERS/alpha1")));
}

TEST_F(FleetScreenTest, CreationRefusesWhatItMustAndReadsTheSeedAsANumber) {
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);

    // Enter needs 4 characters in the name field; the button takes 3.
    click(creator->createNewButton);
    settle();
    type("ABC");
    pressEnter();
    EXPECT_TRUE(creator->nameField->isActive()) << "3 characters do not report Enter";
    creator->nameField->setActive(false);
    creator->seedField->setActive(true);
    type("000123");
    creator->widgetEvent(CharacterCreator::createTag, game::GuiEventReleased, nullptr);
    settle();
    EXPECT_EQ(readPlayer("ABC")["seed"].asInt(), 123);

    struct Case {
        const char* name;
        const char* seed;
        const char* message;
    };
    for (const Case& c : {Case{"AB", "5", "name is not valid!"}, Case{"BRAVO", "", "give valid seed number"},
                          Case{"ABC", "7", "name already in use!"}}) {
        LogCapture log;
        createByButton(creator, c.name, c.seed);
        EXPECT_EQ(creator->infoLabel->getLabelText(), c.message) << c.name;
        EXPECT_TRUE(creator->formOpen) << c.name << ": a refusal keeps the form";
        creator->closeForm();
        settle();
    }
    EXPECT_FALSE(fs::exists(folder_.file("PLAYERS/AB")));
    EXPECT_FALSE(fs::exists(folder_.file("PLAYERS/BRAVO")));
    EXPECT_EQ(readPlayer("ABC")["seed"].asInt(), 123) << "the fleet in use is untouched";

    // The seed field's Enter path creates too.
    click(creator->createNewButton);
    settle();
    type("DELTA");
    pressEnter();
    type("4242");
    pressEnter();
    settle();
    EXPECT_EQ(readPlayer("DELTA")["seed"].asInt(), 4242);

    // No sandbox before a campaign is complete: the button is disabled, so a
    // click on it leaves conquest chosen.
    EXPECT_TRUE(creator->sandboxButton->isDisabled());
    click(creator->createNewButton);
    settle();
    click(creator->sandboxButton);
    EXPECT_EQ(creator->chosenGameMode, 0);
    creator->closeForm();
    settle();
    EXPECT_EQ(readPlayer("DELTA")["game_mode"].asInt(), 0);
}

TEST_F(FleetScreenTest, EightFleetsAreTheCap) {
    for (int i = 0; i < 7; ++i) {
        folder_.write("PLAYERS/FLEET" + std::to_string(i) + "/FLEET" + std::to_string(i) + ".plr", playerFile(i, false));
    }
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(creator->fleetEntries.size(), 7u);
    createByButton(creator, "EIGHT", "8");
    ASSERT_EQ(creator->fleetEntries.size(), 8u);
    EXPECT_EQ(creator->countLabel->getLabelText(), "8/8");

    click(creator->createNewButton);
    EXPECT_FALSE(creator->formOpen);
    EXPECT_EQ(creator->infoLabel->getLabelText(), "fleet cap reached!");
}

TEST_F(FleetScreenFullTest, FleetsThatLeadOutOfTheGameFolderAreShownUnusableAndNotCounted) {
    testing_support::TempDir outside;
    outside.write("LINKED.plr", playerFile(66, false));
    outside.write("notes.tmp", "keep");
    outside.write("saves/SLOT_1/SAVER.plr", playerFile(3, false));
    folder_.write("PLAYERS/REAL/REAL.plr", playerFile(7, false));
    folder_.write("PLAYERS/SAVER/SAVER.plr", playerFile(8, false));
    fs::create_directory_symlink(outside.path(), folder_.file("PLAYERS/LINKED"));
    fs::create_directory_symlink(outside.file("saves"), folder_.file("PLAYERS/SAVER/SAVED_GAMES"));
    fs::create_directory_symlink("/nonexistent/tessary", folder_.file("PLAYERS/NOWHERE"));
    fs::create_directory_symlink(folder_.file("PLAYERS/LOOPER"), folder_.file("PLAYERS/LOOPER"));
    const std::string linkedFile = outside.file("LINKED.plr");
    const auto modified = fs::last_write_time(linkedFile);

    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(creator->fleetEntries.size(), 5u);
    EXPECT_EQ(creator->countLabel->getLabelText(), "1/8") << "only the fleet of its own counts";
    for (const char* name : {"linked", "looper", "nowhere", "saver"}) {
        game::FleetEntry* entry = creator->entryByName.at(name);
        EXPECT_FALSE(entry->usable) << name;
        EXPECT_TRUE(showsText(entry, "?")) << name;
        EXPECT_FALSE(showsText(entry, "SEED:")) << name << ": nothing read through the link";
        EXPECT_FALSE(creator->eraseButtonByEntry.at(entry->getSerial())->isVisible()) << name;
        creator->selectFleet(entry);
        EXPECT_TRUE(game::GameState::instance().playerNameToLoad.empty()) << name;
    }
    EXPECT_TRUE(creator->entryByName.at("real")->usable);
    EXPECT_TRUE(showsText(creator->entryByName.at("real"), "SEED:"));
    drawFrame();
    saveScreenshot("fleet_screen_links");

    // The name of a refused fleet is taken: nothing is made over its link.
    createByButton(creator, "LINKED", "5");
    EXPECT_EQ(creator->infoLabel->getLabelText(), "name already in use!");
    creator->clearForm();

    // Seven more fleets of its own fill the cap; the refused ones take no place.
    for (int i = 0; i < 7; ++i) {
        createByButton(creator, "MORE" + std::to_string(i), std::to_string(i + 1));
    }
    EXPECT_EQ(creator->countLabel->getLabelText(), "8/8");
    click(creator->createNewButton);
    EXPECT_EQ(creator->infoLabel->getLabelText(), "fleet cap reached!");
    EXPECT_EQ(outside.read("notes.tmp"), "keep");
    EXPECT_EQ(fs::last_write_time(linkedFile), modified);
    EXPECT_FALSE(fs::exists(outside.file("SHIPS")));
}

TEST_F(FleetScreenTest, TheRowListsProfilesOnceWhateverTheirCaseAndCentresThem) {
    folder_.write("PLAYERS/BOB/BOB.plr", playerFile(11, false));
    folder_.write("PLAYERS/bob/bob.plr", playerFile(12, true));
    folder_.write("PLAYERS/CAROL/CAROL.plr", playerFile(13, true));
    folder_.write("PLAYERS/AB/AB.plr", playerFile(14, false));  // too short a name
    folder_.write("PLAYERS/old.cfg", "{}");
    folder_.write("PLAYERS/ACHIEVEMENTS.json", "{}");  // the game's own, beside the fleets
    folder_.write("PLAYERS/notes", "not a fleet");
    fs::create_directories(folder_.file("PLAYERS/bad!name"));

    LogCapture log;
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    std::vector<std::string> names;
    for (game::FleetEntry* entry : creator->fleetEntries) {
        names.push_back(entry->playerName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"bad!name", "bob", "carol", "notes"})) << "in name order";

    // Two completed profiles raise the counter once, with one save.
    EXPECT_EQ(GameSettings::instance().gameCompleteCounter, 1);
    EXPECT_EQ(log.count("AUTO SETTING GAME STATE!"), 1);
    EXPECT_NE(folder_.read("PLAYERS/conf.cfg").find("\"game_complete_counter\" : 1"), std::string::npos);
    // The button stays disabled until the window is built again.
    EXPECT_TRUE(creator->sandboxButton->isDisabled());

    // A plain file and a name no player could have show "?"; the second can
    // be neither picked nor erased.
    game::FleetEntry* notes = creator->entryByName.at("notes");
    EXPECT_TRUE(showsText(notes, "?"));
    EXPECT_FALSE(showsText(notes, "SEED:"));
    game::FleetEntry* bad = creator->entryByName.at("bad!name");
    EXPECT_TRUE(showsText(bad, "?"));
    EXPECT_FALSE(creator->eraseButtonByEntry.at(bad->getSerial())->isVisible());
    creator->selectFleet(bad);
    EXPECT_TRUE(game::GameState::instance().playerNameToLoad.empty());

    // The completed fleet says so in place of its turn.
    EXPECT_TRUE(showsText(creator->entryByName.at("carol"), "COMPLETE"));
    EXPECT_FALSE(showsText(creator->entryByName.at("carol"), "TURN:"));

    // Three of the four to measure the row as the game shows three fleets.
    ASSERT_TRUE(creator->erasePlayer("carol"));
    settle();
    const float w = static_cast<float>(engine::designWidth);
    const float closedY = static_cast<float>(engine::designHeight) / 2.0f - 20.0f;
    const std::vector<float> xs{w / 2.0f - 170.0f, w / 2.0f, w / 2.0f + 170.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(creator->fleetEntries[i]->getPosition().x, xs[i], 0.5f) << i;
        EXPECT_NEAR(creator->fleetEntries[i]->getPosition().y, closedY, 0.5f) << i;
    }
    creator->openForm();
    settle();
    EXPECT_NEAR(creator->fleetEntries[1]->getPosition().y, closedY - 100.0f, 0.5f);
    creator->closeForm();
    settle();
    EXPECT_NEAR(creator->fleetEntries[1]->getPosition().y, closedY, 0.5f);
}

TEST_F(FleetScreenTest, EraseAsksThenRemovesTheFolderOfAnyCaseAndFreesTheName) {
    folder_.write("PLAYERS/ALPHA1/ALPHA1.plr", playerFile(1, false));
    folder_.write("PLAYERS/ABC/ABC.plr", playerFile(2, false));
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(creator->fleetEntries.size(), 2u);

    for (const std::string name : {"alpha1", "abc"}) {
        game::FleetEntry* entry = creator->entryByName.at(name);
        game::GuiButton* erase = creator->eraseButtonByEntry.at(entry->getSerial());
        click(erase);
        settle();
        EXPECT_EQ(creator->pendingEraseName, name);
        EXPECT_NEAR(creator->confirmDialog->getPosition().y, static_cast<float>(engine::designHeight) - 150.0f, 3.0f);
        LogCapture log;
        creator->widgetEvent(game::ConfirmDialog::yesTag, game::GuiEventReleased, nullptr);
        settle();
        EXPECT_TRUE(log.contains("PLAYER DELETED ERROR CODE: Success")) << name;
        EXPECT_EQ(creator->infoLabel->getLabelText(), name + " deleted");
        EXPECT_GT(creator->confirmDialog->getPosition().y, static_cast<float>(engine::designHeight));
    }
    EXPECT_FALSE(fs::exists(folder_.file("PLAYERS/ALPHA1")));
    EXPECT_FALSE(fs::exists(folder_.file("PLAYERS/ABC"))) << "yes erases a name of 3 characters too";
    EXPECT_TRUE(creator->fleetEntries.empty());
    EXPECT_EQ(creator->countLabel->getLabelText(), "0/8");

    // "no" leaves the fleet, and an erased name can be used again.
    createByButton(creator, "ALPHA1", "9");
    ASSERT_EQ(creator->fleetEntries.size(), 1u);
    click(creator->eraseButtonByEntry.at(creator->fleetEntries.front()->getSerial()));
    creator->widgetEvent(game::ConfirmDialog::noTag, game::GuiEventReleased, nullptr);
    settle();
    EXPECT_TRUE(fs::exists(folder_.file("PLAYERS/ALPHA1/ALPHA1.plr")));
    EXPECT_EQ(creator->fleetEntries.size(), 1u);
}

// The fleet screen keeps its picture while nothing on it changes: every
// frame, at 60 and at 5 frames a second, while the form slides down, while a
// name is typed (the caret blinking), when a colour is picked and while the
// screen stands, is the frame it draws afresh at that instant. At 60 frames
// a second most standing frames keep it (the blur's passes redraw it every
// 0.1 s, the caret at its blinks); at 5 the passes run at every frame.
TEST_F(FleetScreenTest, TheKeptPictureIsTheScreenDrawnAfresh) {
    for (const int fps : {60, 5}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        CharacterCreator* creator = openScreen();
        ASSERT_NE(creator, nullptr);
        ASSERT_TRUE(creator->isKeptWhileStill());
        testing_support::KeptPictureCheck check(
            *creator, fps, [this](float dt) { step(dt); }, [this] { drawFrame(); },
            [this] { return window_->pixels(); });
        check.standing = true;
        check.frames(1.0f);  // the row standing
        check.standing = false;
        creator->openForm();
        check.frames(0.6f);
        creator->nameField->setActive(true);
        for (const char key : std::string("ECHO")) {
            director_->dispatchKeyDown(key);
            director_->dispatchKeyUp(key);
            check.frames(0.1f);
        }
        game::ColorPicker* picker = creator->colorPicker;
        const auto w = static_cast<float>(picker->width);
        picker->selectNearest(Point(w * 0.8f, static_cast<float>(picker->height) / 2.0f));
        check.frames(1.0f);
        check.expectFaithful("fleet screen");
        root_->removeChildNode(scene_, true);
        drainPool();
    }
}

TEST_F(FleetScreenTest, ThePickerSelectsTheNearestDotInsideTheStripEdgesIncluded) {
    CharacterCreator* creator = openScreen();
    ASSERT_NE(creator, nullptr);
    game::ColorPicker* picker = creator->colorPicker;
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getSelectedScheme().id, 3) << "purple before any click";
    click(creator->createNewButton);
    settle();
    // A click through the window: the blue dot.
    const auto w = static_cast<float>(picker->width);  // the strip's frame as built
    const auto h = static_cast<float>(picker->height);
    game::GameState::instance().selectedGalaxySize = 0;
    clickAt(picker->toWorldSpace(Point(w * 0.8f, h / 2.0f)));
    EXPECT_EQ(picker->getSelectedScheme().id, 0);
    // The galaxy size choice under the picker stays hidden and locked: the
    // click chose no size and said nothing of locked sizes, nor would a
    // click on its largest size while it could be seen.
    game::GalaxySizeSelector* sizes = creator->galaxySizeSelector;
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->getPosition(), picker->getPosition());
    EXPECT_FALSE(sizes->isVisible());
    EXPECT_TRUE(sizes->disabled);
    ASSERT_NE(creator->galaxySizeCaption, nullptr);
    EXPECT_FALSE(creator->galaxySizeCaption->isVisible());
    sizes->setVisible(true);
    sizes->mousePosition = sizes->toWorldSpace(Point(sizes->frameWidth * 0.75f, sizes->frameHeight / 2.0f));
    sizes->onLeftMouseUp();
    sizes->setVisible(false);
    EXPECT_NE(creator->infoLabel->getLabelText(), "galaxy size is locked!");
    EXPECT_EQ(game::GameState::instance().selectedGalaxySize, 0);

    // Exact points of the strip (the pointer's own place in the picker).
    struct Case {
        Point at;
        int scheme;
    };
    const Case cases[] = {
        {{w / 2.0f, h / 2.0f}, 3},                    // halfway: the first dot
        {{w, h}, 0},          {{0.0f, 0.0f}, 3},      // the edges count ...
        {{w + 1.0f, h / 2.0f}, 3}, {{w, -1.0f}, 3},   // ... a point outside does not
        {{w, h + 1.0f}, 3},   {{w * 0.9f, 1.0f}, 0},  // every point inside has a nearest dot
        {{-1.0f, h / 2.0f}, 0},
    };
    for (const Case& c : cases) {
        picker->mousePosition = c.at;
        picker->onLeftMouseUp();
        EXPECT_EQ(picker->getSelectedScheme().id, c.scheme) << c.at.x << ", " << c.at.y;
    }
    step(0.6f);
    picker->drawSelectionRing();

    // The chosen scheme goes with the new fleet.
    createByButton(creator, "ECHO5", "5");
    game::PlayerProfile echo("ECHO5", game::ColorScheme{});
    EXPECT_EQ(echo.colorSchemeId, 0);
}

}  // namespace
