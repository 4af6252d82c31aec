#pragma once
// GameTipsSystem shows the game's hints one at a time in a framed panel that
// slides onto the screen. The galaxy map, the ship designer and the waves
// window each own one. Hints are GameTip records in a first-in, first-out
// queue: pushTip makes one of a fixed kind; hosts may also append prepared
// records (appendTip applies the same checks). A tip is taken from the queue
// only while none is on show and at least 1 s after the last dismissal (so
// the first one once menuClock passes 1 s); tips never time out, the player
// dismisses them. On the galaxy map and in the designer a "previous tip"
// button slides the last text back in.
//
// Every 3 s of menuClock the system also runs the galaxy tutorial
// objectives' check (conquest), the once-per-profile rank-points reminder
// (galaxy map) and the expand-fleet tip (waves mode). The conf.cfg switch
// disable_game_tips stops everything: nothing is queued, a shown panel hides.
//
// What the system does to its host (closing the host's other panels, moving
// the waves window, info messages, help arrows) goes through GameTipsHooks,
// set by the host before setup; empty entries are skipped. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/menus/GameTip.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class GalaxyTutorialPanel;
class GuiButton;
class GuiMenu;
class GuiWidget;

// The kind of window that hosts a tips system.
enum GameTipsHost : int32_t { TipsHostGalaxyMap = 0, TipsHostShipDesigner = 1, TipsHostWaves = 3 };

struct GameTipsHooks {
    // The host window: the previous-tip button's menu (and on the galaxy map
    // the overlay and the objectives panel) are added to it.
    engine::Node* window = nullptr;
    // The host's "show help" button; the previous-tip button goes below it
    // (galaxy map) or above it (designer).
    engine::Node* helpButton = nullptr;
    // Adds a widget to the host's list of areas that block its own input.
    std::function<void(GuiWidget* widget)> addHitArea;
    // A tip slides in: the host closes what the tip would cover.
    std::function<void()> onPanelShown;
    // The host has room for a tip now (a slide show of its own may stand
    // where the tip would); queued tips wait while it says no.
    std::function<bool()> hasRoom;
    // The tip slid out (the waves window takes its place back).
    std::function<void()> onTipDismissed;
    // "no previous tip to show", for the seconds given.
    std::function<void(const std::string& text, float seconds)> showInfoMessage;
    // The galaxy map's "open rank menu" help arrow appears.
    std::function<void()> showRankMenuArrow;
    // The galaxy map: where the waves window's or the map's own shown spot is
    // taken from (waves mode: the wave window's shown position).
    engine::Point wavesShownPosition;
};

class GameTipsSystem : public engine::Node {
public:
    static constexpr int dismissTag = 163;
    static constexpr int previousTipTag = 164;
    static constexpr float updateInterval = 1.0f / 60.0f;
    static constexpr float pauseBetweenTips = 1.0f;
    static constexpr float dismissLockSeconds = 2.0f;
    static constexpr float checkInterval = 3.0f;
    static constexpr float slideSeconds = 1.0f;

    ~GameTipsSystem() override;
    static GameTipsSystem* create();
    bool init() override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    // Once per system, after the host added it and filled the hooks.
    void setup(int32_t hostKind, const GameTipsHooks& hostHooks);
    void update(float dt) override;
    void pushTip(int32_t type);
    // A prepared record, with pushTip's checks (tips off, negative type).
    void appendTip(const GameTip& tip);
    void showPanel();
    void dismissTip();
    // Makes room for the host: a tip on show slides out and goes back to the
    // front of the queue (it comes again once the host has room, a second
    // later at the earliest); a recalled text just slides out.
    void stepAside();

    engine::LabelBMFont* titleLabel = nullptr;
    engine::LabelBMFont* textLabel = nullptr;
    engine::Point shownPosition;
    engine::Point hiddenPosition;
    GuiButton* dismissButton = nullptr;
    GuiButton* previousTipButton = nullptr;
    GalaxyTutorialPanel* objectivesPanel = nullptr;
    engine::Point previousButtonPosition;
    engine::DrawNode* overlayDrawNode = nullptr;
    bool canDismiss = true;
    float currentDuration = 0.0f;
    float dismissedAt = 0.0f;
    float shownAt = -1.0f;
    float panelWidth = 350.0f;
    float panelHeight = 300.0f;
    int32_t host = -1;
    int32_t currentType = -1;
    GameTip currentTip;
    float lastCheckAt = -1.0f;
    std::deque<GameTip> queue;
    GameTipsHooks hooks;

private:
    void takeNextTip();
    bool hostHasRoom() const { return !hooks.hasRoom || hooks.hasRoom(); }
    // The mothership tip ("press the turn button and wait") goes, shown or
    // queued, once the mothership is built.
    void dropFinishedMothershipTip();
    void runPeriodicChecks();
    void createPreviousTipButton(bool belowHelp);

    // The panel is on screen or sliding in.
    bool onScreen_ = false;
};

}  // namespace game
