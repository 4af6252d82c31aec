#pragma once
// The green arrow of the battle HUD's reminders: "tutorial_arrow_right.png"
// beside a panel, pointing at it, with a line of text to its left. It fades
// in once when shown (1 s) and out when hidden (1 s); asking again for the
// state it is in does nothing. It bobs towards the panel and back. With the
// setting disable_game_tips it stays invisible, but it still keeps its
// shown/hidden state, so the callers' logic runs the same. The power panel's
// core-charge reminder and the weapon panel's heavy-weapon hint use it.
// Main thread only.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class LabelBMFont;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class HintArrow {
public:
    // Adds the arrow (anchor (1, 0.5), z 10) to `parent` at `position`.
    void build(engine::Node* parent, engine::Point position, const std::string& text);
    bool show();
    bool hide();
    // x = restX - 10 sin(3 gameTime).
    void bob(float restX, float gameTime);

    bool isShown() const { return shown_; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::LabelBMFont* text() const { return text_; }

private:
    void fade(bool in);

    engine::Sprite* arrow_ = nullptr;
    engine::LabelBMFont* text_ = nullptr;
    bool shown_ = false;
};

}  // namespace game
