/*
 * Builds the framed tip panel and slides it between a shown and a hidden position that setup picks
 * for the host. A tip passes from pushTip, appendTip or the periodic checks into the queue; update
 * lets takeNextTip move the front one into the labels, and dismissTip slides it out and starts the
 * pause before the next. The stamps shownAt and dismissedAt together with currentType tell whether
 * a queued tip is on show, so takeNextTip and dismissTip change them as a set. create has to be
 * followed by one setup call, since the positions and hooks come from there.
 */
#include "game/menus/GameTipsSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/gui/TextHelpers.h"
#include "game/menus/GalaxyTutorialPanel.h"
#include "game/shell/AudioManager.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameModes.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float notchLength = 100.0f;
constexpr float frameCorner = 10.0f;
constexpr float textMargin = 40.0f;
constexpr float tipPanelScale = 0.95f;
// Compared with a strict greater-than, so the reminder comes at 2 points; the wave limit below
// likewise means 3 waves.
constexpr int32_t rankReminderPoints = 1;
constexpr int32_t expandFleetWaves = 2;
constexpr std::size_t previousTipMinimumLength = 10;
constexpr float previousTipMessageSeconds = 3.0f;
// A mothership name as long as this or shorter is none (a new profile holds "-").
constexpr std::size_t shipNameMinimumLength = 3;
constexpr float galaxyShownX = 10.0f;
constexpr float galaxyY = 200.0f;
// Extra height above the screen for the waves host, whose panel hangs from its top edge: at y =
// screen height + 300 + 50 the lower edge of the unscaled panel is 50 above the screen.
constexpr float wavesHiddenDrop = 50.0f;
constexpr int previousButtonSide = 40;
constexpr float previousButtonGap = 10.0f;

// Read afresh at each call, so a change of the setting takes effect at the next tick or push.
bool tipsDisabled() {
    return GameSettings::instance().disableGameTips;
}

void playSlideSound() {
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::WindowSlideOut, AudioChannel::Hud);
    }
}

engine::Size screenSize() {
    return engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

}  // namespace

GameTipsSystem::~GameTipsSystem() = default;

// A failed init gives up the reference held from new, which frees the half-built panel. On success
// that reference goes to the autorelease pool, so the caller must add or retain the system to keep
// it.
GameTipsSystem* GameTipsSystem::create() {
    auto* system = new GameTipsSystem();
    if (!system->init()) {
        system->release();
        return nullptr;
    }
    return engine::autoreleased(system);
}

bool GameTipsSystem::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const float W = panelWidth;
    const float H = panelHeight;
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(W, H, notchLength), cornerDecorLines(W, H), frameCorner);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(W, H));

    titleLabel = createLabel("futurism_19p.fnt", "INFO", Point(0.5f, 1.0f), Point(W / 2.0f, H - 20.0f), this,
                             noZOrder, 1.0f);
    titleLabel->setColor(engine::RgbColor{0, 255, 0});
    textLabel = createLabel("futurism_19p.fnt", "", Point(0.0f, 1.0f), Point(35.0f, H - 55.0f), this, noZOrder, 1.0f);

    GuiMenu* menu = GuiMenu::create(this);
    dismissButton = createIconButton(dismissTag, 25, 25, "dismiss_x_25.png");
    if (menu == nullptr || dismissButton == nullptr) {
        return false;
    }
    menu->setPosition(Point(0.0f, 0.0f));
    addChild(menu);
    dismissButton->setAnchorPoint(Point(1.0f, 0.0f));
    dismissButton->setPosition(Point(W - 20.0f, 20.0f));
    dismissButton->tooltip = "dismiss game tip";
    menu->addWidget(dismissButton);

    scheduleRepeating(&GameTipsSystem::update, updateInterval);
    // A hudScale of 0 or less leaves the node's scale alone. Node and blur get the same factor so
    // that they stay matched: a hudScale of 1 gives 0.95 for both.
    if (hudScale > 0.0f) {
        setScale(tipPanelScale * hudScale);
        setBlurScale(tipPanelScale * hudScale);
    }
    return true;
}

void GameTipsSystem::createPreviousTipButton(bool belowHelp) {
    if (hooks.window == nullptr) {
        return;
    }
    // The menu hangs in the host's window, not in the panel, so the button stays put while the
    // panel slides; its events still come to this system's widgetEvent.
    GuiMenu* menu = GuiMenu::create(this);
    previousTipButton = createIconButton(previousTipTag, previousButtonSide, previousButtonSide, "game_tip_symbol.png");
    if (menu == nullptr || previousTipButton == nullptr) {
        logMessage("PREVIOUS TIP BUTTON COULD NOT BE MADE");
        previousTipButton = nullptr;
        return;
    }
    hooks.window->addChild(menu);
    previousTipButton->tooltip = "show previous game tip";
    // The anchor faces the help button: placed below, the button hangs down from its position,
    // placed above, it grows upwards. With a help button 40 high the step is 40 + 10 = 50.
    previousTipButton->setAnchorPoint(Point(1.0f, belowHelp ? 1.0f : 0.0f));
    Point place(static_cast<float>(engine::designWidth) - 20.0f, 200.0f);
    if (hooks.helpButton != nullptr) {
        const float step = hooks.helpButton->getContentSize().height + previousButtonGap;
        place = hooks.helpButton->getPosition();
        place.y += belowHelp ? -step : step;
    }
    previousTipButton->setPosition(place);
    previousButtonPosition = place;
    menu->addWidget(previousTipButton);
    if (hooks.addHitArea) {
        hooks.addHitArea(previousTipButton);
    }
}

void GameTipsSystem::setup(int32_t hostKind, const GameTipsHooks& hostHooks) {
    // A second call would add another button, overlay and objectives panel to the host, so host
    // doubles as the already-set-up mark.
    if (host != -1) {
        logMessage("ERROR! initing game tips system twice!");
        return;
    }
    host = hostKind;
    // Stored before the switch because the cases and createPreviousTipButton read the window, help
    // button and positions from hooks.
    hooks = hostHooks;
    const engine::Size screen = screenSize();
    switch (host) {
    case TipsHostGalaxyMap:
        shownPosition = Point(galaxyShownX, galaxyY);
        hiddenPosition = Point(galaxyShownX - 2.0f * screen.width, galaxyY);
        setAnchorPoint(Point(0.0f, 0.0f));
        if (hooks.window != nullptr) {
            overlayDrawNode = engine::DrawNode::create();
            if (overlayDrawNode != nullptr) {
                hooks.window->addChild(overlayDrawNode);
            }
            objectivesPanel = GalaxyTutorialPanel::create();
            if (objectivesPanel != nullptr) {
                objectivesPanel->owner = this;
                hooks.window->addChild(objectivesPanel);
                if (hooks.addHitArea && objectivesPanel->toggleButton != nullptr) {
                    hooks.addHitArea(objectivesPanel->toggleButton);
                }
            }
        }
        createPreviousTipButton(true);
        break;
    case TipsHostShipDesigner:
        shownPosition = Point(screen.width / 2.0f, screen.height / 2.0f);
        // The centre anchor puts the middle of the panel one panel height above the screen, so the
        // unscaled lower edge is 150 clear of it.
        hiddenPosition = Point(screen.width / 2.0f, screen.height + panelHeight);
        setAnchorPoint(Point(0.5f, 0.5f));
        createPreviousTipButton(false);
        break;
    case TipsHostWaves:
        shownPosition = hooks.wavesShownPosition;
        hiddenPosition = Point(screen.width / 2.0f, screen.height + panelHeight + wavesHiddenDrop);
        setAnchorPoint(Point(0.5f, 1.0f));
        break;
    default:
        break;
    }
    // Starts off screen without a slide; showPanel later moves the panel from here.
    setPosition(hiddenPosition);
}

// The order matters: the mothership tip is dropped before the queue is looked at, so a finished
// one is never taken in the same tick, and a dismissal made there holds the next tip back for a
// full pause.
void GameTipsSystem::update(float) {
    if (isVisible() && tipsDisabled()) {
        setVisible(false);
        return;
    }
    // Shapes drawn into the overlay last only until the next update, so whoever draws there must
    // do so again each tick.
    if (overlayDrawNode != nullptr) {
        overlayDrawNode->clearShapes();
    }
    dropFinishedMothershipTip();
    // While a tip is on show dismissedAt is -1, which fails the test against -1 and blocks the
    // queue. After a dismissal at 12.0 the next tip waits until menuClock has passed 13.0. The
    // host is asked last, only when a tip is otherwise due.
    if (!queue.empty() && menuClock - dismissedAt > pauseBetweenTips && dismissedAt > -1.0f && hostHasRoom()) {
        takeNextTip();
    }
    if (currentType >= 0 && shownAt > 0.0f && menuClock - shownAt > dismissLockSeconds) {
        canDismiss = true;
    }
    // lastCheckAt starts at -1, so the first check runs once menuClock reaches 2 s and later ones
    // at least 3 s apart.
    if (menuClock - lastCheckAt < checkInterval) {
        return;
    }
    runPeriodicChecks();
    lastCheckAt = menuClock;
}

void GameTipsSystem::takeNextTip() {
    logMessage("TIP_STACK_SIZE: %d", static_cast<int>(queue.size()));
    // Copied before pop_front, which destroys the queue's own record. The copy is also kept in
    // currentTip so that stepAside can put it back.
    const GameTip tip = queue.front();
    queue.pop_front();
    // The wrap width is the unscaled panel width less the margin, 350 - 40 = 310.
    wrapTextToWidth(tip.text, textLabel, getContentSize().width - textMargin);
    titleLabel->setLabelText(tip.title);
    showPanel();
    logMessage("SHOWING TIP OF TYPE: %d   DURATION: %f", tip.type, static_cast<double>(tip.duration));
    currentType = tip.type;
    currentDuration = tip.duration;
    currentTip = tip;
    shownAt = menuClock;
    dismissedAt = -1.0f;
    canDismiss = false;
}

void GameTipsSystem::dropFinishedMothershipTip() {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr || profile->currentShipName.size() <= shipNameMinimumLength ||
        profile->isSlotUnderConstruction(motherShipSlot)) {
        return;
    }
    // Runs every tick, so a mothership tip queued after the ship is finished goes too. dismissTip
    // resets currentType, which keeps the slide-out from being started again next tick.
    std::erase_if(queue, [](const GameTip& tip) { return tip.type == TipMothership; });
    if (currentType == TipMothership) {
        logMessage("MOTHERSHIP COMPLETE: ITS TIP GOES");
        dismissTip();
    }
}

void GameTipsSystem::runPeriodicChecks() {
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    if (GameMode == gameModeConquest) {
        if (objectivesPanel != nullptr && objectivesPanel->isVisible()) {
            if (GalaxyTutorialPanel::allObjectivesDone(*profile)) {
                objectivesPanel->setVisible(false);
            } else {
                objectivesPanel->checkObjectives();
            }
        }
        // A reference into the profile: setting it below marks the reminder as given for that
        // profile, not just for this panel.
        bool& reminded = profile->tutorialFlags[FlagTipSpendRankPoints];
        if (host == TipsHostGalaxyMap && profile->rankPoints > rankReminderPoints && !reminded) {
            logMessage("SPEND RANK POINTS SHOWN!");
            if (tipsDisabled()) {
                logMessage("GAME TIPS DISABLED!");
            } else {
                if (hooks.showRankMenuArrow) {
                    hooks.showRankMenuArrow();
                }
                // Queued here directly because the arrow hook has just been called; pushTip calls
                // it as well for this tip.
                const GameTip tip = makeGameTip(TipUseRankPoints, menuClock);
                logMessage("INCREASING TIP STACK SIZE %d + 1, WITH TIP OF TYPE: %d", static_cast<int>(queue.size()),
                           tip.type);
                queue.push_back(tip);
            }
            // Set even when tips are disabled, so turning them on later doesn't bring this
            // reminder back. The expand-fleet flag below behaves the same way.
            reminded = true;
        }
    }
    bool& expandShown = profile->tutorialFlags[FlagTipExpandFleet];
    if (GameMode == gameModeWaves && host == TipsHostWaves && profile->waveCount > expandFleetWaves &&
        profile->shipsDesigned.empty() && !expandShown) {
        pushTip(TipExpandFleet);
        expandShown = true;
    }
}

void GameTipsSystem::pushTip(int32_t type) {
    // Tested before the arrow hook as well as in appendTip, otherwise the arrow would appear with
    // tips turned off.
    if (tipsDisabled()) {
        logMessage("GAME TIPS DISABLED!");
        return;
    }
    const GameTip tip = makeGameTip(type, menuClock);
    if (tip.type == TipUseRankPoints && hooks.showRankMenuArrow) {
        hooks.showRankMenuArrow();
    }
    appendTip(tip);
}

void GameTipsSystem::appendTip(const GameTip& tip) {
    if (tipsDisabled()) {
        logMessage("GAME TIPS DISABLED!");
        return;
    }
    if (tip.type < 0) {
        logMessage("INVALID TIP TYPE! %f", static_cast<double>(menuClock));
        return;
    }
    logMessage("INCREASING TIP STACK SIZE %d + 1, WITH TIP OF TYPE: %d", static_cast<int>(queue.size()), tip.type);
    queue.push_back(tip);
}

void GameTipsSystem::showPanel() {
    onScreen_ = true;
    // Stops a slide still under way, so that two moves don't pull the panel to different places.
    // dismissTip does the same.
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, shownPosition));
    playSlideSound();
    if (hooks.onPanelShown) {
        hooks.onPanelShown();
    }
}

// Leaves the label texts alone, which is what lets the previous-tip button show the last one
// again. Stamping dismissedAt starts the pause, also when the panel held a recalled text.
void GameTipsSystem::dismissTip() {
    onScreen_ = false;
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, hiddenPosition));
    dismissedAt = menuClock;
    currentType = -1;
    shownAt = -1.0f;
    currentTip = GameTip{};
    playSlideSound();
    if (hooks.onTipDismissed) {
        hooks.onTipDismissed();
    }
}

void GameTipsSystem::stepAside() {
    // Without this test a call with the panel already away would restart the pause and replay the
    // slide sound.
    if (!onScreen_) {
        return;
    }
    if (currentType >= 0) {
        // Must come before dismissTip, which clears currentTip and currentType. A recalled text
        // has type -1 and isn't queued again.
        queue.push_front(currentTip);
    }
    dismissTip();
}

void GameTipsSystem::widgetEvent(int tag, int code, engine::Node*) {
    if (code != GuiEventReleased) {
        return;
    }
    if (tag == dismissTag) {
        logMessage("DISMISS TIPS WND!: %f", static_cast<double>(menuClock));
        dismissTip();
    } else if (tag == previousTipTag) {
        // Needs at least 11 characters in the label. Recalling calls showPanel alone, so
        // currentType stays as it is and no new tip is taken from the queue.
        if (textLabel != nullptr && textLabel->getLabelText().size() > previousTipMinimumLength) {
            showPanel();
        } else if (hooks.showInfoMessage) {
            hooks.showInfoMessage("no previous tip to show", previousTipMessageSeconds);
        }
    }
}

}  // namespace game
