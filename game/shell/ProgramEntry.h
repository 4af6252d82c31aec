#pragma once
// The program's start-up sequence and its restart loop. One pass reads the
// settings, chooses the display mode, builds the application delegate, the
// window and the director, sets the screen geometry, starts the achievement
// store and runs the engine's loop until the window is gone. When the options
// asked for a restart (a new resolution or screen mode), the whole pass runs
// again in the same process: settings, game state and the audio manager live
// on, everything else is built anew.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
struct DisplayMode;
}

namespace game {

// Completed restarts in this process.
extern int32_t restartCount;

// Runs the game; the process's exit code: 0 after a normal end, non-zero when
// the settings cannot be used or no window can be made.
int runProgram();

// The display modes offered for the resolution: at least 1300 pixels wide, of
// the desktop's aspect ratio (within 0.01), each size once, in the order found.
std::vector<std::pair<int32_t, int32_t>> displayResolutionsFor(const std::vector<engine::DisplayMode>& modes,
                                                               float desktopWidth, float desktopHeight);
// Fills GameSettings::availableResolutions from the primary display.
void listDisplayResolutions();
// The size a default-resolution start uses: 1920 x 1080 when offered, else the
// widest entry (the first on ties), else the desktop's size.
std::pair<int32_t, int32_t> chooseDefaultResolution(const std::vector<std::pair<int32_t, int32_t>>& resolutions,
                                                    int32_t desktopWidth, int32_t desktopHeight);

}  // namespace game
