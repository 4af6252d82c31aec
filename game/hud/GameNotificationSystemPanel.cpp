/*
 * Shows short messages on one green label that starts out transparent, by running a fade-in, a
 * hold and a fade-out on it; init makes the label, and showNotification uses it unchecked, so init
 * must have succeeded first.
 */
#include "game/hud/GameNotificationSystemPanel.h"

#include <cfloat>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionColors.h"
#include "engine/scene/ActionComposites.h"
#include "engine/scene/ActionInterval.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/AudioManager.h"

namespace game {

using engine::Point;

GameNotificationSystemPanel* GameNotificationSystemPanel::create() {
    auto* panel = new GameNotificationSystemPanel();
    if (panel->init()) {
        return engine::autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

bool GameNotificationSystemPanel::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    messageLabel = createLabel("futurism_24p.fnt", "-", Point(0.0f, 1.0f),
                               Point(0.0f, static_cast<float>(height) - 20.0f), this, noZOrder, 1.0f);
    messageLabel->setOpacity(0);
    messageLabel->setColor(engine::RgbColor{0, 255, 0});
    return true;
}

void GameNotificationSystemPanel::showNotification(const std::string& text, float seconds) {
    // Zero, negative or NaN seconds become a tiny positive hold. Asking for 3 seconds gives 4 in
    // all, with half a second for each fade.
    const float hold = seconds > 0.0f ? seconds : FLT_EPSILON;
    auto* sequence = engine::Sequence::createFromList(
        {engine::FadeIn::create(fadeSeconds), engine::DelayTime::create(hold), engine::FadeOut::create(fadeSeconds)});
    // The old sequence has to go first, or its fades would keep changing the opacity alongside the
    // new one's.
    messageLabel->cancelActions();
    messageLabel->startAction(sequence);
    messageLabel->setLabelText(text);
    // Without an audio manager the message still shows, only silently.
    if (AudioManager* audio = AudioManager::current()) {
        audio->playSound(SoundId::TextNotification, AudioChannel::Hud);
    }
}

}  // namespace game
