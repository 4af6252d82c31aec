#pragma once
// OptionsMenu is menu window 6: the screen resolution (arrows through the
// display modes found at start-up), full screen on or off, the volumes
// (VolumeAdjustDialog) and "apply". A used arrow or switch makes apply write
// conf.cfg and restart the game in the same process with the new display
// settings (GameState::restartRequested and restartedByOptions, then the
// director's end; the start-up scene then goes straight to the menu).
// Otherwise apply only saves the settings and says so. The back arrow and
// Escape return to the main menu.
//
// An arrow press counts as a change even when it cannot move (at either end
// of the list). Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "game/menus/MainMenuWindow.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiButton;
class GuiSwitch;
class VolumeAdjustDialog;

class OptionsMenu : public MainMenuWindow {
public:
    static constexpr int applyTag = 154;
    static constexpr int nextResolutionTag = 156;
    static constexpr int previousResolutionTag = 157;
    static constexpr int fullScreenTag = 158;

    static OptionsMenu* create();
    bool init() override;

    void widgetEvent(int widgetTag, int eventCode, engine::Node* sender) override;
    void updateWindow(float dt) override;

    engine::LabelBMFont* resolutionLabel = nullptr;
    GuiButton* nextResolutionButton = nullptr;
    GuiButton* previousResolutionButton = nullptr;
    GuiSwitch* fullScreenSwitch = nullptr;
    VolumeAdjustDialog* volumeDialog = nullptr;
    // Into resolutions; -1 while the configured resolution is not listed.
    int32_t resolutionIndex = -1;
    std::vector<std::pair<float, float>> resolutions;
    // An arrow or the full-screen switch was used.
    bool settingsChanged = false;
    // The switch has been set from the settings (first update while shown).
    bool switchSynced = false;

private:
    void buildWidgets();
    void stepResolution(int32_t step);
    void apply();
};

// The first listed resolution within 2 pixels of width x height on both
// axes, or -1.
int32_t findResolutionIndex(const std::vector<std::pair<float, float>>& resolutions, int32_t width,
                            int32_t height);

}  // namespace game
