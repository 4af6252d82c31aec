#pragma once
// The battle HUD's notification line: one green text line that announces
// short events ("core ready", "destroyer lost", "select fleet position
// first!", refusals of commands). A message fades in over 0.5 s, stays for
// the seconds its sender asks for and fades out over 0.5 s, with the HUD's
// notification sound; a new message replaces the one shown and starts again
// from transparent. The label's actions do the timing, so the line keeps
// running while the battle is paused. Main thread only.

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GameNotificationSystemPanel : public engine::Node {
public:
    static constexpr float fadeSeconds = 0.5f;

    static GameNotificationSystemPanel* create();
    bool init() override;

    void showNotification(const std::string& text, float seconds);
    // Every HUD update; the line keeps no timed state of its own.
    void update() {}

    engine::LabelBMFont* messageLabel = nullptr;
    int width = 300;
    int height = 80;
};

}  // namespace game
