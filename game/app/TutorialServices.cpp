/*
 * Builds the tutorial and options panels for the battle HUD and fills the HUD's table of panel
 * makers with the functions that create and drive them. The HUD handles the panels as plain nodes
 * and the table's entries cast them back unchecked, so a node passed to an entry must come from
 * the matching creator. The panels' hooks reach the battle and the help arrows through the HUD
 * they were made for, which they hold by reference.
 */
#include "game/app/TutorialServices.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/scene/ActionColors.h"
#include "game/battle/AIObject.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/hud/GameHUDLayer.h"
#include "game/menus/GameOptionsPanel.h"
#include "game/menus/TutorialPanel.h"
#include "game/shell/GameState.h"

namespace game {

namespace {

constexpr float labelFadeSeconds = 1.0f;
constexpr float cameraGlideSeconds = 0.5f;

void holdBattle(GameHUDLayer& hud) {
    hud.hideHud();
    GameLayer* layer = hud.battleLayer;
    // A battle already won or lost is not paused; either time above 0 marks it as decided.
    if (layer != nullptr && layer->victoryTime <= 0.0f && layer->defeatTime <= 0.0f) {
        layer->pauseBattle();
    }
}

// Closing the start tutorial brings in the three positioning labels and stops forcing the
// tutorial; any other closing leads to the pause menu. In both cases the camera then glides to the
// first player ship, if there is one.
void afterTutorialClosed(GameHUDLayer& hud, bool endedStartMode) {
    battleTutorialActive = false;
    if (endedStartMode) {
        for (int i = 0; i < 3; ++i) {
            if (engine::Node* label = hud.fleetPositioningNode(i)) {
                // An invisible node would show nothing of the fade, so it is switched on first.
                label->setVisible(true);
                label->startAction(engine::FadeIn::create(labelFadeSeconds));
            }
        }
        GameState::instance().forceShowTutorial = false;
    } else {
        hud.openPauseMenu(true);
    }
    GameLayer* layer = hud.battleLayer;
    if (layer != nullptr && !layer->playerShips.empty() && layer->playerShips.front() != nullptr) {
        layer->startCameraGlide(layer->playerShips.front()->getPosition(), cameraGlideSeconds);
    }
}

engine::Node* createBattleTutorial(GameHUDLayer& hud) {
    TutorialPanel* panel = TutorialPanel::create(SlideSetBattle);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->hooks.onOpen = [&hud] { holdBattle(hud); };
    panel->hooks.onClose = [&hud](bool endedStartMode) { afterTutorialClosed(hud, endedStartMode); };
    panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // Parks the panel above the screen. With a design height of 1080 and a panel height of 800 the
    // centre lies at 1880 and the lower edge at 1480, 400 above the top.
    panel->setPosition(engine::Point(static_cast<float>(engine::designWidth) / 2.0f,
                                     static_cast<float>(engine::designHeight) + panel->height));
    panel->setVisible(false);
    panel->buildSlideIndex();
    hud.addChild(panel);
    return panel;
}

engine::Node* createBattleOptions(GameHUDLayer& hud) {
    // Set before create(), so the panel is built with its host already known.
    OptionsPanelHost = OptionsHostBattleHud;
    GameOptionsPanelHooks hooks;
    hooks.dismissListener = &hud;
    hooks.applyTipsSwitch = [&hud](bool on) {
        // The arrows are looked up when the switch is used, so those added after the panel was
        // made are included.
        for (engine::Node* arrow : hud.helpArrows) {
            arrow->setVisible(on);
        }
    };
    GameOptionsPanel* panel = GameOptionsPanel::create(hooks);
    if (panel == nullptr) {
        return nullptr;
    }
    panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
    panel->setPosition(engine::Point(static_cast<float>(engine::designWidth) / 2.0f,
                                     static_cast<float>(engine::designHeight) + panel->height));
    hud.addChild(panel);
    return panel;
}

}  // namespace

void registerBattleTutorialPanels() {
    BattleHudPanelMakers& makers = battleHudPanelMakers();
    makers.createTutorialPanel = createBattleTutorial;
    makers.openTutorialPanel = [](engine::Node* node, bool withStartButton) {
        auto* panel = static_cast<TutorialPanel*>(node);
        // Added before open(), so the panel comes in with the button already on it.
        if (withStartButton) {
            panel->addStartButton();
        }
        panel->open();
    };
    makers.closeTutorialPanel = [](engine::Node* node) { static_cast<TutorialPanel*>(node)->close(); };
    makers.updateTutorialPanel = [](engine::Node* node, float dt) { static_cast<TutorialPanel*>(node)->update(dt); };
    makers.createOptionsPanel = createBattleOptions;
    makers.showOptionsPanel = [](engine::Node* node, bool shown) {
        auto* panel = static_cast<GameOptionsPanel*>(node);
        if (shown) {
            panel->showPanel();
        } else {
            panel->hidePanel();
        }
    };
    makers.updateOptionsPanel = [](engine::Node* node) { static_cast<GameOptionsPanel*>(node)->finishHide(); };
}

}  // namespace game
