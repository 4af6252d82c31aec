/*
 * Builds the in-game options panel and runs its slide in and out. hideTime carries the state
 * between the methods: -1 means that a hide may run, and a larger value is the clock reading of
 * the last hide. showPanel sets it to -1, hidePanel stamps it and saves the settings, and
 * finishHide waits on that stamp before it makes the panel invisible. The tips switch changes the
 * settings in memory at once, while the file is written only by hidePanel.
 */
#include "game/menus/GameOptionsPanel.h"

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "game/battle/BattleGlobals.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/PanelParts.h"
#include "game/menus/VolumeAdjustDialog.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::logMessage;
using engine::Point;

// create copies this into the new panel, so a later change leaves existing panels as they are.
int32_t OptionsPanelHost = OptionsHostGalaxyMap;

namespace {

constexpr float notchLength = 90.0f;
constexpr float frameCorner = 10.0f;
constexpr float dialogDrop = 30.0f;
constexpr float switchGap = 40.0f;

engine::Size screenSize() {
    return engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
}

}  // namespace

GameOptionsPanel::~GameOptionsPanel() = default;

GameOptionsPanel* GameOptionsPanel::create(const GameOptionsPanelHooks& hooks) {
    auto* panel = new GameOptionsPanel();
    panel->width = 300.0f;
    panel->height = 480.0f;
    // Zero counts as already hidden: a hidePanel that comes before hideTime is first set to -1
    // returns without sliding or saving.
    panel->hideTime = 0.0f;
    panel->host = OptionsPanelHost;
    panel->hooks = hooks;
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

bool GameOptionsPanel::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const float w = width;
    const float h = height;
    GuiWindow* frame = createPanelFrame(notchedPanelOutline(w, h, notchLength), cornerDecorLines(w, h), frameCorner);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(w, h));

    volumeDialog = VolumeAdjustDialog::create();
    if (volumeDialog == nullptr) {
        return false;
    }
    volumeDialog->setAnchorPoint(Point(0.5f, 0.5f));
    volumeDialog->setPosition(Point(w / 2.0f, h / 2.0f - dialogDrop));
    addChild(volumeDialog);

    tipsSwitch = GuiSwitch::create(tipsSwitchTag, GuiSwitch::StyleSlide, InterfaceColors::amber, "game tips/tutorial");
    GuiButton* dismiss = createCloseButton(dismissTag);
    // Two menus, because a menu reports to one listener: the dismiss button goes to the host, the
    // switch to this panel.
    GuiMenu* dismissMenu = GuiMenu::create(hooks.dismissListener);
    GuiMenu* switchMenu = GuiMenu::create(this);
    if (tipsSwitch == nullptr || dismiss == nullptr || dismissMenu == nullptr || switchMenu == nullptr) {
        return false;
    }
    // The switch is placed from the dialog's real height, so it keeps its gap if the dialog grows.
    // The dialog's centre is at 480 / 2 - 30 = 210; were it 200 high, its top would be 310 and the
    // switch's centre 350.
    const float dialogTop = volumeDialog->getPosition().y + volumeDialog->getContentSize().height / 2.0f;
    tipsSwitch->setAnchorPoint(Point(0.5f, 0.5f));
    tipsSwitch->setPosition(Point(w / 2.0f, dialogTop + switchGap));
    // The setting is stored the other way round: disableGameTips false shows the switch on.
    tipsSwitch->setOnInstant(!GameSettings::instance().disableGameTips);
    dismiss->setAnchorPoint(Point(1.0f, 1.0f));
    dismiss->setPosition(Point(w - 20.0f, h - 20.0f));
    dismissMenu->setPosition(Point(0.0f, 0.0f));
    addChild(dismissMenu);
    dismissMenu->addWidget(dismiss);
    switchMenu->setPosition(Point(0.0f, 0.0f));
    addChild(switchMenu);
    switchMenu->addWidget(tipsSwitch);
    return true;
}

float GameOptionsPanel::hostClock() const {
    return host == OptionsHostBattleHud ? gameTime : menuClock;
}

void GameOptionsPanel::showPanel() {
    logMessage("OPTIONS PANEL SHOWN");
    // Also calls off a pending finishHide, which would otherwise make a panel shown again within
    // the 2 s invisible.
    hideTime = -1.0f;
    setVisible(true);
    const engine::Size screen = screenSize();
    // Stops a slide still under way, so that two moves do not pull the panel to different places.
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, Point(screen.width / 2.0f, screen.height / 2.0f)));
}

void GameOptionsPanel::hidePanel() {
    if (hideTime > -1.0f) {
        return;
    }
    const engine::Size screen = screenSize();
    cancelActions();
    startAction(MoveToNonLinear::create(slideSeconds, Point(screen.width / 2.0f, screen.height + height)));
    // The battle HUD is left out: its hook is not called even when set.
    if (host != OptionsHostBattleHud && hooks.onHideStarted) {
        hooks.onHideStarted();
    }
    hideTime = hostClock();
    lastSaveOk_ = GameSettings::instance().save();
    // Counts attempts, so a failed save raises it too.
    ++saveCount_;
    if (!lastSaveOk_) {
        logMessage("OPTIONS COULD NOT BE SAVED TO CONF.CFG");
    }
}

void GameOptionsPanel::finishHide() {
    // Compares with gameTime, so it suits only the battle host, whose stamp comes from that clock.
    // Hidden at 10.0, the panel goes invisible on the first call after 12.0, well past the
    // half-second slide.
    if (hideTime > -1.0f && gameTime - hideTime > battleHideSeconds) {
        setVisible(false);
        logMessage("OPTIONS PANEL HIDDEN");
        hideTime = -1.0f;
    }
}

// The event code is ignored and the switch's own state read instead, so a repeated event just
// writes the same value again.
void GameOptionsPanel::widgetEvent(int tag, int, engine::Node*) {
    if (tag != tipsSwitchTag || tipsSwitch == nullptr) {
        return;
    }
    const bool on = tipsSwitch->isOn();
    GameSettings::instance().disableGameTips = !on;
    logMessage("GAME_TIPS_STATE_SET_TO: %d", on ? 1 : 0);
    if (hooks.applyTipsSwitch) {
        hooks.applyTipsSwitch(on);
    }
}

}  // namespace game
