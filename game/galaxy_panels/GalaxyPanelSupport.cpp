/*
 * Small helpers through which the galaxy panels reach the message line, the interface sounds and
 * the slide action.
 */
#include "game/galaxy_panels/GalaxyPanelSupport.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "game/galaxy_panels/PanelAction.h"
#include "game/gui/InterfaceSound.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ProfileServices.h"

namespace game {

namespace {

constexpr float slideSeconds = 0.5f;
constexpr int defaultSound = -1;

}  // namespace

void showMapMessage(const std::string& text, float seconds) {
    if (const auto& show = profileServices().galaxyViewMessage) {
        show(text, seconds, defaultSound);
    }
}

void showActionMessage(const PanelAction& action) {
    if (!action.message.empty()) {
        showMapMessage(action.message, action.seconds);
    }
}

void playHudSound(int soundId) { playInterfaceSound(static_cast<SoundId>(soundId)); }

void slidePanel(engine::Node* node, engine::Point target) {
    if (node != nullptr) {
        // Cancelling first keeps an earlier slide from pulling the node towards its old target
        // while the new one runs.
        node->cancelActions();
        node->startAction(MoveToNonLinear::create(slideSeconds, target));
    }
}

float smootherStep(float t) {
    const float u = std::clamp(t, 0.0f, 1.0f);
    // The curve is flat at both ends: 0.25 gives about 0.10, 0.5 gives 0.5 and 1 gives 1.
    return u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
}

}  // namespace game
