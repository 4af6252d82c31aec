#pragma once
// MouseCursor is the game's drawn pointer: the arrow with its glow, a pan
// symbol shown in place of the arrow while the owner asks for it, a crosshair
// and a repair symbol that other code fades in and out, and a tooltip box
// that follows the pointer. Each screen that shows a pointer owns one, keeps
// it on top, registers it in GameState as the current cursor and moves it to
// the mouse; the hot spot is the cursor's position (the arrow's top-left
// corner).
//
// Tooltips: widgets call showTooltip and hideTooltip; the cursor fades the
// text in over 0.25 s from the show time and out over 0.25 s from the hide
// time (the fade-out multiplies the previous level, so it falls faster than
// linearly), and draws a rounded box behind it that stays inside the design
// width (the cursor's position is in design units).
// The update runs every 1/120 s while the cursor is running.
//
// The sprites, draw nodes and label are children (the glow a child of the
// arrow). A cursor being destroyed stops being GameState's current cursor.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Layer;
class Sprite;
}  // namespace engine

namespace game {

class MouseCursor : public engine::Node {
public:
    static constexpr float updateInterval = 0.008333334f;

    MouseCursor();
    ~MouseCursor() override;

    static MouseCursor* create();
    bool init() override;

    void update(float dt) override;
    // On: the arrow and crosshair fade out and the repair symbol in (0.25 s
    // each); off: the repair symbol out and the arrow in.
    void setRepairMode(bool on);
    void setTooltipText(const std::string& text);
    // The widgets' side of the tooltip: show sets the text and, unless a
    // tooltip is already showing, starts the fade-in; hide starts the
    // fade-out unless one is already running.
    void showTooltip(const std::string& text);
    void hideTooltip();

    engine::Sprite* arrowSprite = nullptr;
    engine::Sprite* glowSprite = nullptr;
    engine::Sprite* crosshairSprite = nullptr;
    engine::Sprite* repairSymbol = nullptr;
    engine::Sprite* panSymbol = nullptr;
    // In cursor-clock seconds; 0 or below means none.
    float tooltipShowAt = -1.0f;
    float tooltipHideAt = -1.0f;
    // Set by the owner every frame it wants the pan symbol.
    bool panRequested = false;
    // 0 to 255.
    float tooltipAlpha = 0.0f;
    float clock = 0.0f;

    bool isArrowPressed() const { return arrowPressed_; }
    engine::DrawNode* getOutlineNode() const { return outlineNode_; }
    engine::DrawNode* getFillNode() const { return fillNode_; }
    engine::LabelBMFont* getTooltipLabel() const { return tooltipLabel_; }
    const std::vector<engine::Point>& getTooltipOutline() const { return tooltipOutline_; }

private:
    void placeTooltip();

    bool arrowPressed_ = false;
    engine::DrawNode* outlineNode_ = nullptr;
    engine::DrawNode* fillNode_ = nullptr;
    std::vector<engine::Point> tooltipOutline_;
    engine::LabelBMFont* tooltipLabel_ = nullptr;
};

}  // namespace game
