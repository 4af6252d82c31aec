// The galaxy map's way into battle and on after a campaign: the battle
// prompt, deploying the fleet into the battle loading window, the retreat
// from the prompt, the "enemy fleet destroyed" notice, and endless mode.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionTransforms.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/BattleReturn.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_panels/BattlePromptPanel.h"
#include "game/gui/Easing.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MouseCursor.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuWindowId.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/PlayerWaits.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

// Runs each step into and out of battle as a stamp plus a timed follow-up: a handler checks the
// profile, starts slides and sounds and records menuClock, and a later update acts on the time
// passed. deployFleet stamps deployTime and updateDeploy then opens the battle loading window;
// showEnemyFleetDestroyed makes an invisible label that drawFleetDestroyedNotice animates. The
// prompt's two methods share flow.battlePromptShown, so repeating either does nothing.
// profile->showBattlePrompt is a separate flag that hiding leaves set and retreating clears.
constexpr int mothershipSlot = 1000;
constexpr float promptSlideSeconds = 0.75f;
constexpr float deployDelay = 1.0f;
// Seconds the notice stays invisible after it was asked for; drawFleetDestroyedNotice takes them
// off its elapsed time.
constexpr float noticeDelay = 2.5f;

float designW() { return static_cast<float>(engine::designWidth); }
float designH() { return static_cast<float>(engine::designHeight); }

}  // namespace

void GalaxyViewWindow::showBattlePrompt() {
    PlayerProfile* profile = player();
    if (profile == nullptr || flow.battlePromptShown || profile->gameComplete || profile->gameFailed) {
        return;
    }
    StarSystemData* current = flow.currentSystem;
    if (current == nullptr || current->queens.empty()) {
        logMessage("BATTLEPROMPT ERROR! EI QUEENEJA JA BATTLE PROMPT SHOW!");
        // Without a queen there is nobody to fight, so the request kept in the profile is dropped
        // as well and does not stay pending.
        profile->showBattlePrompt = false;
        return;
    }
    if (battlePrompt != nullptr) {
        slidePanel(battlePrompt, promptShownPosition, promptSlideSeconds);
        battlePrompt->showSystemQueens(*current);
    }
    profile->showBattlePrompt = true;
    flow.battlePromptShown = true;
    playInterfaceSound(SoundId::WindowSlideIn);
}

// Clears the flow's flag alone. deployFleet relies on this: the prompt slides away while the
// profile still records that a battle prompt was due.
void GalaxyViewWindow::hideBattlePrompt() {
    if (!flow.battlePromptShown) {
        return;
    }
    slidePanel(battlePrompt, promptHiddenPosition, promptSlideSeconds);
    flow.battlePromptShown = false;
    playInterfaceSound(SoundId::WindowSlideOut);
}

// The checks run before anything changes, so a refused deployment leaves the prompt standing and,
// except for a missing system, shows why. Once they pass, the method saves, starts the fades and
// slides and stamps deployTime; the window change itself is left to updateDeploy.
void GalaxyViewWindow::deployFleet() {
    PlayerProfile* profile = player();
    if (profile == nullptr) {
        return;
    }
    if (profile->turnCount >= profile->turnCap) {
        showInfoMessage("turn cap reached", 3.0f, infoSoundAutomatic);
        return;
    }
    // A ship name of fewer than four characters counts as no mothership: "abc" is refused, "abcd"
    // passes.
    if (profile->currentShipName.size() < 4) {
        showInfoMessage("build mothership first", 2.0f, infoSoundAutomatic);
        return;
    }
    if (profile->isSlotUnderConstruction(mothershipSlot)) {
        showInfoMessage("mothership is under construction", 2.0f, infoSoundAutomatic);
        return;
    }
    if (flow.currentSystem == nullptr) {
        return;
    }
    // The campaign is saved before the battle; the label says how that went.
    const bool saved = galaxy() != nullptr && galaxy()->saveAll(*profile);
    // A failed save does not stop the battle: it is logged, and the label below turns red with the
    // other text.
    if (!saved) {
        logMessage("THE GAME COULD NOT BE SAVED BEFORE THE BATTLE");
    }
    // Read before hideBattlePrompt starts moving the panel, so that the label appears under the
    // prompt's resting place. With the fallback height of 400 its centre lies 400 / 2 + 40 = 240
    // below the prompt's position.
    const Point promptAt = battlePrompt != nullptr ? battlePrompt->getPosition() : promptShownPosition;
    const float promptHeight = battlePrompt != nullptr ? battlePrompt->getContentSize().height : 400.0f;
    deployLabel = createLabel("futurism_24p.fnt", saved ? "game saved!" : "the game could not be saved!",
                              Point(0.5f, 0.5f), promptAt - Point(0.0f, promptHeight / 2.0f + 40.0f), this, 30, 1.25f);
    deployLabel->setOpacity(0);
    deployLabel->setColor(saved ? engine::RgbColor{255, 255, 0} : engine::RgbColor{255, 0, 0});
    smoothLabelFont(deployLabel);
    deployLabel->startAction(engine::Spawn::createWithTwo(engine::FadeIn::create(0.25f), engine::ScaleTo::create(0.25f, 1.0f)));

    hideBattlePrompt();
    playInterfaceSound(SoundId::SwordTransition);
    GameState& state = GameState::instance();
    state.setBatchSpritesEnabled(true);
    state.setCurrentStarSystem(flow.currentSystem);
    // From here updateDeploy counts; a negative deployTime means no deployment is under way.
    deployTime = menuClock;
    startPlayerWait(PlayerWait::DeployToBattle);
    slideOutPanels();
    if (state.mouseCursor != nullptr && state.mouseCursor->arrowSprite != nullptr) {
        state.mouseCursor->arrowSprite->startAction(engine::FadeOut::create(1.0f));
    }
}

// Does nothing until more than deployDelay has passed since the stamp, which gives the save label
// and the panel slides time to be seen.
void GalaxyViewWindow::updateDeploy() {
    if (deployTime < 0.0f || menuClock - deployTime <= deployDelay) {
        return;
    }
    // Reset before the window is asked for, so that the following updates do not ask for it again.
    deployTime = -1.0f;
    if (menuManager != nullptr) {
        showMenuWindow(menuManager, MenuWindowBattleLoading, defaultTransitionSeconds);
    }
}

// Hides the prompt and withdraws the request first, then looks for a system to fall back to. When
// chooseRetreatSystem finds none the fleet stays where it is, with the prompt gone all the same.
void GalaxyViewWindow::retreatFromPrompt() {
    hideBattlePrompt();
    if (PlayerProfile* profile = player(); profile != nullptr) {
        profile->showBattlePrompt = false;
    }
    if (StarSystemData* target = chooseRetreatSystem(flow); target != nullptr) {
        retreatTo(flow, warp, *target);
    }
}

// The label doubles as the "already shown" mark: while it exists further calls return at once, so
// the notice and its sound come once.
void GalaxyViewWindow::showEnemyFleetDestroyed() {
    if (fleetDestroyedLabel != nullptr) {
        return;
    }
    fleetDestroyedLabel = createLabel("whiteGlowSmall.fnt", "enemy fleet destroyed", Point(0.5f, 0.5f),
                                      Point(designW() / 2.0f, designH() - 150.0f), this, 30, 1.0f);
    fleetDestroyedLabel->setColor(engine::RgbColor{0, 255, 0});
    smoothLabelFont(fleetDestroyedLabel);
    fleetDestroyedLabel->setOpacity(0);
    playInterfaceSound(SoundId::GlitchedItem);
    fleetDestroyedStart = menuClock;
}

void GalaxyViewWindow::drawFleetDestroyedNotice() {
    if (fleetDestroyedLabel == nullptr || fleetDestroyedStart < 0.0f) {
        return;
    }
    const float e = menuClock - fleetDestroyedStart - noticeDelay;
    if (e <= 0.0f) {
        return;
    }
    // e counts from the end of the delay. The text shrinks from 4.5 times its size to 1 during the
    // first second while it fades in, holds until e = 2, then fades out in half a second: at e =
    // 2.25 fade is 1 - 0.25 * 2 = 0.5 and the opacity 127.
    const float s1 = smootherstep(std::min(e, 1.0f));
    const float s2 = smootherstep(std::min(e, 2.0f) / 2.0f);
    const float fade = e > 2.0f ? 1.0f - std::min(e - 2.0f, 0.5f) * 2.0f : 1.0f;
    fleetDestroyedLabel->setScale(1.0f + (1.0f - s1) * 3.5f);
    fleetDestroyedLabel->setOpacity(static_cast<uint8_t>(255.0f * s1 * fade));
    // A green ring about the current system grows to 300 map units in two seconds and thins out as
    // it grows; at full size its alpha would be 0, so it is left out from then on.
    if (flow.currentSystem != nullptr && s2 < 1.0f) {
        drawNodes[0]->appendArc(worldToScreen(flow.currentSystem->position), 300.0f * s2 * camera.zoom, 60, 0.0f, 1.0f,
                                8.0f, engine::RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f - s2}, false);
    }
}

// The button is the guard against a second prompt, as the label is for the fleet notice.
void GalaxyViewWindow::showEndlessPrompt() {
    if (continueButton != nullptr) {
        return;
    }
    endlessMenu = GuiMenu::create(this);
    if (endlessMenu == nullptr) {
        return;
    }
    endlessMenu->setPosition(Point());
    addChildWithZ(endlessMenu, 24);
    continueButton = GuiButton::create(continueTag, GuiButton::KindStandard, InterfaceColors::cyan, 110, 30,
                                       InterfaceColors::panelFill);
    if (continueButton == nullptr) {
        return;
    }
    continueButton->setLabel("continue", "futurism_19p.fnt", 1.0f);
    continueButton->setAnchorPoint(Point(0.5f, 0.5f));
    continueButton->setPosition(Point(designW() / 2.0f, designH() / 2.0f));
    endlessMenu->addWidget(continueButton);
    // Made a child of the button and placed from its size, so the question leaves with it when
    // continueAsEndless slides the button away.
    engine::LabelBMFont* question =
        createLabel("futurism_24p.fnt", "continue in endless mode?", Point(0.5f, 0.0f),
                    Point(continueButton->getContentSize().width / 2.0f, continueButton->getContentSize().height + 10.0f),
                    continueButton, 1, 1.0f);
    question->setColor(engine::RgbColor{255, 255, 0});
}

// Undoes the end of the campaign in two parts: the end screen's nodes fade or slide off over a
// second, while the flags change at once.
void GalaxyViewWindow::continueAsEndless() {
    logMessage("CONTINUE GAME AS ENDLESS MODE!");
    for (engine::Node* node : {static_cast<engine::Node*>(endTitle), static_cast<engine::Node*>(endDecors[0]),
                               static_cast<engine::Node*>(endDecors[1]), static_cast<engine::Node*>(endSubtitle)}) {
        if (node != nullptr) {
            node->startAction(engine::FadeOut::create(1.0f));
        }
    }
    for (GuiButton* button : {continueButton, endGameButton}) {
        if (button != nullptr) {
            slidePanel(button, Point(designW() / 2.0f, -200.0f), 1.0f);
        }
    }
    if (PlayerProfile* profile = player(); profile != nullptr) {
        // Both have to go: showBattlePrompt refuses to open while either one is set.
        profile->gameComplete = false;
        profile->gameFailed = false;
        profile->endlessMode = true;
    }
    flow.gameEndState = -1;
    // The campaign goes on: the map's commands are open again.
    flow.gameEnded = false;
}

}  // namespace game
