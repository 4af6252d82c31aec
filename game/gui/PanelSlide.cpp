/*
 * Flips the shown flag at once and then starts the eased move to the matching position, so the
 * flag tells where the panel is heading, not whether it has arrived.
 */
#include "game/gui/PanelSlide.h"

#include "engine/scene/Node.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MoveToNonLinear.h"

namespace game {

bool PanelSlide::show(engine::Node* panel, float seconds, bool withSound) {
    if (shown_) {
        return false;
    }
    shown_ = true;
    slide(panel, seconds, shownPosition_);
    if (withSound) {
        playInterfaceSound(SoundId::WindowSlideIn);
    }
    return true;
}

bool PanelSlide::hide(engine::Node* panel, float seconds, bool withSound) {
    if (!shown_) {
        return false;
    }
    shown_ = false;
    slide(panel, seconds, hiddenPosition_);
    if (withSound) {
        playInterfaceSound(SoundId::WindowSlideOut);
    }
    return true;
}

void PanelSlide::slide(engine::Node* panel, float seconds, const engine::Point& target) {
    // Without a panel nothing moves, but show and hide have already changed the flag by now.
    if (panel == nullptr) {
        return;
    }
    panel->cancelActions();
    panel->startAction(MoveToNonLinear::create(seconds, target));
}

}  // namespace game
