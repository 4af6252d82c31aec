// The waves window: construction, the window's own buttons, keys, the deploy,
// the in-game menu, the per-frame update and the return from a battle. The
// queens window is in WavesQueensWindow.cpp, the star-system window and the
// sliding of the side panels in WavesSystemWindow.cpp.
#include "game/screens/WavesFleetAndBattleView.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/TransitionFade.h"
#include "game/designer/DesignerTeaching.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipDesignTipsPanel.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/galaxy_panels/ResourcePanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSlider.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuManagerLoader.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/menus/TutorialPanel.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

// The window that was initialised last. init sets it before the sub-windows are built, and the
// destructor clears it only if it still points to the dying window, so destroying an old window
// cannot wipe the pointer to a newer one.
WavesFleetAndBattleView* currentWavesView = nullptr;
// Static, so the mode outlives a single window: init reads it and puts the label up again in a
// newly built window, which then starts another battle by itself from updateWindow.
bool WavesFleetAndBattleView::leakMode = false;

namespace {

constexpr float gameMenuSide = 250.0f;
constexpr float slideSeconds = 0.75f;
constexpr float infoSeconds = 2.0f;
constexpr int deployMissionType = 4;
constexpr int wavesOptionsHost = 1;
constexpr engine::RgbColor green{0, 255, 0};
constexpr engine::RgbColor deployFrameColour{255, 193, 23};

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

PlayerProfile* player() { return GameState::instance().profile; }

}  // namespace

// System numbers count from 1 here, while the profile stores an index from 0; showWindow converts
// between them. The queen count starts at 1, the lowest value the count-down button allows.
WavesFleetAndBattleView::WavesFleetAndBattleView() {
    selectedSystemNumber = 1;
    queenCount = 1;
    difficultyMax = 10.0f;
}

// This window holds its own references to the two glow objects and has to give them back here.
// Both may still be null when init stopped early, hence the checks.
WavesFleetAndBattleView::~WavesFleetAndBattleView() {
    if (glowPassH != nullptr) {
        glowPassH->release();
    }
    if (glowDrawNode != nullptr) {
        glowDrawNode->release();
    }
    queenRows.clear();
    // Panels and windows that keep this window's address read it no more.
    if (currentWavesView == this) {
        currentWavesView = nullptr;
    }
}

WavesFleetAndBattleView* WavesFleetAndBattleView::create() {
    auto* window = new WavesFleetAndBattleView();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool WavesFleetAndBattleView::init() {
    if (!MainMenuWindow::init()) {
        return false;
    }
    // Everything on it is told by its pictures' keys: while nothing moves
    // its picture stands.
    setKeptWhileStill(true);
    // The blur reads the menu's backdrop alone.
    blurWaitsForBackdrop = true;
    const float w = designW();
    // The button menu is the one part whose failure makes init fail, because the icon buttons made
    // here and in buildTeachingPanels are added to it without a null check. The other panels may
    // be missing, and the code that uses them checks for that.
    viewMenu = GuiMenu::create(this);
    if (viewMenu == nullptr) {
        return false;
    }
    viewMenu->setAnchorPoint(Point(0.0f, 0.0f));
    viewMenu->setPosition(Point(0.0f, 0.0f));
    addChildWithZ(viewMenu, 10);

    designerButton = createIconButton(designerTag, 50, 50, "module_repair_symbol.png");
    if (designerButton != nullptr) {
        designerButton->tooltip = "ship designer";
        designerButton->setAnchorPoint(Point(0.0f, 0.0f));
        designerButton->setPosition(Point(10.0f, 10.0f));
        viewMenu->addWidget(designerButton);
    }

    fleetPanelShownPos = Point(w / 2.0f, 230.0f);
    fleetSubShownPos = fleetPanelShownPos;
    // The panel is anchored at its bottom edge, so at y -500 a panel up to 500 units high lies
    // wholly below the screen. The sub-panel positions start out equal to these.
    fleetPanelHiddenPos = Point(w / 2.0f, -500.0f);
    fleetSubHiddenPos = fleetPanelHiddenPos;
    fleetPanel = FleetManagerPanel::create();
    if (fleetPanel != nullptr) {
        fleetPanel->setAnchorPoint(Point(0.5f, 0.0f));
        fleetPanel->setPosition(fleetPanelShownPos);
        // The fleet panel reaches its surroundings through these callbacks instead of knowing this
        // window's type. They capture this, so they must not be called after the window has been
        // destroyed.
        FleetPanelHost& host = fleetPanel->host;
        host.window = [this]() -> engine::Node* { return this; };
        host.addPanelArea = [this](engine::Node* frame) { addBlurWindow(frame); };
        host.removePanelArea = [this](engine::Node* frame) { removeBlurWindow(frame); };
        host.mousePosition = [this] { return getMousePosition(); };
        // Battles here are started by the deploy button and no turn runs in this window, so the
        // answer is fixed at false.
        host.turnRunning = [] { return false; };
        host.slotWindowPosition = [this] { return fleetSubShownPos; };
        host.showMessage = [this](const std::string& text, float seconds) {
            showInfoMessage(text, seconds, infoSoundAutomatic);
        };
        // The ship collection panel need not exist yet. When the fleet panel hands one over, its
        // own hooks are filled in, so that it can move this window's panels aside and post
        // messages here.
        host.onShipManagerMade = [this](ShipCollectionPanel& manager) {
            manager.host.showWaveFleetPanels = [this](bool shown) {
                if (shown) {
                    showWaveFleetPanels();
                } else {
                    hideWaveFleetPanels();
                }
            };
            manager.yard().host.showMessage = [this](const std::string& text, float seconds, int sound) {
                showInfoMessage(text, seconds, sound);
            };
        };
        addChildWithZ(fleetPanel, 5);
        addBlurWindow(fleetPanel);
    }

    // The back button inherited from the menu window is hidden, not removed. The exits offered
    // instead are in the in-game menu, and both of them go through saveBeforeLeaving first.
    if (backButton != nullptr) {
        backButton->setVisible(false);
    }
    if (titleLabel != nullptr) {
        titleLabel->setVisible(false);
    }
    currentWavesView = this;
    afterBattlePending = false;
    firstShow = true;

    buildDeployWindow();
    buildSystemWindow();
    buildQueensWindow();
    buildWaveWindow();
    buildSystemGlow();
    buildGameMenu();
    buildTeachingPanels();
    // The flag is not flipped here: toggleLeakMode brings the label in line with leakMode, which a
    // previous window may have left on.
    if (leakMode) {
        toggleLeakMode();
    }
    return true;
}

// Builds the options panel, resource strip, help button, tutorial and tips. The options and
// tutorial panels start invisible above the top edge. The order matters: the help button is placed
// under the resource strip, and the tips hooks take the help button and waveShownPos as they are
// at that moment, so both must be set by then.
void WavesFleetAndBattleView::buildTeachingPanels() {
    const float w = designW();
    const float h = designH();
    OptionsPanelHost = wavesOptionsHost;
    GameOptionsPanelHooks optionHooks;
    optionHooks.dismissListener = this;
    optionHooks.applyTipsSwitch = [this](bool on) {
        if (tutorialPanel != nullptr) {
            // Switching the tips on must not bring up a closed tutorial, so it reappears only if
            // it was open. Switching them off hides it without closing it, and isOpen keeps that
            // state for the next switch.
            tutorialPanel->setVisible(on && tutorialPanel->isOpen);
        }
        if (tipsSystem != nullptr) {
            tipsSystem->setVisible(on);
        }
    };
    optionsPanel = GameOptionsPanel::create(optionHooks);
    if (optionsPanel != nullptr) {
        optionsPanel->setAnchorPoint(Point(0.5f, 0.5f));
        // With a centre anchor at h + height, the lower edge is half the panel's height above the
        // screen: a panel 400 high starts 200 units clear of it.
        optionsPanel->setPosition(Point(w / 2.0f, h + optionsPanel->height));
        optionsPanel->setVisible(false);
        addChildWithZ(optionsPanel, 30);
        addBlurWindow(optionsPanel);
    }

    resourcePanel = ResourcePanel::create();
    if (resourcePanel != nullptr) {
        resourcePanel->setAnchorPoint(Point(1.0f, 1.0f));
        resourcePanel->setPosition(Point(w - 10.0f, h - 10.0f));
        addChildWithZ(resourcePanel, 10);
        addBlurWindow(resourcePanel);
    }
    // Lower edge of the resource strip, from which the help button hangs. With a strip 40 high
    // this is h - 50 and the button's top is at h - 60; without a strip the button moves up to h -
    // 20.
    const float stripBottom =
        resourcePanel != nullptr ? h - 10.0f - resourcePanel->getContentSize().height : h - 10.0f;
    helpButton = createIconButton(helpTag, 40, 40, "question_mark.png");
    if (helpButton != nullptr) {
        helpButton->tooltip = "show help";
        helpButton->setAnchorPoint(Point(1.0f, 1.0f));
        helpButton->setPosition(Point(w - 15.0f, stripBottom - 10.0f));
        viewMenu->addWidget(helpButton);
    }

    tutorialPanel = TutorialPanel::create(SlideSetWaves);
    if (tutorialPanel != nullptr) {
        // The side panels follow the tutorial through these two hooks, so code that opens or
        // closes it need not move them. showWindow relies on this and calls showWaveFleetPanels
        // only when it does not open the tutorial.
        tutorialPanel->hooks.onOpen = [this] { hideWaveFleetPanels(); };
        tutorialPanel->hooks.onClose = [this](bool) { showWaveFleetPanels(); };
        tutorialPanel->setAnchorPoint(Point(0.5f, 0.5f));
        tutorialPanel->setPosition(Point(w / 2.0f, h + tutorialPanel->height));
        tutorialPanel->setVisible(false);
        tutorialPanel->buildSlideIndex();
        addChildWithZ(tutorialPanel, 30);
        addBlurWindow(tutorialPanel);
    }

    tipsSystem = GameTipsSystem::create();
    if (tipsSystem != nullptr) {
        addChildWithZ(tipsSystem, 30);
        addBlurWindow(tipsSystem);
        GameTipsHooks hooks;
        hooks.window = this;
        hooks.helpButton = helpButton;
        hooks.wavesShownPosition = waveShownPos;
        hooks.showInfoMessage = [this](const std::string& text, float seconds) {
            showInfoMessage(text, seconds, infoSoundAutomatic);
        };
        // The tip takes the wave window's place while it is shown.
        hooks.onPanelShown = [this] { slidePanel(waveWindow, waveHiddenPos, 1.0f); };
        hooks.onTipDismissed = [this] { slidePanel(waveWindow, waveShownPos, 1.0f); };
        tipsSystem->setup(TipsHostWaves, hooks);
    }
}

// Builds the frame at the lower right with the deploy button. The decoration goes into a shared
// style object that describes the next window made, so it must be filled before GuiWindow::create,
// with no other window created in between. If the menu or the button cannot be made, the frame
// stays without a button and the rest of the screen still works.
void WavesFleetAndBattleView::buildDeployWindow() {
    const float w = designW();
    NextWindowStyle& style = NextWindowStyle::instance();
    setNextWindowDecor({{{150.0f, 28.0f}, {122.0f, 0.0f}, 1},
                        {{28.0f, 0.0f}, {0.0f, 28.0f}, 1},
                        {{122.0f, 180.0f}, {150.0f, 152.0f}, 1}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.decorOn = true;
    style.decorPoints = {{27.0f, 166.0f}, {14.0f, 153.0f}};
    style.gradientPosition = Point(1.0f, 0.0f);
    style.gradientRadius = 150.0f;
    // Runs clockwise from the lower left corner of a 150 x 180 box. The upper left corner is cut
    // by 28 units, from (0, 152) to (28, 180), and both sides step in by 4 between y 49 and y 121.
    std::vector<Point> outline = {{0, 0},      {0, 45},    {4, 49},    {4, 121},   {0, 125},
                                  {0, 152},    {28, 180},  {150, 180}, {150, 125}, {146, 121},
                                  {146, 49},   {150, 45},  {150, 0}};
    deployWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 15.0f, InterfaceColors::cyan,
                                     InterfaceColors::panelFill, "");
    if (deployWindow == nullptr) {
        logMessage("WAVES DEPLOY WINDOW COULD NOT BE MADE");
        return;
    }
    deployWindow->setAnchorPoint(Point(1.0f, 0.0f));
    deployWindow->setPosition(Point(w - 10.0f, 10.0f));
    deployWindow->setTag(GuiWindowFrameTag);
    addChildWithZ(deployWindow, 5);
    addBlurWindow(deployWindow);
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return;
    }
    menu->setAnchorPoint(Point(0.0f, 0.0f));
    menu->setPosition(Point(0.0f, 0.0f));
    deployWindow->addChildWithZ(menu, 3);
    const engine::Size size = deployWindow->getContentSize();
    // The button sits 10 units below the middle, which leaves room for the caption that starts 50
    // units above the button's centre.
    const Point at(size.width / 2.0f, size.height / 2.0f - 10.0f);
    deployButton = GuiButton::create(deployTag, GuiButton::KindStandard, InterfaceColors::cyan, 50, 50,
                                     InterfaceColors::panelFill);
    if (deployButton == nullptr) {
        return;
    }
    deployButton->setAnchorPoint(Point(0.5f, 0.5f));
    deployButton->setPosition(at);
    deployButton->setImage("attacksymbol.png");
    // The image need not be a plain sprite, so the shader is applied only when the cast succeeds.
    // The release gives up the reference received from buildEffectProgram once the sprite has the
    // program.
    if (auto* picture = dynamic_cast<engine::Sprite*>(deployButton->getImage())) {
        if (engine::GLProgram* program = buildEffectProgram("warp_symbo_shader.fsh")) {
            picture->setShaderProgram(program);
            program->release();
        }
    }
    // Drawing order inside the window: this frame picture at 2, the menu holding the button at 3,
    // the caption at 4.
    if (engine::Sprite* frame = createSprite("warp_button_frame.png", Point(0.5f, 0.5f), at, deployWindow, 2, 0.8f)) {
        frame->setColor(deployFrameColour);
    }
    engine::LabelBMFont* label = createLabel("futurism_19p.fnt", "deploy", Point(0.5f, 0.0f),
                                             Point(at.x + 0.5f, at.y + 50.0f), deployWindow, 4, 1.0f);
    label->setColor(green);
    menu->addWidget(deployButton);
}

// Builds the square menu that Escape brings in, and the question shown before quitting. If the
// window itself fails, the question is not made either; slidePanel accepts null, so opening and
// closing still only change the flag and the side panels.
void WavesFleetAndBattleView::buildGameMenu() {
    const float w = designW();
    const float h = designH();
    gameMenuOpen = false;
    NextWindowStyle& style = NextWindowStyle::instance();
    style.decorOn = true;
    style.decorPoints = {{10, 10}, {10, 240}, {240, 240}, {240, 10}};
    std::vector<Point> outline = {{0, 0},     {0, 95},    {4, 95},    {4, 155},   {0, 155},   {0, 250},
                                  {250, 250}, {250, 155}, {246, 155}, {246, 95},  {250, 95},  {250, 0}};
    gameMenuWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                       InterfaceColors::panelFill, "");
    if (gameMenuWindow == nullptr) {
        logMessage("WAVES IN-GAME MENU COULD NOT BE MADE");
        return;
    }
    gameMenuWindow->setAnchorPoint(Point(0.5f, 0.5f));
    // The centre is parked at h + 125 + 50, so the lower edge is 50 units above the screen.
    // closeGameMenu slides back to the same point, and the two expressions have to stay equal.
    gameMenuWindow->setPosition(Point(w / 2.0f, h + gameMenuSide / 2.0f + 50.0f));
    gameMenuWindow->setTag(GuiWindowFrameTag);
    gameMenuWindow->enableOffscreenHiding();
    addChildWithZ(gameMenuWindow, 25);
    addBlurWindow(gameMenuWindow);
    GuiMenu* menu = GuiMenu::create(this);
    if (menu != nullptr) {
        menu->setAnchorPoint(Point(0.0f, 0.0f));
        menu->setPosition(Point(0.0f, 0.0f));
        gameMenuWindow->addChildWithZ(menu, 3);
        struct Entry {
            int tag;
            const char* text;
            const char* tooltip;
        };
        // Stacked from the bottom, a quarter of the window apart.
        const Entry entries[] = {{quitTag, "quit", "quit game"},
                                 {optionsTag, "options", ""},
                                 {mainMenuTag, "main menu", "go back to main menu"}};
        // A step is 62.5, which puts quit at 62.5, options at 125 and main menu at 187.5, each
        // shifted by the frame margin. y advances only after a button has been added, so a button
        // that fails leaves no gap in the stack.
        const float step = gameMenuSide / 4.0f;
        float y = step;
        for (const Entry& entry : entries) {
            GuiButton* button = GuiButton::create(entry.tag, GuiButton::KindStandard, InterfaceColors::cyan, 130, 35,
                                                  InterfaceColors::panelFill);
            if (button == nullptr) {
                continue;
            }
            logMessage("MENU BUTTON INC: %f  Y: %f", static_cast<double>(step), static_cast<double>(y));
            button->setAnchorPoint(Point(0.5f, 0.5f));
            button->setPosition(Point(gameMenuSide / 2.0f + windowFrameMargin, y + windowFrameMargin));
            button->setLabel(entry.text, "futurism_24p.fnt", 1.0f);
            button->keepLabelInside(GuiButton::captionMargin);
            button->tooltip = entry.tooltip;
            menu->addWidget(button);
            y += step;
        }
    }
    quitConfirmDialog = ConfirmDialog::create(this, "Are you sure?");
    if (quitConfirmDialog != nullptr) {
        // The question hangs from its top edge, 5 units under the opened menu. For a design height
        // of 1000 the menu covers y 375 to 625 and the question starts at 370.
        confirmShownPos = Point(w / 2.0f, h / 2.0f - gameMenuSide / 2.0f - 5.0f);
        confirmHiddenPos = Point(w / 2.0f, -500.0f);
        quitConfirmDialog->setAnchorPoint(Point(0.5f, 1.0f));
        quitConfirmDialog->setPosition(confirmHiddenPos);
        addChildWithZ(quitConfirmDialog, 26);
        addBlurWindow(quitConfirmDialog);
    }
}

// Moves a panel from wherever it is now to the target. Running actions are cancelled first, since
// a panel reversed in mid-slide would otherwise have two moves setting its position. That also
// ends other kinds of action on the panel. Null is accepted, so optional panels can be passed
// unchecked.
void WavesFleetAndBattleView::slidePanel(engine::Node* panel, const Point& target, float seconds) {
    if (panel == nullptr) {
        return;
    }
    panel->cancelActions();
    panel->startAction(MoveToNonLinear::create(seconds, target));
}

void WavesFleetAndBattleView::openGameMenu() {
    if (gameMenuOpen) {
        return;
    }
    slidePanel(gameMenuWindow, Point(designW() / 2.0f, designH() / 2.0f), slideSeconds);
    // The collection panel may not have been made yet, so it is tested before being asked whether
    // it is shown. It is put away before the side panels, leaving the middle of the screen to the
    // menu.
    if (fleetPanel != nullptr && fleetPanel->shipCollectionPanel() != nullptr &&
        fleetPanel->shipCollectionPanel()->isShown()) {
        fleetPanel->shipCollectionPanel()->hide(false);
    }
    hideWaveFleetPanels();
    gameMenuOpen = true;
}

// Undoes openGameMenu and also withdraws an open quit question. The flag drops at once although
// the slides take 0.75 seconds, so a yes or no pressed while the question is leaving is ignored by
// widgetEvent.
void WavesFleetAndBattleView::closeGameMenu() {
    if (!gameMenuOpen) {
        return;
    }
    slidePanel(gameMenuWindow, Point(designW() / 2.0f, designH() + gameMenuSide / 2.0f + 50.0f), slideSeconds);
    showWaveFleetPanels();
    hideQuitConfirm();
    gameMenuOpen = false;
}

void WavesFleetAndBattleView::showQuitConfirm() {
    logMessage("QUIT QUESTION SHOWN");
    slidePanel(quitConfirmDialog, confirmShownPos, slideSeconds);
}

void WavesFleetAndBattleView::hideQuitConfirm() { slidePanel(quitConfirmDialog, confirmHiddenPos, slideSeconds); }

// Returns true only when everything needed has been written; both exits depend on it and stay in
// the window otherwise.
bool WavesFleetAndBattleView::saveBeforeLeaving() {
    PlayerProfile* profile = player();
    GalaxyData* galaxy = GameState::instance().galaxy;
    // Evaluation stops at the first failure: the profile is saved first, and the galaxy is written
    // only after that worked. A missing profile counts as a failure, but a missing galaxy does
    // not, as there is then nothing more to write.
    lastLeaveSaved = profile != nullptr && profile->save() && (galaxy == nullptr || galaxy->saveAll(*profile));
    if (!lastLeaveSaved) {
        logMessage("THE GAME COULD NOT BE SAVED: THE WAVES WINDOW STAYS OPEN");
        showInfoMessage("the game could not be saved!", 3.0f, infoSoundAutomatic);
    }
    return lastLeaveSaved;
}

// Receives the events of the window's own menu, the deploy window, the in-game menu and the quit
// question, which were all created with this window as their listener. The base class sees each
// event first; the actions below run on release alone, so one click acts once.
void WavesFleetAndBattleView::widgetEvent(int widgetTag, int eventCode, engine::Node* sender) {
    MainMenuWindow::widgetEvent(widgetTag, eventCode, sender);
    if (eventCode != GuiEventReleased) {
        return;
    }
    switch (widgetTag) {
        case optionsTag:
            // Closing the menu brings the side panels back, so they must be hidden after it, not
            // before. They return when the options panel is dismissed.
            closeGameMenu();
            hideWaveFleetPanels();
            if (optionsPanel != nullptr) {
                // The panel was made invisible when it was built, so it has to be made visible
                // before it can be seen sliding in.
                optionsPanel->setVisible(true);
                optionsPanel->showPanel();
            }
            break;
        case GameOptionsPanel::dismissTag:
            if (optionsPanel != nullptr) {
                optionsPanel->hidePanel();
            }
            showWaveFleetPanels();
            break;
        case helpTag:
            if (tutorialPanel != nullptr) {
                if (tutorialPanel->isOpen) {
                    tutorialPanel->close();
                } else {
                    tutorialPanel->open();
                }
            }
            break;
        case ConfirmDialog::yesTag:
            // The answer counts only while the in-game menu is open. If saving fails, the game
            // keeps running and just the question is withdrawn.
            if (gameMenuOpen) {
                if (saveBeforeLeaving()) {
                    engine::Director::instance()->end();
                } else {
                    hideQuitConfirm();
                }
            }
            break;
        case ConfirmDialog::noTag:
            if (gameMenuOpen) {
                logMessage("QUIT QUESTION ANSWERED NO");
                hideQuitConfirm();
            }
            break;
        case quitTag:
            showQuitConfirm();
            break;
        case mainMenuTag:
            if (saveBeforeLeaving()) {
                engine::Director* director = engine::Director::instance();
                // This is a copy, because removing layers changes the director's own list, which
                // must not happen while it is being walked. With the layers gone, the old scene
                // gets no mouse input during the one-second fade.
                const std::vector<engine::Layer*> layers = director->getMouseLayers();
                for (engine::Layer* layer : layers) {
                    director->removeMouseLayer(layer);
                }
                engine::Director::instance()->replaceScene(
                    engine::TransitionFade::create(1.0f, MainMenuManagerLoader::create()));
            }
            break;
        case designerTag:
            // A second press within designerPressGap of the last one is dropped, so a double click
            // cannot ask for the designer twice. A stored time of 0 means it has not been opened
            // yet, and the gap is then not tested.
            if (lastDesignerOpen > 0.0f && menuClock - lastDesignerOpen < designerPressGap) {
                break;
            }
            if (menuManager != nullptr) {
                showMenuWindow(menuManager, MenuWindowShipDesigner, defaultTransitionSeconds);
            }
            lastDesignerOpen = menuClock;
            break;
        case deployTag:
            deploy();
            break;
        case countUpTag:
            logMessage("QUEEN COUNT BTN UP: %f", static_cast<double>(menuClock));
            // The count stays between 1 and maxQueens, and a press at either end changes nothing.
            // The buttons alter just the number; generateQueens has its own button.
            if (queenCount < maxQueens) {
                ++queenCount;
            }
            break;
        case countDownTag:
            logMessage("QUEEN COUNT BTN DOWN: %f", static_cast<double>(menuClock));
            if (queenCount > 1) {
                --queenCount;
            }
            break;
        case generateTag:
            generateQueens();
            break;
        case sliderTag:
            // The update reads both sliders every frame; the log tells where
            // a release left one.
            if (sender != nullptr && (sender == difficultyMaxSlider || sender == difficultyMinSlider)) {
                // The sender was compared with the two known sliders above, which is what makes
                // the unchecked cast to GuiSlider valid.
                logMessage("WAVE DIFFICULTY %s SET: %d%%", sender == difficultyMaxSlider ? "MAX" : "MIN",
                           difficultyPercent(static_cast<const GuiSlider*>(sender)));
            }
            break;
        case systemDownTag:
            if (selectedSystemNumber > 1) {
                --selectedSystemNumber;
            }
            selectSystem();
            break;
        case systemUpTag: {
            const GalaxyData* galaxy = GameState::instance().galaxy;
            // Without a galaxy the count is 0, so the number cannot rise. With 12 systems it runs
            // from 1 to 12. selectSystem is called even when the number did not change.
            const auto systems = galaxy != nullptr ? static_cast<int32_t>(galaxy->systems.size()) : 0;
            if (selectedSystemNumber < systems) {
                ++selectedSystemNumber;
            }
            selectSystem();
            break;
        }
        default:
            break;
    }
}

void WavesFleetAndBattleView::deploy() {
    PlayerProfile* profile = player();
    // A ship name shorter than three characters is taken as no ship: an empty name or "ab" is
    // refused, while "abc" goes on to the battle.
    if (profile == nullptr || profile->currentShipName.size() < 3) {
        showInfoMessage("build ship first", infoSeconds, infoSoundAutomatic);
        return;
    }
    startBattle();
}

// Sets up the shared state and opens the battle loading window. It does not check for a ship;
// deploy does that for the button, while the automatic start in updateWindow comes here directly.
// Both flags must be cleared before leaving, because showWindow and updateWindow use them to
// decide whether a fought battle has to be processed.
void WavesFleetAndBattleView::startBattle() {
    GameState& state = GameState::instance();
    state.setBatchSpritesEnabled(true);
    if (PlayerProfile* profile = player()) {
        profile->retreated = false;
        profile->currentMissionType = deployMissionType;
    }
    state.returningFromBattle = false;
    playInterfaceSound(SoundId::SwordTransition);
    if (menuManager != nullptr) {
        showMenuWindow(menuManager, MenuWindowBattleLoading, defaultTransitionSeconds);
    }
}

void WavesFleetAndBattleView::onLeftMouseUp() {
    // Clicks are passed to the fleet panel only while this window is shown, so a click meant for
    // another window does not reach it.
    if (isShown && fleetPanel != nullptr) {
        fleetPanel->handleMapClick();
    }
}

void WavesFleetAndBattleView::onKeyUp(int gameKeyCode) {
    MainMenuWindow::onKeyUp(gameKeyCode);
    // Developer keys are handled before the test for being shown, so they also work while this
    // window is hidden.
    if (devCheatsEnabled) {
        runDeveloperKey(gameKeyCode);
    }
    // Keys reach every window of the scene: this one acts only while shown.
    if (!isShown) {
        return;
    }
    if (gameKeyCode == engine::KeyEscape) {
        // Escape is ignored for a short time after the window opens, so a press aimed at the
        // previous window does not bring the menu up at once.
        if (menuClock - openedAt < escapeAfterOpening) {
            return;
        }
        if (gameMenuOpen) {
            closeGameMenu();
        } else {
            openGameMenu();
        }
        return;
    }
    if (gameKeyCode == 'I') {
        advanceWave();
    }
}

void WavesFleetAndBattleView::runDeveloperKey(int key) {
    if (key >= '1' && key <= '5') {
        if (tipsSystem != nullptr) {
            // The digit's character becomes its number: '3' - '0' asks for tip 3.
            tipsSystem->pushTip(key - '0');
        }
    } else if (key == 'N') {
        leakMode = !leakMode;
        toggleLeakMode();
    }
}

// Makes the label match leakMode and leaves the flag itself alone; the caller flips it first.
// Calling this again with the flag unchanged does nothing, because the label pointer shows whether
// a label is up.
void WavesFleetAndBattleView::toggleLeakMode() {
    if (leakMode) {
        if (leakModeLabel == nullptr) {
            leakModeLabel = createLabel("futurism_24p.fnt", "GPU MEMORY LEAK FINDIN MODE ENABLED", Point(0.5f, 0.5f),
                                        Point(designW() / 2.0f, designH() / 2.0f), this, 40, 1.0f);
        }
    } else if (leakModeLabel != nullptr) {
        leakModeLabel->removeFromParent();
        // The removed label may be destroyed, so the pointer must not be kept; null also lets the
        // next call create a new one.
        leakModeLabel = nullptr;
    }
}

// Brings the window up to date each time it appears: the wave counter first, then the queens, the
// tutorial or the side panels, and the selected system. The base call comes first. Steps that need
// the profile are skipped when there is none.
void WavesFleetAndBattleView::showWindow() {
    MainMenuWindow::showWindow();
    logMessage("WAVES VIEW SHOWN");
    GameState& state = GameState::instance();
    PlayerProfile* profile = player();
    refreshWaveCounter(false);
    // After a battle that was not abandoned, the wave number is made transparent here.
    // processBattleReturn refreshes the counter again, with true, once updateWindow finds that the
    // transition is over. After a retreat the number stays as it is.
    if (state.returningFromBattle && profile != nullptr && !profile->retreated) {
        if (waveNumberLabel != nullptr) {
            waveNumberLabel->setOpacity(0);
        }
        afterBattlePending = true;
    }
    if (profile != nullptr) {
        rebuildQueenList();
    }
    if (currentShipBuilder != nullptr) {
        if (ShipDesignTipsPanel* specs = currentShipBuilder->teaching().specs) {
            specs->setVisible(false);
        }
        logMessage("TUTROAIL ARROWIT DISABLOITU WAVESISTA KOSKA PELIMUOTO UNLOCAKTAAN VASTA COMPLETE GAMESSA");
    }
    // On the first visit the tutorial opens, and its hook puts the side panels away. The flag is
    // stored in the profile, so later visits take the other branch.
    if (profile != nullptr && !profile->helpSlidesShown[HelpSlidesWaves] && tutorialPanel != nullptr) {
        tutorialPanel->open();
        profile->helpSlidesShown[HelpSlidesWaves] = true;
    } else {
        showWaveFleetPanels();
    }
    if (profile != nullptr) {
        // The stored index counts from 0, so index 4 becomes system 5. The number must be set
        // before selectSystem, which takes no argument.
        selectedSystemNumber = profile->selectedSystemIndex + 1;
        selectSystem();
    }
    if (firstShow) {
        // The starting difficulties, one half for the upper and one fifth for the lower slider,
        // are set on the first showing only, so returning to this window keeps what the player
        // chose.
        for (auto [slider, value] : {std::pair{difficultyMaxSlider, 0.5f}, std::pair{difficultyMinSlider, 0.2f}}) {
            if (slider != nullptr) {
                slider->setValueAtOnce(value);
            }
        }
        firstShow = false;
    }
}

// Shows the results of a fought battle: the counter, a rebuilt queen list and the home system.
// Setting afterBattleDone and clearing returningFromBattle each make the test in updateWindow
// fail, so this does not run again on the next frame.
void WavesFleetAndBattleView::processBattleReturn() {
    logMessage("AFTER BATTLE WAVES GAME MODE");
    refreshWaveCounter(true);
    rebuildQueenList();
    drawHomeSystemState();
    afterBattlePending = false;
    afterBattleDone = true;
    GameState::instance().returningFromBattle = false;
}

// The tutorial is advanced even while this window is hidden; everything after the isShown test
// stops with it. Both the tutorial and the fleet panel depend on this method passing the frame
// time on.
void WavesFleetAndBattleView::updateWindow(float dt) {
    MainMenuWindow::updateWindow(dt);
    if (tutorialPanel != nullptr) {
        tutorialPanel->update(dt);
    }
    if (!isShown) {
        return;
    }
    GameState& state = GameState::instance();
    PlayerProfile* profile = player();
    if (GameMode == gameModeWaves && profile != nullptr) {
        // The strip on this window pulses what the top-up adds.
        profile->resourcePanels[0] = resourcePanel;
        topUpWavesModeResources(*profile);
    }
    // The label also serves as a one-time trigger: once it is null this test fails, so a window
    // starts one battle this way. leakMode stays on, so the next window made gets a new label and
    // repeats the cycle.
    if (leakMode && leakModeLabel != nullptr && menuClock > leakModeDelay) {
        leakModeLabel->removeFromParent();
        leakModeLabel = nullptr;
        startBattle();
    }
    // The results wait for a set time and for the end of the transition, so that their changes are
    // not lost behind it. After a retreat this is skipped, and returningFromBattle stays set until
    // startBattle clears it.
    if (menuClock > afterBattleMenuClock && transitionOver && profile != nullptr && !afterBattleDone &&
        !profile->retreated && state.returningFromBattle) {
        processBattleReturn();
    }
    updateWavePulse();
    drawHomeSystemState();
    fadeQueenList();
    renderSystemGlow(dt);
    if (fleetPanel != nullptr) {
        fleetPanel->update(dt);
    }
    readSliders();
}

// Has to run before the menu is asked for the waves window. The maker builds a new window on each
// call and gives null when init fails.
void registerWavesWindow() {
    setMenuWindowMaker(MenuWindowWavesMode, [] { return WavesFleetAndBattleView::create(); });
}

}  // namespace game
