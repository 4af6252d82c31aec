#pragma once
// The game's application object. Once the window exists, the run loop calls
// applicationDidFinishLaunching, which prepares what every screen relies on
// (the game folder, the log file, the unit-type names, the balance tables, the
// interface palette and metrics, the director's projection and frame rate, the
// audio manager) and shows the first scene. One AppDelegate exists per
// start-up pass of the program entry.

#include "engine/platform/Application.h"

namespace game {

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;

    // False only when the first scene cannot be made (the run loop then ends).
    bool applicationDidFinishLaunching() override;
    // Stop and restart the director's animation.
    void enterBackground() override;
    void enterForeground() override;
};

}  // namespace game
