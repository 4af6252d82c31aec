#pragma once
// The screen resolutions the game offers: the display modes of the primary
// display that are wide enough and of the desktop's aspect ratio, found once
// per start-up pass into GameSettings::availableResolutions, and the size a
// start with "use_default_resolution" picks from them.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
struct DisplayMode;
}

namespace game {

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
