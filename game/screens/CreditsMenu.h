#pragma once
// CreditsMenu is menu window 7, opened by the main menu's "about": the
// people behind the game in two sections, the additional credits read from
// "credits_strings.txt" (CreditsText.h) under their heading, and a line at
// the bottom of the screen. The back arrow and Escape return to the main
// menu. Main thread only.

#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class CreditsMenu : public MainMenuWindow {
public:
    static constexpr const char* creditsFile = "credits_strings.txt";

    static CreditsMenu* create();
    bool init() override;

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;

    engine::LabelBMFont* additionalCreditsLabel = nullptr;
    // The "ADDITIONAL CREDITS" heading.
    engine::LabelBMFont* additionalCreditsTitle = nullptr;
};

}  // namespace game
