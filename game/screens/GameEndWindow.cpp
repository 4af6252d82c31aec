/*
 * Presents the campaign's figures in a panel, lets them count up, and on the way out saves the
 * galaxy and returns to the menu. init builds the frame with its rows still unfilled, and
 * showResult, which needs a finished init, gives them their contents. From then on updateWindow
 * moves the rows' clocks, and widgetEvent ends the visit. The statRows table and the rows are tied
 * by index: entry i titles and feeds the row that init placed as number i.
 */
#include "game/screens/GameEndWindow.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"
#include "game/galaxy/GalaxyData.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/MainMenuManagerLoader.h"
#include "game/screens/StatsNode.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float panelWidth = 700.0f;
constexpr float panelHeight = 450.0f;
constexpr float panelNotch = 100.0f;
constexpr float gradientRadius = 350.0f;
constexpr float lineSpacing = 70.0f;
// Changing this also calls for a new divisor in init, where the panel's width is split into
// columns + 1 = 5 parts.
constexpr int columns = 4;
constexpr float leaveFadeSeconds = 1.0f;

// Pairs a title with its place in the profile's statistics array, so the order on screen does not
// depend on the order of the statistics.
struct StatRow {
    const char* title;
    ProfileStatistic statistic;
};

// Row by row; the profile's lost systems and fuel collected are not shown.
constexpr StatRow statRows[GameEndWindow::rowCount] = {
    {"killed queens", StatQueensKilled},
    {"enemies killed", StatEnemiesKilled},
    {"captured systems", StatSystemsCaptured},
    {"battles", StatBattles},
    {"resources collected", StatResourcesCollected},
    {"rank points", StatRankPointsTotal},
    {"research points", StatResearchPointsTotal},
    {"parts researched", StatPartsResearched},
    {"ships built", StatShipsBuilt},
    {"game time", StatGameTime},
};
// Has to match the position of "game time" in statRows. If the entry moves and this does not,
// another figure is shown as a time.
constexpr int gameTimeRow = 9;

}  // namespace

GameEndWindow* GameEndWindow::create() {
    auto* window = new GameEndWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

bool GameEndWindow::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    // Panels, labels, buttons and pictures: most frames show the picture
    // drawn before.
    setKeptWhileStill(true);
    // The base window's own title is blanked because outcomeLabel, above the panel, takes its
    // place.
    titleLabel->setLabelText("");
    if (backButton != nullptr) {
        backButton->setDisabled(true);
        backButton->setVisible(false);
    }
    NextWindowStyle::instance().gradientRadius = gradientRadius;
    panel = createPanelFrame(notchedPanelOutline(panelWidth, panelHeight, panelNotch),
                             cornerDecorLines(panelWidth, panelHeight), 10.0f);
    if (panel == nullptr) {
        return false;
    }
    addChild(panel);
    addBlurWindow(panel);
    panel->setAnchorPoint(Point(0.5f, 0.5f));
    panel->setPosition(Point(static_cast<float>(engine::designWidth) / 2.0f,
                             static_cast<float>(engine::designHeight) / 2.0f));

    // The layout below uses the size the finished panel reports, not the constants it was asked
    // for, so the contents follow the real frame.
    const engine::Size size = panel->getContentSize();
    const float pw = size.width;
    const float ph = size.height;
    // Anchored by its lower edge 10 units above the panel's top, so it stands outside the frame.
    // The text only holds the place until showResult sets it.
    outcomeLabel = createLabel("futurism_60p.fnt", "DEFEAT", Point(0.5f, 0.0f), Point(pw / 2.0f, ph + 10.0f), panel,
                               noZOrder, 1.0f);
    createLabel("futurism_24p.fnt", "stats", Point(0.5f, 1.0f), Point(pw / 2.0f, ph - 40.0f), panel, noZOrder, 1.0f)
        ->setColor(engine::RgbColor{255, 255, 0});
    for (int32_t i = 0; i < rowCount; ++i) {
        StatsNode* row = StatsNode::create();
        if (row == nullptr) {
            return false;
        }
        const int column = i % columns + 1;
        const int line = i / columns + 1;
        row->setAnchorPoint(Point(0.5f, 1.0f));
        row->setPosition(Point(static_cast<float>(column) * pw / 5.0f, ph - static_cast<float>(line) * lineSpacing));
        row->index = i;
        // The rows are kept twice: the list for the walk in updateWindow, the map for the lookup
        // by number in showResult. Both hold plain pointers, and it is the panel that has the rows
        // as children.
        statsNodes.push_back(row);
        statsNodeByIndex[i] = row;
        panel->addChild(row);
    }

    GuiMenu* menu = GuiMenu::create(this);
    GuiButton* mainMenu = GuiButton::create(mainMenuTag, GuiButton::KindStandard, InterfaceColors::cyan, 130, 35,
                                            InterfaceColors::panelFill);
    if (menu == nullptr || mainMenu == nullptr) {
        return false;
    }
    menu->setAnchorPoint(Point(0.0f, 0.0f));
    menu->setPosition(Point(0.0f, 0.0f));
    panel->addChild(menu);
    mainMenu->setLabel("main menu", "futurism_24p.fnt", 1.0f);
    // Comes after setLabel, since it is that text which has to fit; the 20 units keep it clear of
    // the button's edges.
    fitLabelToWidth(mainMenu->getLabel(), mainMenu->getContentSize().width - 20.0f);
    mainMenu->setAnchorPoint(Point(0.5f, 0.0f));
    mainMenu->setPosition(Point(pw / 2.0f, 40.0f));
    menu->addWidget(mainMenu);
    return true;
}

// The value is stored in outcome even when it is neither 0 nor 1 and the label stays as it was.
void GameEndWindow::showResult(int32_t result) {
    outcome = result;
    if (result == 0) {
        outcomeLabel->setLabelText("defeat");
        outcomeLabel->setColor(engine::RgbColor{255, 0, 0});
    } else if (result == 1) {
        outcomeLabel->setLabelText("victory");
        outcomeLabel->setColor(engine::RgbColor{0, 255, 0});
    }
    const PlayerProfile* profile = GameState::instance().profile;
    for (int32_t i = 0; i < rowCount; ++i) {
        // Relies on init having filled indices 0 to 9: operator[] on a map adds a null pointer for
        // a missing key, and the row is used straight away.
        StatsNode* row = statsNodeByIndex[i];
        const StatRow& stat = statRows[i];
        // Set before setStat, so the row already knows how to show the figure when it receives it.
        row->showAsTime = i == gameTimeRow;
        // Without a profile each row gets 0, and updateWindow then leaves its count alone.
        const float value = profile != nullptr ? profile->statistics[stat.statistic] : 0.0f;
        row->setStat(stat.title, value, countDelay, countSeconds);
    }
}

void GameEndWindow::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    // Returning here holds the clocks still while the window is hidden, so the delay is not used
    // up unseen. Counted from the moment it is shown, the figures start at 3 s and finish at 3 + 5
    // = 8 s.
    if (!isShown) {
        return;
    }
    for (StatsNode* row : statsNodes) {
        row->clock += dt;
        // A row with a target of 0 has nothing to count up to; its clock still runs, but its text
        // is not updated.
        if (row->targetValue > 0.0f) {
            row->updateCount();
        }
    }
}

// The empty override keeps the base window's key handling from running, for every key and not just
// Escape.
void GameEndWindow::onKeyUp(int) {}

void GameEndWindow::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (widgetTag != mainMenuTag || eventCode != GuiEventReleased || leaving) {
        return;
    }
    leaving = true;
    GameState& state = GameState::instance();
    // The debug setting is tested first and wins even when there is a galaxy to save. None of the
    // three branches stops the way back to the menu; saving comes before the scene change, while
    // the galaxy and profile are at hand in GameState.
    if (GameSettings::instance().debugSaveMode) {
        logMessage("IS IN DEBUG SAVE MODE SO GAME STATE NOT SAVED AFTER GAME COMPLETE");
    } else if (state.galaxy != nullptr && state.profile != nullptr) {
        state.galaxy->saveAll(*state.profile);
    } else {
        logMessage("NO GALAXY TO SAVE AFTER THE GAME");
    }
    engine::Director* director = engine::Director::instance();
    // The loop walks a copy because removeMouseLayer takes entries out of the director's own list,
    // which must not change while it is being walked.
    const std::vector<engine::Layer*> layers = director->getMouseLayers();
    for (engine::Layer* layer : layers) {
        director->removeMouseLayer(layer);
    }
    if (MainMenuManagerLoader* loader = MainMenuManagerLoader::create()) {
        director->replaceScene(engine::TransitionFade::create(leaveFadeSeconds, loader));
    }
}

}  // namespace game
