#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/StarMapOverGradient.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PlayerRankNode.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/QueenStrategy.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyEventNotificationPanel.h"
#include "game/galaxy_map/GalaxyLoadingWindow.h"
#include "game/galaxy_map/SaveLoadPanel.h"
#include "game/galaxy_map/WarpContPanel.h"
#include "game/galaxy_panels/DroneUpgradePanel.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/menus/GalaxyTutorialPanel.h"
#include "game/menus/GameTipsSystem.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/menus/MenuWindowMakers.h"
#include "game/screens/CharacterCreator.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileServices.h"
#include "game/shell/WindowClose.h"

namespace game {

using engine::logMessage;
using engine::Point;

GalaxyViewWindow* currentGalaxyView = nullptr;

namespace {

const engine::RgbColor interfaceCyan{19, 217, 246};
const engine::RgbColor buttonBorder{0, 68, 117};
const engine::RgbColor amber{255, 217, 64};

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

// Between the turn-progress group and the info messages right of it.
constexpr float infoMessageGap = 12.0f;

}  // namespace

void GalaxyViewWindow::keepNode(engine::Node* node) {
    if (node != nullptr) {
        node->retain();
        retained_.push_back(node);
    }
}

GalaxyViewWindow* GalaxyViewWindow::create() {
    auto* window = new GalaxyViewWindow();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    return engine::autoreleased(window);
}

GalaxyViewWindow::GalaxyViewWindow() {
    currentGalaxyView = this;
    GameState& state = GameState::instance();
    state.galaxyViewCount += 1;
    galaxyDevCheats = GameSettings::instance().devCheats;
    // A map opened after a battle starts close in.
    if (const PlayerProfile* profile = state.profile;
        profile != nullptr && (profile->pendingXp > 0.0f || state.returningFromBattle)) {
        camera.zoom = 0.5f;
    }
    camera.screen = engine::Size(designW(), designH());
    setGalaxyMapHost(this);
    plugTurnFlow();
}

GalaxyViewWindow::~GalaxyViewWindow() {
    // A newer map (made before this one went, as after a battle) draws the
    // same queens: their icons stay for it.
    if (GalaxyData* model = galaxy(); model != nullptr && currentGalaxyView == this) {
        model->releaseQueenIcons();
    }
    if (galaxyMapHost() == this) {
        setGalaxyMapHost(nullptr);
    }
    if (currentGalaxyView == this) {
        currentGalaxyView = nullptr;
    }
    pointedMapObject = nullptr;
    for (engine::Node* node : retained_) {
        node->release();
    }
    for (engine::DrawNode*& node : drawNodes) {
        engine::releaseReference(node);
    }
}

void GalaxyViewWindow::plugTurnFlow() {
    flow.seams.runQueenStrategy = [this] {
        if (galaxy() != nullptr && player() != nullptr) {
            runQueenStrategy(*galaxy(), *player());
        }
    };
    flow.seams.startWarp = [this] {
        warp.startWarp();
        if (warp.flying() && eventPanel != nullptr) {
            eventPanel->collapse();
        }
    };
    flow.seams.showBattlePrompt = [this] { showBattlePrompt(); };
}

bool GalaxyViewWindow::init() {
    if (AudioManager::current() == nullptr) {
        logMessage("GALAXY MAP WITHOUT AN AUDIO MANAGER: IT RUNS SILENT");
    }
    if (!MainMenuWindow::init()) {
        return false;
    }
    windowId = MenuWindowGalaxyMap;
    titleLabel->setLabelText("");
    if (backButton != nullptr) {
        backButton->setPosition(Point(-1000.0f, -1000.0f));
    }
    if (!createMapTargets()) {
        return false;
    }
    createHudPanels();
    createHudCounters();
    createMapSprites();
    createButtons();
    createTeachingPanels();
    createInGameMenu();
    createStarMapCrosses();
    // The info messages stand at the top, right of the turn-progress group
    // beside the warp panel at rest: a message shown as a turn starts ("game
    // saved!" after an order) would otherwise lie over the group's "turn".
    float infoLeft = 170.0f;
    if (warpPanel != nullptr) {
        infoLeft = std::max(infoLeft,
                            warpPanelRestX + warpPanel->getScaleX() * warpPanel->progressGroupRight() + infoMessageGap);
    }
    infoMessagePosition = Point(infoLeft, designH() - 10.0f);
    return true;
}

bool GalaxyViewWindow::createMapTargets() {
    const int w = engine::designWidth;
    const int h = engine::designHeight;
    mapTexture = engine::RenderTexture::createWithSize(w, h);
    if (mapTexture == nullptr) {
        return false;
    }
    mapTexture->setPosition(Point(designW() / 2.0f, designH() / 2.0f));
    mapTexture->getTexture()->useLinearFiltering();
    // Under every panel: the GUI blur sees the map.
    addChildWithZ(mapTexture, -10);
    addTransitionShader(mapTexture);
    // Nothing lies under the map: outside a transition the layer starts as
    // a copy of it.
    // The map is not an opaque bottom (bottomIsOpaque stays false): it is
    // cleared to transparent black and its gradient is at most 0.55 opaque,
    // so the menu's clouds and stars show through it everywhere. Laid
    // straight onto the frame with the panels' texture over it, a panel
    // blending by its own alpha a would move each pixel by a(1 - a) times
    // (map - backdrop x map alpha) from the copied-in picture: about 35
    // levels at a = 0.5 over the gradient alone, more over a bright line.
    setBottomTexture(mapTexture);

    // The glow: a horizontal and a vertical blur pass over the overlay, both
    // at half size (the glow is soft; a quarter of the fill), the result
    // shown scaled up in the map texture. The taps stay as far apart on
    // screen as at full size: "pixel_size" is a screen point in texture units.
    const int glowWidth = static_cast<int>(static_cast<float>(w) / glowScale);
    const int glowHeight = static_cast<int>(static_cast<float>(h) / glowScale);
    horizontalBlur = keep(engine::RenderTexture::createWithSize(glowWidth, glowHeight));
    verticalBlur = keep(engine::RenderTexture::createWithSize(glowWidth, glowHeight));
    glowTexture = keep(engine::RenderTexture::createWithSize(glowWidth, glowHeight));
    const Point passCentre(static_cast<float>(glowWidth) / 2.0f, static_cast<float>(glowHeight) / 2.0f);
    if (glowTexture == nullptr) {
        return false;
    }
    glowTexture->getTexture()->useLinearFiltering();
    glowTexture->setPosition(Point(designW() / 2.0f, designH() / 2.0f));
    glowTexture->setScale(glowScale);
    const struct {
        engine::RenderTexture* target;
        const char* fragment;
        float pixel;
    } passes[] = {{horizontalBlur, "BlurGlow_horz.fsh", 1.0f / designW()},
                  {verticalBlur, "BlurGlow_vert_builder.fsh", 1.0f / designH()}};
    for (const auto& pass : passes) {
        if (pass.target == nullptr) {
            return false;
        }
        pass.target->getTexture()->useLinearFiltering();
        // Each pass is drawn through its program into the next target, all
        // of one size: the overlay's into the vertical pass's, that one's
        // into the glow texture.
        pass.target->setPosition(passCentre);
        if (engine::GLProgram* program = buildEffectProgram(pass.fragment); program != nullptr) {
            pass.target->getSprite()->setShaderProgram(program);
            program->setUniform1f("pixel_size", pass.pixel);
            program->release();
        }
    }
    overlayNode = keep(engine::DrawNode::create());
    overlayNode->installAntialiasProgram();
    overlayNode->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});

    const float fades[5] = {1.0f, 0.0f, 0.2f, 0.0f, 0.05f};
    for (std::size_t i = 0; i < drawNodes.size(); ++i) {
        engine::DrawNode* node = engine::DrawNode::create();
        node->retain();
        drawNodes[i] = node;
        if (fades[i] > 0.0f) {
            node->installAntialiasProgram();
            if (engine::GLProgram* program = node->getAntialiasProgram(); program != nullptr) {
                program->setUniform1f("fade", fades[i]);
            }
        }
    }
    // The star systems draw their planets' orbits into the third node.
    mapView.orbitLines = drawNodes[2];
    return true;
}

bool GalaxyViewWindow::createHudPanels() {
    const float w = designW();
    const float h = designH();
    // a: warpPanel (WarpContPanel), anchor (0, 1), hidden (-290, h - 10),
    //    shown (10, h - 10); blur, blocks the map.
    // b: turnPanel (TurnPanel), anchor (0, 1), (10, h + 500) both ways.
    // c: starSystemPanel (StarSystemInfoPanel), anchor (0, 0.5), hidden
    //    (w/2, h + 600); hides itself off screen.
    // d: fleetManagerPanel (FleetManagerPanel), conquest only, anchor (1, 0),
    //    hidden (w - 10, -340), shown (w - 10, 10); blur, not blocking.
    // e: weaponPanel (GalaxyWeaponNode), anchor (0, 0), hidden (10, -120),
    //    shown (10, 10).
    // f: droneUpgradePanel (DroneUpgradePanel), linked into weaponPanel.
    // g: optionsPanel (GameOptionsPanel), hidden.
    // h: battlePrompt (BattlePromptPanel), anchor (0.5, 0.5), hidden
    //    (w/2, h + 400), shown (w/2, h/2).
    // i: hoverInfo (GalaxyHoverInfoNode), anchor (0, 1).
    // j: tutorialPanel (TutorialPanel), galaxy slides, hidden.
    // Panels g and j and the tips come from createTeachingPanels (after the
    // buttons: the tips place their button by the help button).
    createSystemPanel();
    createFleetPanel();
    createWeaponPanels();
    createInputPanels();

    // k: the rank badge.
    RankBadgeHost host;
    host.addToView = [this](engine::Node* node) { addChildWithZ(node, 20); };
    host.registerPanel = [this](engine::Node* panel) {
        addBlurWindow(panel);
        blockingPanels.push_back(panel);
    };
    host.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        showInfoMessage(text, seconds, sound);
    };
    host.tutorialShown = [] { return false; };
    host.gameEnded = [this] { return flow.gameEnded || flow.gameEndState != -1; };
    host.hideHelpArrow = [this] {
        if (rankArrow != nullptr) {
            rankArrow->setVisible(false);
        }
    };
    host.closeShipCollection = [this] { closeShipCollection(); };
    host.hideStarSystemPanel = [this] {
        if (starSystemPanel != nullptr) {
            starSystemPanel->hide();
        }
    };
    host.refreshFleetSlots = [this] {
        if (fleetManagerPanel != nullptr) {
            fleetManagerPanel->refreshSlotButtons();
        }
    };
    rankNode = PlayerRankNode::create(std::move(host));
    if (rankNode != nullptr) {
        rankNode->setAnchorPoint(Point(1.0f, 1.0f));
        rankNode->setPosition(Point(w + 400.0f, h - 70.0f));
        addChildWithZ(rankNode, 10);
        addBlurWindow(rankNode);
        blockingPanels.push_back(rankNode);
        slides_.push_back({rankNode, Point(w - 10.0f, h - 70.0f), Point(w + 400.0f, h - 70.0f), 1.0f, 0.8f});
    }

    createResourcePanel();

    // The save and load panel.
    SaveLoadPanelHost saveHost;
    saveHost.slideOutPanels = [this] { slideOutPanels(); };
    saveHost.hideInGameMenu = [this] { hideInGameMenu(); };
    saveHost.slideInPanels = [this] { slideInPanels(); };
    saveHost.saveGalaxy = [this] {
        return galaxy() != nullptr && player() != nullptr && galaxy()->saveAll(*player());
    };
    saveHost.showBattleLoadingWindow = [this] {
        showMenuWindow(menuManager, MenuWindowBattleLoading, defaultTransitionSeconds);
    };
    saveLoadPanel = SaveLoadPanel::create(std::move(saveHost));
    if (saveLoadPanel != nullptr) {
        addChildWithZ(saveLoadPanel, 30);
        addBlurWindow(saveLoadPanel);
        blockingPanels.push_back(saveLoadPanel);
    }
    return true;
}

void GalaxyViewWindow::createHudCounters() {
    const float w = designW();
    const float h = designH();
    const struct {
        const char* caption;
        const char* value;
        engine::RgbColor color;
        float x;
    } counters[] = {{"queen hives", "1/1", {255, 255, 0}, w / 2.0f - 140.0f},
                    {"fortifications", "0", {0, 255, 0}, w / 2.0f + 140.0f},
                    {"drones", "0", {255, 0, 255}, w / 2.0f - 140.0f}};
    for (std::size_t i = 0; i < counterValues.size(); ++i) {
        counterCaptions[i] = createLabel("futurism_16p.fnt", counters[i].caption, Point(0.5f, 1.0f),
                                         Point(counters[i].x, h - 10.0f), this, 5, 1.0f);
        counterValues[i] = createLabel("futurism_24p.fnt", counters[i].value, Point(0.5f, 1.0f),
                                       Point(counters[i].x, h - 30.0f), this, 5, 1.0f);
        if (counterValues[i] != nullptr) {
            counterValues[i]->setColor(counters[i].color);
        }
        for (engine::LabelBMFont* label : {counterCaptions[i], counterValues[i]}) {
            if (label != nullptr) {
                label->setVisible(false);
            }
        }
    }
    homeCaption = createLabel("futurism_19p.fnt", "HOME SYSTEM", Point(0.5f, 1.0f), Point(w / 2.0f, h - 15.0f),
                              this, 5, 1.0f);
    if (homeCaption != nullptr) {
        homeCaption->setColor(interfaceCyan);
    }
    homeSymbol = createSprite("resource_symbol_real_64.png", Point(0.5f, 0.5f), Point(w / 2.0f, h - 55.0f), this, 5,
                              0.35f);
    homeValue = createLabel("futurism_19p.fnt", "12345/24215", Point(0.5f, 1.0f), Point(w / 2.0f, h - 75.0f), this, 5,
                            1.0f);
}

void GalaxyViewWindow::createMapSprites() {
    const float w = designW();
    const float h = designH();
    selectIndicator = keep(createSprite("system_select_indicator.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
    radarPing = keep(createSprite("radar_ping_sprite.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
    warpGateLabel = keep(createLabel("whiteGlowSmall.fnt", "warpgate", Point(0.5f, 0.5f), Point(), nullptr, 0, 0.58f));
    warpGateSprite = keep(createSprite("warp_gate_texture.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
    if (warpGateSprite != nullptr) {
        if (engine::GLProgram* program = buildEffectProgram("warp_gate_shader.fsh"); program != nullptr) {
            warpGateSprite->setShaderProgram(program);
            const engine::Size size = warpGateSprite->getContentSize();
            program->setUniform2f("resolution", size.width, size.height);
            program->release();
        }
    }
    countLabel = keep(createLabel("futurism_16p.fnt", "1", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
    // The fleet's system name and the attack mark move with the map: panels
    // and the in-game menu cover them.
    nameLabel = createLabel("whiteGlowSmall.fnt", "prometheus", Point(0.5f, 1.0f), Point(w / 2.0f, h - 130.0f), this,
                            sceneTextZ, 0.8f);
    queenAttackSymbol = createSprite("attack_queen_symbol.png", Point(0.5f, 0.5f), Point(w / 2.0f, h / 2.0f), this,
                                     sceneTextZ, 1.0f);
    if (queenAttackSymbol != nullptr) {
        queenAttackSymbol->setColor(amber);
        queenAttackSymbol->setOpacity(0);
    }
    backgroundGradient = keep(createSprite(backgroundGradientPicture, Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
    if (backgroundGradient != nullptr) {
        backgroundGradient->setColor(interfaceCyan);
        backgroundGradient->setOpacity(100);
    }
    // The turn labels beside the turn panel's place: the warp panel's
    // progress group when there is one.
    if (warpPanel != nullptr) {
        turnCaption = warpPanel->progressCaption;
        turnValue = warpPanel->progressTurnLabel;
        turnTimerLabel = warpPanel->progressTimeLabel;
        return;
    }
    turnCaption = createLabel("whiteGlowSmall.fnt", "TURN", Point(0.5f, 0.0f), Point(300.0f, h - 45.0f), this, 6,
                              1.0f);
    turnValue = createLabel("whiteGlowSmall.fnt", "", Point(0.5f, 1.0f), Point(300.0f, h - 45.0f), this, 6, 1.0f);
    turnTimerLabel = createLabel("futurism_16p.fnt", "00:00", Point(0.5f, 1.0f), Point(300.0f, h - 85.0f), this, 6,
                                 1.0f);
    for (engine::LabelBMFont* label : {turnCaption, turnValue, turnTimerLabel}) {
        if (label != nullptr) {
            label->setOpacity(0);
            if (label == turnCaption) {
                label->setColor(amber);
            }
        }
    }
}

void GalaxyViewWindow::createButtons() {
    const float w = designW();
    const float h = designH();
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return;
    }
    addChildWithZ(menu, 8);
    designerButton = GuiButton::create(designerButtonTag, GuiButton::KindStandard, buttonBorder, 50, 50, interfaceCyan);
    helpButton = GuiButton::create(helpButtonTag, GuiButton::KindStandard, buttonBorder, 40, 40, interfaceCyan);
    if (designerButton != nullptr) {
        designerButton->setImage("module_repair_symbol.png");
        designerButton->tooltip = "ship designer";
        designerButton->setAnchorPoint(Point(0.0f, 0.0f));
        designerButton->setPosition(Point(-60.0f, 140.0f));
        menu->addWidget(designerButton);
        blockingPanels.push_back(designerButton);
        slides_.push_back({designerButton, Point(15.0f, 140.0f), Point(-60.0f, 140.0f), 0.8f, 0.8f});
    }
    if (helpButton != nullptr) {
        helpButton->setImage("question_mark.png");
        helpButton->tooltip = "show help";
        helpButton->setAnchorPoint(Point(1.0f, 1.0f));
        helpButton->setPosition(Point(w + 86.0f, h - 185.0f));
        menu->addWidget(helpButton);
        blockingPanels.push_back(helpButton);
        slides_.push_back({helpButton, Point(w - 14.0f, h - 185.0f), Point(w + 86.0f, h - 185.0f), 0.8f, 0.8f});
    }
}


void GalaxyViewWindow::createStarMapCrosses() {
    // The faint crosses of the background stand on a grid about the galaxy's
    // centre; the star-map pass places them with the camera.
    for (int i = 0; i < 300; ++i) {
        engine::Sprite* cross = createSprite("star_map_cross.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f);
        if (cross == nullptr) {
            break;
        }
        cross->setOpacity(30);
        starMapCrosses.push_back(keep(cross));
    }
}

void GalaxyViewWindow::slidePanel(engine::Node* node, Point target, float seconds) {
    if (node == nullptr) {
        return;
    }
    node->cancelActions();
    node->startAction(MoveToNonLinear::create(seconds, target));
}

void GalaxyViewWindow::slideWithHelpButton(engine::Node* node) {
    if (node == nullptr || helpButton == nullptr) {
        return;
    }
    const auto help = std::find_if(slides_.begin(), slides_.end(),
                                   [this](const SlidePlaces& place) { return place.node == helpButton; });
    if (help == slides_.end()) {
        return;
    }
    SlidePlaces place = *help;
    const Point beside = node->getPosition() - helpButton->getPosition();
    place.node = node;
    place.shown = place.shown + beside;
    place.hidden = place.hidden + beside;
    slides_.push_back(place);
}

void GalaxyViewWindow::slideInPanels() {
    if (panelsShown) {
        return;
    }
    for (const SlidePlaces& place : slides_) {
        slidePanel(place.node, place.shown, place.inSeconds);
    }
    if (fleetManagerPanel != nullptr) {
        fleetManagerPanel->slideSlotWindow(true, 1.5f);
    }
    if (tipsSystem != nullptr && tipsSystem->objectivesPanel != nullptr) {
        tipsSystem->objectivesPanel->showPanel();
    }
    if (continueButton != nullptr) {
        slidePanel(continueButton, Point(designW() / 2.0f, designH() / 2.0f), 1.0f);
    }
    slideInputPanels(true);
    panelsShown = true;
}

void GalaxyViewWindow::slideOutPanels() {
    if (!panelsShown) {
        return;
    }
    for (const SlidePlaces& place : slides_) {
        slidePanel(place.node, place.hidden, place.outSeconds);
    }
    // The fleet strip goes with the fleet panel (a node of its own, rebuilt
    // with the fleet, so not in the table).
    if (fleetManagerPanel != nullptr) {
        fleetManagerPanel->slideSlotWindow(false, 1.0f);
    }
    // The tutorial checklist stands above the in-game menu: it slides away too.
    if (tipsSystem != nullptr && tipsSystem->objectivesPanel != nullptr) {
        tipsSystem->objectivesPanel->hidePanel();
    }
    if (rankNode != nullptr) {
        rankNode->hideUpgradeMenu();
    }
    if (droneUpgradePanel != nullptr) {
        droneUpgradePanel->hide();
    }
    if (starSystemPanel != nullptr) {
        starSystemPanel->hide();
    }
    if (continueButton != nullptr) {
        slidePanel(continueButton, Point(designW() / 2.0f, -200.0f), 1.0f);
    }
    slideInputPanels(false);
    for (engine::Sprite* arrow : {builderArrow, fortArrow, tutorialArrow}) {
        if (arrow != nullptr) {
            arrow->setVisible(false);
        }
    }
    if (fleetManagerPanel != nullptr && fleetManagerPanel->tutorialArrow != nullptr) {
        fleetManagerPanel->tutorialArrow->setVisible(false);
    }
    panelsShown = false;
}

void GalaxyViewWindow::showInGameMenu() {
    if (inGameMenu != nullptr) {
        slidePanel(inGameMenu, Point(designW() / 2.0f, designH() / 2.0f), 1.0f);
    }
    inGameMenuOpen = true;
    playInterfaceSound(SoundId::WindowSlideIn);
}

void GalaxyViewWindow::hideInGameMenu() {
    if (inGameMenu != nullptr) {
        slidePanel(inGameMenu, Point(designW() / 2.0f, designH() + inGameMenu->getContentSize().height / 2.0f + 50.0f),
                   1.0f);
    }
    inGameMenuOpen = false;
    playInterfaceSound(SoundId::WindowSlideOut);
    hideQuitConfirm();
}

void GalaxyViewWindow::startFadeOut() {
    MainMenuWindow::startFadeOut();
    inputGated = true;
}

void GalaxyViewWindow::startFadeIn() {
    MainMenuWindow::startFadeIn();
    inputGated = false;
}

void GalaxyViewWindow::showWindow() {
    MainMenuWindow::showWindow();
    GameState& state = GameState::instance();
    if (!state.galaxyLoaded) {
        return;
    }
    if (firstActivationDone) {
        showDesignHelpArrows(true);
        return;
    }
    firstActivationDone = true;
    bindGalaxy();
    openSlidesOnFirstVisit();
    showDesignHelpArrows(false);
}

void GalaxyViewWindow::showDesignHelpArrows(bool orCollection) {
    const PlayerProfile* profile = player();
    if (profile == nullptr || GameSettings::instance().disableGameTips) {
        return;
    }
    const bool designed = !profile->shipsDesigned.empty() || !profile->motherShipsDesigned.empty();
    if (builderArrow != nullptr) {
        builderArrow->setVisible(!designed);
    }
    // Designs but no mothership yet: the way to the ship collection.
    if (orCollection && designed && fleetManagerPanel != nullptr && fleetManagerPanel->tutorialArrow != nullptr &&
        profile->currentShipName.size() < 3) {
        fleetManagerPanel->tutorialArrow->setVisible(true);
    }
}

void GalaxyViewWindow::bindGalaxy() {
    GameState& state = GameState::instance();
    if (state.galaxy == nullptr || state.profile == nullptr || !flow.bind(*state.galaxy, *state.profile)) {
        logMessage("THE GALAXY COULD NOT BE SHOWN: THE MAP STAYS EMPTY");
        showInfoMessage("the galaxy could not be loaded!", 5.0f, infoSoundAutomatic);
        slideInPanels();
        return;
    }
    // The flow logged the home system and set the game-ended flag.
    if (rankNode != nullptr) {
        rankNode->refreshUpgradeRows();
    }
    if (weaponPanel != nullptr) {
        weaponPanel->updateDroneLabels();
    }
    initDecorPolygons();
    slideInPanels();
    refreshMissionPath();
    activateInputPanels();
}


void GalaxyViewWindow::onWheelUp(int) {
    if (isShown && !inputGated) {
        camera.wheelIn(windowClock);
    }
}

void GalaxyViewWindow::onWheelDown(int) {
    if (isShown && !inputGated) {
        camera.wheelOut(windowClock);
    }
}


void GalaxyViewWindow::zoomAtPoint(float duration, float worldX, float worldY) {
    camera.glideTo(windowClock, duration, Point(worldX, worldY));
}

// GalaxyMapHost.

void GalaxyViewWindow::addMapObject(GalaxyObject& object) { flow.addMapObject(object); }

void GalaxyViewWindow::removeMapObject(GalaxyObject& object) { flow.removeMapObject(object); }

bool GalaxyViewWindow::isOnMap(int32_t objectId) const { return flow.isOnMap(objectId); }

void GalaxyViewWindow::createResourceShip(StarSystemData& system) { flow.createResourceShip(system); }

void GalaxyViewWindow::showMessage(const std::string& text, float seconds) {
    showInfoMessage(text, seconds, infoSoundAutomatic);
}

void GalaxyViewWindow::enemyFleetDestroyed() {
    enemyDestroyedTime = menuClock;
    showEnemyFleetDestroyed();
}

void GalaxyViewWindow::countSystem(int collectedPoints, int heldSystems) {
    collectedPointsTally += collectedPoints;
    heldSystemsTally += heldSystems;
}

void GalaxyViewWindow::resourceShipArrived() { resourceArrivalTime = menuClock; }

void registerGalaxyWindows() {
    setMenuWindowMaker(MenuWindowGalaxyMap, [] { return GalaxyViewWindow::create(); });
    setMenuWindowMaker(MenuWindowGalaxyLoading, [] { return GalaxyLoadingWindow::create(); });
    setGalaxyLoadingStageReset([](MainMenuWindow& window) {
        if (auto* loading = dynamic_cast<GalaxyLoadingWindow*>(&window); loading != nullptr) {
            loading->resetStageLabels();
        }
    });
    windowCloseServices().galaxyViewGalaxy = []() -> GalaxyData* {
        return currentGalaxyView != nullptr ? currentGalaxyView->galaxy() : nullptr;
    };
    battleLoadingServices().galaxyCameraOffset = [] {
        return currentGalaxyView != nullptr ? currentGalaxyView->camera.scroll : Point();
    };
    profileServices().galaxyViewMessage = [](const std::string& text, float seconds, int sound) {
        if (currentGalaxyView != nullptr) {
            currentGalaxyView->showInfoMessage(text, seconds, sound);
        }
    };
}

}  // namespace game
