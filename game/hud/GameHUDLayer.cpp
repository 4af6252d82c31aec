// The battle HUD's building, its pause menu and quit confirmation, hiding and
// showing the panels, the replay of its widget events and the flagship arrow.
#include "game/hud/GameHUDLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleInputQueue.h"
#include "game/battle/BattleServices.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/HoverInfoNode.h"
#include "game/hud/UnitCommandPanel.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/MotherShip.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float pauseSlideSeconds = 0.75f;
constexpr float quitSlideSeconds = 0.75f;
// Both sizes repeat the corner coordinates written out in buildPauseWindow's outline, so they have
// to change together. The height also stands in for the real one when init places the quit dialog
// without a pause window.
constexpr float pauseWidth = 300.0f;
constexpr float pauseHeight = 400.0f;
constexpr float pauseButtonSpacing = 45.0f;
// The flagship arrow goes from transparent to opaque over this many units of extra distance,
// counted from half the screen width.
constexpr float arrowFadeSpan = 200.0f;
// A fraction of the screen height: at 1080 the arrow sits 0.375 * 1080 = 405 units from the
// centre.
constexpr float arrowReach = 0.375f;

// Tolerates null, so hideHud and showHud can run even when a label or the arrow was never made.
void setVisibleIf(engine::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

}  // namespace

GameHUDLayer::GameHUDLayer() = default;

GameHUDLayer::~GameHUDLayer() {
    // One reference is dropped on each of these nodes. A null entry is a node that was never
    // created.
    for (engine::Node* node : {static_cast<engine::Node*>(orbitNode), static_cast<engine::Node*>(firingArcFillNode),
                               static_cast<engine::Node*>(selectionDrawNode),
                               static_cast<engine::Node*>(rangeDrawNode)}) {
        if (node != nullptr) {
            node->release();
        }
    }
    // The shared pointer is cleared only while it still names this HUD's cursor. If another cursor
    // has been registered since, that one stays in place.
    if (GameState::instance().mouseCursor == cursor) {
        GameState::instance().mouseCursor = nullptr;
    }
}

// Construction and init are separate steps because init can fail. A failed HUD is deleted on the
// spot and null is returned. A good one comes back autoreleased, so the caller has to attach or
// retain it to keep it alive.
GameHUDLayer* GameHUDLayer::create() {
    auto* hud = new GameHUDLayer();
    if (hud->init()) {
        return engine::autoreleased(hud);
    }
    delete hud;
    return nullptr;
}

engine::Size GameHUDLayer::designSize() const {
    if (engine::Director* director = engine::Director::current()) {
        return director->getWinSize();
    }
    return engine::Size(1920.0f, 1080.0f);
}

// Fails only when one of the base layers fails. A cursor, hover box, pause window, quit dialog or
// selection picture that cannot be made is logged and left null, which is why the other methods
// test these members before use.
bool GameHUDLayer::init() {
    if (!engine::Layer::init() || !TexturedLayer::init()) {
        return false;
    }
    registerMouseLayer();
    pauseMenuOpen = false;
    const engine::Size size = designSize();
    const float w = size.width;
    const float h = size.height;

    cursor = MouseCursor::create();
    if (cursor != nullptr) {
        cursor->setAnchorPoint(Point(0.0f, 0.0f));
        // The high order keeps the cursor above the selection box, which is at 1, and above the
        // children added without an order.
        addChildWithZ(cursor, 1000);
        GameState::instance().mouseCursor = cursor;
    } else {
        logMessage("BATTLE CURSOR COULD NOT BE MADE");
    }

    hoverInfo = HoverInfoNode::create();
    if (hoverInfo != nullptr) {
        hoverInfo->setPosition(Point(w / 2.0f, h / 2.0f));
        addChild(hoverInfo);
    } else {
        logMessage("HOVER INFO COULD NOT BE MADE");
    }

    enemyCountLabel =
        createLabel("whiteGlowSmall.fnt", "enemy_count", Point(0.0f, 1.0f), Point(10.0f, h / 2.0f), this, noZOrder, 0.4f);
    enemyCountLabel->setVisible(GameSettings::instance().enemyCount);

    pausedLabel_ = createLabel("whiteGlowSmall.fnt", "paused", Point(0.5f, 1.0f), Point(w / 2.0f, h - 110.0f), this,
                               noZOrder, 1.0f);
    pressEnterLabel_ = createLabel("futurism_16p.fnt", "press enter", Point(0.5f, 1.0f),
                                   Point(w / 2.0f, h - 135.0f), this, noZOrder, 1.0f);
    // Opacity and visibility are two separate switches on this pair. hideHud and showHud touch
    // only visibility, so the labels stay unseen until something raises their opacity as well.
    pausedLabel_->setOpacity(0);
    pressEnterLabel_->setOpacity(0);

    buildPauseWindow();

    quitConfirmDialog = ConfirmDialog::create(this, "Are you sure?");
    if (quitConfirmDialog != nullptr) {
        const float pauseWindowHeight = pauseWindow != nullptr ? pauseWindow->getContentSize().height : pauseHeight;
        // The dialog hangs by its top edge, 5 units under the centred pause window. With a screen
        // height of 1080 and a window height of 400 that is 540 - 200 - 5 = 335. The hidden place
        // puts the top edge at -500, so the whole dialog is below the screen.
        quitShownPosition = Point(w / 2.0f, h / 2.0f - pauseWindowHeight / 2.0f - 5.0f);
        quitHiddenPosition = Point(w / 2.0f, -500.0f);
        quitConfirmDialog->setAnchorPoint(Point(0.5f, 1.0f));
        quitConfirmDialog->setPosition(quitHiddenPosition);
        addChild(quitConfirmDialog);
        addBlurWindow(quitConfirmDialog);
        panels.push_back(quitConfirmDialog);
    } else {
        logMessage("QUIT CONFIRMATION COULD NOT BE MADE");
    }

    frameDrawNode = engine::DrawNode::create();
    frameDrawNode->setAnchorPoint(Point(0.0f, 0.0f));
    frameDrawNode->setPosition(Point(0.0f, 0.0f));
    frameDrawNode->installAntialiasProgram();
    addChild(frameDrawNode);

    selectionBox = engine::Sprite::createFromFile("unit_selection_bg.png");
    if (selectionBox != nullptr) {
        selectionBox->setAnchorPoint(Point(0.5f, 0.5f));
        selectionBox->setVisible(false);
        addChildWithZ(selectionBox, 1);
    } else {
        logMessage("SELECTION BOX PICTURE COULD NOT BE LOADED");
    }

    outsideDefenseLabel = createLabel("futurism_19p.fnt", "outside defense area", Point(0.5f, 1.0f),
                                      Point(w / 2.0f, h - 160.0f), this, noZOrder, 1.0f);
    clockLabel = createLabel("whiteGlowSmall.fnt", "00:00", Point(0.0f, 1.0f), Point(w / 2.0f, h - 180.0f), this,
                             noZOrder, 1.0f);
    // The label has to exist before its width can be measured, so it is centred in a second step.
    // Because it is anchored on the left, a later text of another width keeps the same starting
    // edge and grows to the right.
    clockLabel->setPosition(Point(w / 2.0f - clockLabel->getContentSize().width / 2.0f, h - 180.0f));
    // Both switches are off here, so showing either label takes setVisible(true) and an opacity
    // above 0.
    for (engine::LabelBMFont* label : {outsideDefenseLabel, clockLabel}) {
        label->setOpacity(0);
        label->setVisible(false);
    }

    buildPromptLabels();
    return true;
}

void GameHUDLayer::buildPauseWindow() {
    const engine::Size size = designSize();
    const float c = 28.0f;
    // The outline is a 300 by 400 rectangle whose two sides step inward by 4 units between heights
    // 150 and 250.
    std::vector<Point> outline = {{0, 0},     {0, 150},   {4, 150},   {4, 250},   {0, 250},   {0, 400},
                                  {300, 400}, {300, 250}, {296, 250}, {296, 150}, {300, 150}, {300, 0}};
    setNextWindowDecor({{{pauseWidth, c}, {pauseWidth - c, 0.0f}, 0},
                        {{c, 0.0f}, {0.0f, c}, 0},
                        {{pauseWidth - c, pauseHeight}, {pauseWidth, pauseHeight - c}, 0},
                        {{0.0f, pauseHeight - c}, {c, pauseHeight}, 0}},
                       InterfaceColors::cyan);
    // The style is held in a shared object and is not passed to create, so the settings must be in
    // place before GuiWindow::create runs.
    NextWindowStyle& style = NextWindowStyle::instance();
    style.lineWidth = 5.0f;
    style.decorPoints = {{15, 15}, {15, 385}, {285, 385}, {285, 15}};
    style.gradientPosition = Point(0.0f, 1.0f);
    style.gradientRadius = 350.0f;
    pauseWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 10.0f, InterfaceColors::cyan,
                                    InterfaceColors::panelFill, "");
    if (pauseWindow == nullptr) {
        logMessage("PAUSE MENU COULD NOT BE MADE");
        return;
    }
    const engine::Size windowSize = pauseWindow->getContentSize();
    // The window is anchored at its centre, so 0.55 of its height above the screen leaves a small
    // gap. With a screen of 1080 and a window of 400 the centre is at 1300 and the lower edge at
    // 1100, 20 units out of sight. The x value is half the window's width, so the slide to the
    // shown position also moves sideways.
    pauseHiddenPosition_ = Point(std::trunc(windowSize.width / 2.0f), size.height + 0.55f * windowSize.height);
    pauseShownPosition_ = Point(size.width / 2.0f, size.height / 2.0f);
    pauseWindow->setAnchorPoint(Point(0.5f, 0.5f));
    pauseWindow->setTag(GuiWindowFrameTag);
    pauseWindow->setPosition(pauseHiddenPosition_);
    addChild(pauseWindow);
    addBlurWindow(pauseWindow);
    // A panel: a click on its buttons must not reach the battle under it
    // (it would clear the selection).
    panels.push_back(pauseWindow);

    // The window is already attached and registered by now, so a menu that cannot be made leaves
    // an empty frame that still slides in and out.
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return;
    }
    pauseWindow->addChild(menu);
    struct Entry {
        int tag;
        const char* label;
    };
    // Top to bottom on the window; added to the menu in tag order.
    const Entry order[] = {{TagOptions, "options"},
                           {TagTutorial, "tutorial"},
                           {TagRestart, "restart"},
                           {TagMainMenu, "main menu"},
                           {TagQuit, "quit"}};
    // Has to equal the number of entries, because it centres the column. For a 400-high window the
    // first button is at 200 + 112.5 - 30 = 282.5, and each row is 45 lower, which puts the fifth
    // at 102.5.
    const float n = 5.0f;
    const Point first(windowSize.width / 2.0f, windowSize.height / 2.0f + n * pauseButtonSpacing / 2.0f - 30.0f);
    std::array<GuiButton*, 5> byRow{};
    for (std::size_t i = 0; i < byRow.size(); ++i) {
        GuiButton* button = GuiButton::create(order[i].tag, GuiButton::KindStandard, InterfaceColors::cyan, 150, 35,
                                              InterfaceColors::panelFill);
        if (button == nullptr) {
            logMessage("PAUSE MENU BUTTON COULD NOT BE MADE: %s", order[i].label);
            // The row's slot stays null and its place on the window stays empty. The other buttons
            // do not move, since their height comes from the row index.
            continue;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(Point(first.x, first.y - static_cast<float>(i) * pauseButtonSpacing));
        button->setLabel(order[i].label, "futurism_24p.fnt", 1.0f);
        if (order[i].tag == TagQuit) {
            button->tooltip = "quit to DESKTOP";
        }
        byRow[i] = button;
    }
    // These rows are quit, main menu, restart, options and tutorial, in that order. Changing the
    // order array means changing these indices too.
    for (std::size_t row : {4u, 3u, 2u, 0u, 1u}) {
        if (byRow[row] != nullptr) {
            menu->addWidget(byRow[row]);
        }
    }
}

void GameHUDLayer::buildPromptLabels() {
    const engine::Size size = designSize();
    positionFleetLabel = createLabel("futurism_24p.fnt", "POSITION YOUR FLEET", Point(0.5f, 0.5f),
                                     Point(size.width / 2.0f, size.height - 110.0f), this, noZOrder, 1.0f);
    positionFleetLabel->setColor(engine::RgbColor{0, 255, 0});
    readyHintLabel = createLabel("futurism_19p.fnt", "press ENTER when ready", Point(0.5f, 0.5f),
                                 Point(size.width / 2.0f, size.height - 130.0f), this, noZOrder, 1.0f);
    centerViewHintLabel = createLabel("futurism_19p.fnt", "center view by pressing 'c' key", Point(0.5f, 0.5f),
                                      Point(size.width / 2.0f, 100.0f), this, noZOrder, 1.0f);
    const PlayerProfile* profile = GameState::instance().profile;
    // With exactly one battle on record the prompts also start transparent, so making them visible
    // is not enough and their opacity has to be raised as well. With any other count, or with no
    // profile, they keep the opacity they were created with.
    if (profile != nullptr && profile->statistics[StatBattles] == 1.0f) {
        for (engine::LabelBMFont* label : {positionFleetLabel, readyHintLabel, centerViewHintLabel}) {
            label->setOpacity(0);
        }
    }
    // Shown when fleet positioning begins.
    for (engine::LabelBMFont* label : {positionFleetLabel, readyHintLabel, centerViewHintLabel}) {
        label->setVisible(false);
    }
}

void GameHUDLayer::visit() {
    TexturedLayer::visit();
    // Clearing comes after the drawing, so a shape put into this node lasts for one picture and
    // must be added again for the next. Clearing before the visit would wipe the shapes before
    // they were seen.
    if (frameDrawNode != nullptr) {
        frameDrawNode->clearShapes();
    }
}

void GameHUDLayer::setBattleLayer(GameLayer* layer) {
    // A plain pointer that the HUD does not own or release. While it is null, the pause, input and
    // coordinate methods do nothing or fall back to a neutral answer.
    battleLayer = layer;
}

void GameHUDLayer::setOverlayCanvas(engine::RenderTexture* canvas) {
    // Returning on the same canvas keeps clipInPlace from being applied to it twice.
    if (canvas == overlayCanvas) {
        return;
    }
    overlayCanvas = canvas;
    overlayClip = clipInPlace(canvas);
}

void GameHUDLayer::createPanels() {
    // A notification panel that already exists marks the panels as built, so a repeated call
    // changes nothing. The order of the steps below matters, because panels and forwardTargets are
    // filled in creation order and replayed events reach the targets in that order.
    if (notificationPanel != nullptr) {
        return;
    }
    const engine::Size size = designSize();
    createRetreatPanel();
    notificationPanel = GameNotificationSystemPanel::create();
    if (notificationPanel != nullptr) {
        notificationPanel->setAnchorPoint(Point(0.0f, 1.0f));
        notificationPanel->setPosition(Point(20.0f, size.height - 170.0f));
        addChild(notificationPanel);
    } else {
        logMessage("NOTIFICATION PANEL COULD NOT BE MADE");
    }
    createPanelsBeforeUnitCommands();
    unitCommandPanel = UnitCommandPanel::create(this);
    if (unitCommandPanel != nullptr) {
        unitCommandSlide.setPositions(Point(284.0f, 15.0f), Point(284.0f, -80.0f));
        unitCommandPanel->setAnchorPoint(Point(0.0f, 0.0f));
        // The panel starts at its hidden place, in line with hudShown being false at first, so the
        // first showHud has something to slide in.
        unitCommandPanel->setPosition(unitCommandSlide.hiddenPosition());
        addChild(unitCommandPanel);
        panels.push_back(unitCommandPanel);
        forwardTargets.push_back(unitCommandPanel);
    } else {
        logMessage("UNIT COMMAND PANEL COULD NOT BE MADE");
    }
    createPanelsAfterUnitCommands();
    const BattleHudPanelMakers& makers = battleHudPanelMakers();
    tutorialPanel = addMadePanel(makers.createTutorialPanel, "BATTLE TUTORIAL PANEL COULD NOT BE MADE");
    optionsPanel = addMadePanel(makers.createOptionsPanel, "OPTIONS PANEL COULD NOT BE MADE");
    updateFlagshipArrow();
}

engine::Node* GameHUDLayer::addMadePanel(const std::function<engine::Node*(GameHUDLayer& hud)>& maker,
                                         const char* failure) {
    // An empty maker means the panel is simply not offered and is not logged here. The failure
    // text is for a maker that ran and returned null. The panel is not added as a child here,
    // because the maker has done that.
    if (!maker) {
        return nullptr;
    }
    engine::Node* panel = maker(*this);
    if (panel == nullptr) {
        logMessage("%s", failure);
        return nullptr;
    }
    panels.push_back(panel);
    addBlurWindow(panel);
    return panel;
}

void GameHUDLayer::openBattleTutorial(bool withStartButton) {
    const BattleHudPanelMakers& makers = battleHudPanelMakers();
    if (tutorialPanel == nullptr || !makers.openTutorialPanel) {
        logMessage("NO BATTLE TUTORIAL PANEL TO OPEN");
        return;
    }
    makers.openTutorialPanel(tutorialPanel, withStartButton);
}

// --- pause and resume --------------------------------------------------------

bool GameHUDLayer::battleDecidedByTimer() const {
    // Either time above 0 means the outcome is settled. Without a battle layer the answer is
    // false.
    return battleLayer != nullptr && (battleLayer->victoryTime > 0.0f || battleLayer->defeatTime > 0.0f);
}

bool GameHUDLayer::battleStarted() const {
    return battleLayer != nullptr && battleLayer->battleStartTime > 0.0f;
}

void GameHUDLayer::pauseBattle() {
    if (battleLayer != nullptr) {
        battleLayer->pauseBattle();
    }
}

void GameHUDLayer::resumeBattle() {
    if (battleLayer != nullptr) {
        battleLayer->resumeBattle();
    }
}

void GameHUDLayer::showOptionsPanel(bool shown) {
    const BattleHudPanelMakers& makers = battleHudPanelMakers();
    if (optionsPanel == nullptr || !makers.showOptionsPanel) {
        // Only a request to show is logged. openPauseMenu asks for a hide each time it runs, which
        // would otherwise fill the log when there is no options panel.
        if (shown) {
            logMessage("NO OPTIONS PANEL TO SHOW");
        }
        return;
    }
    makers.showOptionsPanel(optionsPanel, shown);
}

// With keepRunning true the battle's pause state and the HUD are left exactly as they are. The
// options panel's back button relies on this: closePauseMenu(true) left the battle paused and the
// panels hidden, and the menu returns on top of that same state.
void GameHUDLayer::openPauseMenu(bool keepRunning) {
    const BattleHudPanelMakers& makers = battleHudPanelMakers();
    if (tutorialPanel != nullptr && makers.closeTutorialPanel) {
        makers.closeTutorialPanel(tutorialPanel);
    }
    showOptionsPanel(false);
    logMessage("PAUSE MENU OPENED");
    pauseMenuOpen = true;
    if (pauseWindow != nullptr) {
        // A slide still under way is stopped first, otherwise two actions would pull the window to
        // different places. The new slide starts from wherever the window is at that moment.
        pauseWindow->cancelActions();
        pauseWindow->startAction(MoveToNonLinear::create(pauseSlideSeconds, pauseShownPosition_));
    }
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::WindowSlideIn, AudioChannel::Hud);
    }
    if (keepRunning) {
        return;
    }
    // Once victory or defeat is settled the battle is not paused from here, though the HUD is
    // still hidden.
    if (!battleDecidedByTimer()) {
        pauseBattle();
    }
    hideHud();
}

void GameHUDLayer::closePauseMenu(bool keepPaused) {
    logMessage("PAUSE MENU CLOSED");
    pauseMenuOpen = false;
    if (pauseWindow != nullptr) {
        pauseWindow->cancelActions();
        pauseWindow->startAction(MoveToNonLinear::create(pauseSlideSeconds, pauseHiddenPosition_));
    }
    // Undoes what openPauseMenu(false) did. The options path passes true, so the battle stays
    // paused and the HUD hidden behind the options panel.
    if (!keepPaused) {
        resumeBattle();
        showHud();
    }
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::WindowSlideOut, AudioChannel::Hud);
    }
    // The quit dialog is placed relative to the pause window, so it leaves together with it, even
    // when the question was never answered.
    hideQuitConfirmation();
}

void GameHUDLayer::showQuitConfirmation() {
    logMessage("QUIT QUESTION SHOWN");
    if (quitConfirmDialog != nullptr) {
        quitConfirmDialog->cancelActions();
        quitConfirmDialog->startAction(MoveToNonLinear::create(quitSlideSeconds, quitShownPosition));
    }
}

void GameHUDLayer::hideQuitConfirmation() {
    if (quitConfirmDialog != nullptr) {
        quitConfirmDialog->cancelActions();
        quitConfirmDialog->startAction(MoveToNonLinear::create(quitSlideSeconds, quitHiddenPosition));
    }
}

void GameHUDLayer::setWorldInputBlocked(bool blocked) {
    if (battleLayer == nullptr) {
        return;
    }
    battleLayer->inputDisabled = blocked;
    // Buttons already down are let go when the block begins, so a press made before it does not go
    // on acting while input is off. Lifting the block needs no such step.
    if (blocked) {
        battleLayer->releaseHeldMouseButtons();
    }
}

// --- hide and show -----------------------------------------------------------

void GameHUDLayer::slidePanels(bool shown) {
    // Each panel is optional, and one that was not made is skipped, so this also works before
    // createPanels has run.
    slideFlagshipPanels(shown);
    if (unitCommandPanel != nullptr) {
        if (shown) {
            unitCommandSlide.show(unitCommandPanel, 0.75f, false);
        } else {
            unitCommandSlide.hide(unitCommandPanel, 0.75f, false);
        }
    }
    if (warpControlsPanel != nullptr) {
        if (shown) {
            warpControlsSlide.show(warpControlsPanel, 1.0f, false);
        } else {
            warpControlsSlide.hide(warpControlsPanel, 1.0f, false);
        }
    }
}

void GameHUDLayer::hideHud() {
    logMessage("HIDING GAME HUD: %f", static_cast<double>(gameTime));
    // hudShown starts as false, so a hide before the first showHud does nothing but log. The guard
    // also keeps a second hide from restarting the slides.
    if (!hudShown) {
        return;
    }
    slidePanels(false);
    // Back to its initial value of -1, which no real time on the HUD's clock would give.
    shipStatePanelShownAt = -1.0f;
    setVisibleIf(pausedLabel_, false);
    setVisibleIf(pressEnterLabel_, false);
    setVisibleIf(flagshipArrow, false);
    // The selection is dropped for good: showHud brings the panels back but does not select the
    // ships again.
    if (!selectedShips.empty()) {
        clearSelection();
    }
    hudShown = false;
}

void GameHUDLayer::showHud() {
    logMessage("SHOW GAME HUD: %f", static_cast<double>(gameTime));
    if (hudShown) {
        return;
    }
    slidePanels(true);
    // Only the visible flag is restored. How strongly the labels and the arrow show still depends
    // on their opacity, which updateFlagshipArrow sets for the arrow.
    setVisibleIf(pausedLabel_, true);
    setVisibleIf(pressEnterLabel_, true);
    setVisibleIf(flagshipArrow, true);
    hudShown = true;
}

// --- widget events -----------------------------------------------------------

void GameHUDLayer::widgetEvent(int tag, int code, engine::Node* sender) {
    // Nothing is acted on here. The event goes into the battle's queue with this HUD as the
    // receiver and comes back through deferredWidgetEvent. Without a battle layer or a queue it is
    // dropped.
    if (battleLayer != nullptr && battleLayer->inputQueue != nullptr) {
        battleLayer->inputQueue->deferWidgetEvent(sender, tag, code, this);
    }
}

void GameHUDLayer::deferredWidgetEvent(engine::Node* sender, int tag, int code) {
    constexpr int released = 1003;
    // Showing the question does not end the handling: the quit tag matches no case in the switch
    // below and still goes on to the forward targets.
    if (tag == TagQuit && code == released) {
        showQuitConfirmation();
    }
    bool forwardOnly = false;
    // The yes and no tags count as answers to the quit question only while the pause menu is open.
    // Yes returns at once, so the forward targets never see it. No skips the HUD's own switch but
    // is still forwarded.
    if (pauseMenuOpen) {
        if (tag == ConfirmDialog::yesTag && code == released) {
            if (battleLayer != nullptr) {
                battleLayer->quitToDesktop();
            }
            return;
        }
        if (tag == ConfirmDialog::noTag && code == released) {
            logMessage("QUIT QUESTION ANSWERED NO");
            hideQuitConfirmation();
            forwardOnly = true;
        }
    }
    if (!forwardOnly && code == released) {
        // The cast gives null when there is no flagship or when it is not a MotherShip, and the
        // two core commands are then ignored.
        auto* flagship = dynamic_cast<MotherShip*>(getMotherShip());
        switch (tag) {
        case TagShieldCommand:
        case TagWeaponsCommand:
            if (flagship != nullptr) {
                flagship->executeCoreCommand(tag == TagShieldCommand ? MotherShip::commandShield
                                                                     : MotherShip::commandWeapons);
            }
            break;
        case TagMainMenu:
            if (battleLayer != nullptr) {
                // Only a request is recorded, here and for the restart, so the battle is not taken
                // down in the middle of handling an event.
                battleLayer->quitToMenuRequested = true;
            }
            break;
        case TagRestart:
            if (battleLayer != nullptr) {
                battleLayer->restartRequested = true;
            }
            break;
        case TagTutorial:
            // The battle resumes and the HUD returns before the tutorial opens, whereas the
            // options case below keeps the battle paused.
            closePauseMenu(false);
            openBattleTutorial(false);
            break;
        case TagOptions:
            closePauseMenu(true);
            showOptionsPanel(true);
            break;
        case TagOptionsBack:
            openPauseMenu(true);
            showOptionsPanel(false);
            break;
        case TagMissionToggle:
            toggleMissionPanel();
            break;
        default:
            break;
        }
    }
    // This stands outside the switch because the switch runs only for the release code, 1003. A
    // GuiSwitch as sender supplies the new state itself. With any other sender, or none, the
    // current state is flipped, so true becomes false.
    if (tag == TagFogOfWar && code == 1001) {
        const auto* fogSwitch = dynamic_cast<const GuiSwitch*>(sender);
        setFogOfWarEnabled(fogSwitch != nullptr ? fogSwitch->isOn() : !fogOfWarEnabled);
    }
    // The targets come last, after the HUD has acted. They must not add to or remove from
    // forwardTargets while handling the event, since that would invalidate this loop.
    for (engine::Node* target : forwardTargets) {
        target->deferredWidgetEvent(sender, tag, code);
    }
}

// --- flagship arrow and the seams the battle reads ----------------------------

void GameHUDLayer::updateFlagshipArrow() {
    const engine::Size size = designSize();
    const Point centre(size.width / 2.0f, size.height / 2.0f);
    // The arrow is made on the first successful call and reused after that. It starts transparent,
    // and the code below decides on each call how much of it shows.
    if (flagshipArrow == nullptr) {
        flagshipArrow = engine::Sprite::createFromFile("menu_back_arrow_active.png");
        if (flagshipArrow == nullptr) {
            logMessage("FLAGSHIP ARROW PICTURE COULD NOT BE LOADED");
            return;
        }
        flagshipArrow->setAnchorPoint(Point(0.5f, 0.5f));
        flagshipArrow->setPosition(centre);
        flagshipArrow->setVisible(true);
        flagshipArrow->setScale(0.25f);
        flagshipArrow->setOpacity(0);
        addChild(flagshipArrow);
    }
    GameObject* flagship = getMotherShip();
    if (flagship == nullptr || battleLayer == nullptr) {
        // Opacity is used to hide the arrow because the visible flag belongs to hideHud and
        // showHud.
        flagshipArrow->setOpacity(0);
        return;
    }
    const Point s = toScreen(flagship->getPosition());
    const Point offset = s - centre;
    const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // On a 1920-wide screen the arrow is transparent up to a distance of 960 from the centre, half
    // faded at 1060 with an opacity of 127, and fully opaque from 1160 on. The clamp keeps the
    // value inside the byte it is converted to.
    const float fade = std::clamp((d - size.width / 2.0f) / arrowFadeSpan, 0.0f, 1.0f);
    flagshipArrow->setOpacity(static_cast<uint8_t>(255.0f * fade));
    // The unit direction from the centre to the flagship. At distance 0 it stays a zero vector,
    // which avoids dividing by zero, and the arrow is transparent there anyway.
    const Point u = d > 0.0f ? offset * (1.0f / d) : Point();
    flagshipArrow->setPosition(
        Point(centre.x + u.x * arrowReach * size.height, centre.y + u.y * arrowReach * size.height));
    // 540 is one and a half turns. Since atan2 gives at most 180 degrees either way, the result
    // stays between 360 and 720. A flagship straight to the right gives 540, the same as 180, and
    // one straight up gives 450, the same as 90.
    flagshipArrow->setRotation(540.0f - std::atan2(u.y, u.x) * 180.0f / 3.14159265f);
}

// The inverse of the conversion in mouseWorldPoint. Without a battle layer both return their point
// unchanged, so the two spaces then count as one.
Point GameHUDLayer::toScreen(const Point& world) const {
    if (battleLayer == nullptr) {
        return world;
    }
    return engine::pointApplyAffineTransform(world, battleLayer->localToWorldTransform());
}

Point GameHUDLayer::mouseWorldPoint() const {
    if (battleLayer == nullptr) {
        return mousePosition;
    }
    return engine::pointApplyAffineTransform(mousePosition, battleLayer->worldToLocalTransform());
}

void GameHUDLayer::showBattleMessage(const std::string& text, float seconds) {
    if (notificationPanel != nullptr) {
        notificationPanel->showNotification(text, seconds);
    }
}

bool GameHUDLayer::isRetreatCountdownRunning() const {
    return warpControlsPanel != nullptr && warpControlsPanel->isCountdownRunning();
}

bool GameHUDLayer::selectedShipsCentre(Point& centre) const {
    // An empty selection returns false and leaves centre untouched, which also avoids dividing by
    // zero. Otherwise the result is the plain average: ships at (0, 0) and (100, 50) give (50,
    // 25).
    if (selectedShips.empty()) {
        return false;
    }
    Point sum;
    for (const SpaceShip* ship : selectedShips) {
        sum = sum + ship->getPosition();
    }
    centre = sum * (1.0f / static_cast<float>(selectedShips.size()));
    return true;
}

bool GameHUDLayer::isKeyHeld(int gameKeyCode) const {
    if (battleLayer == nullptr) {
        return false;
    }
    // A key counts as held only while its stored press time is above 0, so an entry of 0 or less
    // reads as released, just like a missing one. Using find keeps the question from adding an
    // entry.
    auto held = battleLayer->keyPressTimes.find(gameKeyCode);
    return held != battleLayer->keyPressTimes.end() && held->second > 0.0f;
}

GameObject* GameHUDLayer::hoveredPart(float& highlight) const {
    // The highlight is filled in even when no part is hovered, so callers have to test the
    // returned pointer and not this value.
    highlight = zoomLevel;
    return hoveredShipPart;
}

engine::Node* GameHUDLayer::pausedLabel() const {
    return pausedLabel_;
}

engine::Node* GameHUDLayer::pressEnterLabel() const {
    return pressEnterLabel_;
}

engine::Node* GameHUDLayer::startPrompt() const {
    // The battle's start prompt is the flagship arrow itself, so what is done to the returned node
    // also affects the arrow. It is null until updateFlagshipArrow has made it.
    return flagshipArrow;
}

engine::Node* GameHUDLayer::fleetPositioningNode(int index) const {
    // Indices 0 to 2 are the three labels from buildPromptLabels, top to bottom on the screen. Any
    // other index gives null.
    switch (index) {
    case 0:
        return positionFleetLabel;
    case 1:
        return readyHintLabel;
    case 2:
        return centerViewHintLabel;
    default:
        return nullptr;
    }
}

BattleHudPanelMakers& battleHudPanelMakers() {
    // Built on first use, so makers can register at any point in the start-up order. The tutorial
    // and options makers must be set before createPanels runs, because that is the only place that
    // calls them; the open, close and show entries are looked up at each use.
    static BattleHudPanelMakers makers;
    return makers;
}

void registerBattleHud() {
    BattleServices& services = battleServices();
    // Must be registered before the battle asks for its HUD. The result is null when init fails.
    services.createHud = []() -> BattleHud* { return GameHUDLayer::create(); };
    services.openBattleTutorial = [](GameLayer& layer) {
        // layer.hud may be null or another kind of HUD, and the request is then dropped. The true
        // asks for the tutorial with its start button, unlike the pause menu's entry, which passes
        // false.
        if (auto* hud = dynamic_cast<GameHUDLayer*>(layer.hud)) {
            hud->openBattleTutorial(true);
        }
    };
}

}  // namespace game
