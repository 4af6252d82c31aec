#pragma once
// GameOptionsPanel is the small in-game options panel that the galaxy map,
// the waves window and the battle HUD each make once and slide into the
// middle of the screen from their in-game menus: the volume dialog, the
// "game tips/tutorial" switch and a dismiss button. The switch writes
// disable_game_tips at once and shows or hides the host's hint nodes (through
// the hooks); hiding the panel saves conf.cfg. A hide runs only after a show:
// two dismissals in a row save once.
//
// The dismiss button (tag 18) reports to the host, never to the panel: the
// host calls hidePanel. Hosts set OptionsPanelHost just before creating the
// panel; the host's clock is menuClock (galaxy map, waves window) or the
// battle's gameTime (HUD). In battle the HUD makes the panel invisible 2 s
// after a hide and sets the hide time to -1 (finishHide). Main thread only.

#include <cstdint>
#include <functional>

#include "engine/scene/Node.h"

namespace game {

class GuiSwitch;
class VolumeAdjustDialog;

enum OptionsPanelHostKind : int32_t { OptionsHostGalaxyMap = 0, OptionsHostWaves = 1, OptionsHostBattleHud = 2 };

// Set by a screen just before it creates its options panel.
extern int32_t OptionsPanelHost;

struct GameOptionsPanelHooks {
    // Receives the dismiss button's events.
    engine::Node* dismissListener = nullptr;
    // The game tips switch turned (true: tips on); the host shows or hides
    // its help arrows, tips and tutorial nodes.
    std::function<void(bool tipsOn)> applyTipsSwitch;
    // A hide started (the galaxy map's in-game menu slides back).
    std::function<void()> onHideStarted;
};

class GameOptionsPanel : public engine::Node {
public:
    static constexpr int dismissTag = 18;
    static constexpr int tipsSwitchTag = 19;
    static constexpr float slideSeconds = 0.5f;
    // The HUD makes a hidden panel invisible this long after the hide.
    static constexpr float battleHideSeconds = 2.0f;

    ~GameOptionsPanel() override;
    // The hooks are read by init (the dismiss button's listener).
    static GameOptionsPanel* create(const GameOptionsPanelHooks& hooks);
    bool init() override;
    void widgetEvent(int tag, int code, engine::Node* sender) override;

    void showPanel();
    void hidePanel();
    // The battle HUD's tick: invisible, "OPTIONS PANEL HIDDEN", hide time -1
    // once more than 2 s of gameTime passed since a hide.
    void finishHide();
    // Whether the last hide saved conf.cfg (false before any hide).
    bool lastSaveSucceeded() const { return lastSaveOk_; }
    int32_t saveCount() const { return saveCount_; }

    VolumeAdjustDialog* volumeDialog = nullptr;
    GuiSwitch* tipsSwitch = nullptr;
    float width = 300.0f;
    float height = 480.0f;
    float hideTime = 0.0f;
    int32_t host = OptionsHostGalaxyMap;
    GameOptionsPanelHooks hooks;

private:
    float hostClock() const;
    bool lastSaveOk_ = false;
    int32_t saveCount_ = 0;
};

}  // namespace game
