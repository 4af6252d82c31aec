#pragma once
// How a panel comes onto the screen and leaves it: it keeps a shown and a
// hidden position and a shown flag, and moves between the two with the eased
// move (MoveToNonLinear), playing the slide-in sound (8) or the slide-out
// sound (9). Asking for the state the panel is already in does nothing, so
// callers may show or hide freely. A slide replaces one still running (the
// node's actions are cancelled first, or the rest of the old move would add
// to the new one). The panel owns one PanelSlide as a plain member.

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace game {

class PanelSlide {
public:
    static constexpr float standardSeconds = 0.75f;

    void setPositions(const engine::Point& shown, const engine::Point& hidden) {
        shownPosition_ = shown;
        hiddenPosition_ = hidden;
    }

    // Each returns false, and does nothing, when the panel is already in
    // that state.
    bool show(engine::Node* panel, float seconds = standardSeconds, bool withSound = true);
    bool hide(engine::Node* panel, float seconds = standardSeconds, bool withSound = true);

    bool isShown() const { return shown_; }
    const engine::Point& shownPosition() const { return shownPosition_; }
    const engine::Point& hiddenPosition() const { return hiddenPosition_; }

private:
    void slide(engine::Node* panel, float seconds, const engine::Point& target);

    engine::Point shownPosition_;
    engine::Point hiddenPosition_;
    bool shown_ = false;
};

}  // namespace game
