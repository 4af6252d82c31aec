#pragma once
// The battle HUD's retreat control: a small panel in the top-left corner of
// the battle screen with one button (tag 218) that warps the whole fleet out
// of the star system, an arrow button (tag 239) that slides the panel out to
// the screen edge and back, and the countdown box that drops in beside the
// panel while the retreat runs. The retreat itself (countdown, fade, parking,
// the retreat flag) is WarpOutSequence's; the panel shows it: the time label,
// and the warp-gate effect that grows around the mothership in the battle
// layer and shrinks when the fleet is parked.
//
// The battle HUD creates the panel (createWarpControlsPanel places it off
// screen at its shown height), slides it in, calls update every frame, hands
// it every deferred widget event (the panel acts on releases of its two tags
// only) and answers isRetreatCountdownRunning from isCountdownRunning. Its
// buttons report to the HUD's layer when the battle has a HUD, otherwise to
// the panel itself. Built inside the GL context, main thread only.

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/hud/WarpOutSequence.h"

namespace engine {
class GLProgram;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton;
class GuiMenu;
class GuiWindow;

class WarpControlsPanel : public engine::Node {
public:
    static constexpr int retreatTag = 218;
    static constexpr int arrowTag = 239;
    static constexpr float slideSeconds = 0.5f;
    static constexpr float arrowImageScale = 0.6f;

    ~WarpControlsPanel() override;
    // Autoreleased; null when the panel cannot be built. The host (not owned,
    // may be null) serves the HUD's labels and selection; it must outlive
    // the panel.
    static WarpControlsPanel* create(WarpOutHost* host = nullptr);
    bool init() override;

    void deferredWidgetEvent(engine::Node* sender, int widgetTag, int eventCode) override;
    // Without a HUD the buttons report here: handled at once.
    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    // Every frame, from the HUD's update.
    void update(float dt) override;
    // Slides the countdown box down beside the panel and the arrow down.
    void showCountdown();

    bool isCountdownRunning() const { return sequence_.isRunning(); }
    bool isOpen() const { return open_; }
    const WarpOutSequence& sequence() const { return sequence_; }

    // Where the panel sits while open; the HUD sets it after creation.
    engine::Point shownPosition;
    float panelWidth = 150.0f;
    float panelHeight = 160.0f;

    GuiButton* retreatButton() const { return retreatButton_; }
    GuiButton* arrowButton() const { return arrowButton_; }
    GuiWindow* countdownBox() const { return countdownBox_; }
    engine::LabelBMFont* timeLabel() const { return timeLabel_; }
    engine::Sprite* warpEffect() const { return warpEffect_; }

private:
    explicit WarpControlsPanel(WarpOutHost* host);
    void retreatPressed();
    void arrowPressed();
    bool createWarpEffect();

    WarpOutSequence sequence_;
    bool open_ = false;
    GuiMenu* menu_ = nullptr;
    GuiButton* retreatButton_ = nullptr;
    GuiButton* arrowButton_ = nullptr;
    GuiWindow* countdownBox_ = nullptr;
    engine::LabelBMFont* timeLabel_ = nullptr;
    // Retained: it lives in the battle layer, which may go first.
    engine::Sprite* warpEffect_ = nullptr;
    engine::GLProgram* effectProgram_ = nullptr;
    engine::Point effectPosition_;
    int timeUniform_ = -1;
};

// The HUD's way to make the panel: anchored at its top left, off screen at
// (-390, screen height - 10) with its shown position (10, screen height - 10),
// added to `hud`. Null when it cannot be built.
WarpControlsPanel* createWarpControlsPanel(engine::Node* hud, float screenHeight, WarpOutHost* host = nullptr);

}  // namespace game
