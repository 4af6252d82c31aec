/*
 * Filters the display's modes down to the sizes worth offering, stores them in the shared
 * settings, and picks a default from such a list. The filter and the choice work purely on their
 * arguments; listDisplayResolutions is the part that touches the window layer and the settings.
 */
#include "game/shell/DisplayResolutions.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/PlatformWindow.h"
#include "game/shell/GameSettings.h"

namespace game {

namespace {

constexpr int32_t minimumModeWidth = 1300;
constexpr double aspectTolerance = 0.01;

}  // namespace

std::vector<std::pair<int32_t, int32_t>> displayResolutionsFor(const std::vector<engine::DisplayMode>& modes,
                                                               float desktopWidth, float desktopHeight) {
    std::vector<std::pair<int32_t, int32_t>> resolutions;
    const float desktopRatio = desktopWidth / desktopHeight;
    for (const engine::DisplayMode& mode : modes) {
        // The height test also protects the division below.
        if (mode.width < minimumModeWidth || mode.height <= 0) {
            continue;
        }
        const float ratio = static_cast<float>(mode.width) / static_cast<float>(mode.height);
        // On a 1920 x 1080 desktop (1.7778), 1366 x 768 (1.7786) passes and 1680 x 1050 (1.6) does
        // not. The negated comparison also drops every mode when a 0 x 0 desktop makes the ratio
        // NaN.
        if (!(std::fabs(static_cast<double>(ratio - desktopRatio)) < aspectTolerance)) {
            continue;
        }
        bool listed = false;
        for (const auto& [w, h] : resolutions) {
            // For whole numbers a difference below 1 means equal, so a size the display reports
            // several times is listed once.
            listed = listed || (std::abs(w - mode.width) < 1 && std::abs(h - mode.height) < 1);
        }
        if (!listed) {
            resolutions.emplace_back(mode.width, mode.height);
        }
    }
    return resolutions;
}

void listDisplayResolutions() {
    // The desktop in whole pixels, as the window layer reports it.
    const engine::Rect bounds = engine::desktopBounds();
    const auto width = static_cast<float>(static_cast<int32_t>(bounds.getMaxX()));
    const auto height = static_cast<float>(static_cast<int32_t>(bounds.getMaxY()));
    GameSettings::instance().availableResolutions = displayResolutionsFor(engine::listDisplayModes(), width, height);
    engine::logMessage("AVAILABLE RESOLUTIONS CALCULATED");
}

std::pair<int32_t, int32_t> chooseDefaultResolution(const std::vector<std::pair<int32_t, int32_t>>& resolutions,
                                                    int32_t desktopWidth, int32_t desktopHeight) {
    const std::pair<int32_t, int32_t> preferred{1920, 1080};
    const std::pair<int32_t, int32_t>* widest = nullptr;
    for (const auto& resolution : resolutions) {
        // This wins over wider entries: with 2560 x 1440 also offered, the result is still 1920 x
        // 1080.
        if (resolution == preferred) {
            return preferred;
        }
        if (widest == nullptr || resolution.first > widest->first) {
            widest = &resolution;
        }
    }
    if (widest != nullptr) {
        return *widest;
    }
    // Reached when the list is empty, for example when no mode passed the filter.
    return {desktopWidth, desktopHeight};
}

}  // namespace game
