/*
 * Turns game state into plain display values for the galaxy map's tooltip and queen rows, so
 * nothing here touches nodes or GL. A system's content is built by a fixed chain of checks in
 * which later ones overwrite what earlier ones wrote, so the order of the blocks is the priority.
 * The hue helpers share one ratio-to-hue conversion that the system size uses too.
 */
#include "game/galaxy_panels/HoverInfoRules.h"

#include <cmath>
#include <cstdio>

#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/gui/ColorHelpers.h"

namespace game {

namespace {

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int hueOf(float ratio) {
    // Ratio 0 gives hue 0 (red), 0.5 gives 60 (yellow) and 1 gives 120 (green). The ratio is not
    // clamped, so 1.5 gives 180.
    const float hue = ratio * 120.0f;
    // Casting NaN or infinity to int is undefined, so both become 0 first.
    return std::isfinite(hue) ? static_cast<int>(hue) : 0;
}

}  // namespace

SystemHoverContent describeSystem(const StarSystemData& system, bool tipsDisabled, bool queenDebug, int homeId) {
    SystemHoverContent content;
    content.title = "SYSTEM NAME";
    content.text = system.name;
    // Rounded down: a scaler of 0.758 shows "75%".
    content.sizeText = std::to_string(static_cast<int>(std::floor(system.sizeScaler * 100.0f))) + "%";
    content.sizeColor = colorFromHsl(hueOf(system.sizeScaler), 100, 50);
    if (system.maxMetalExtraction > 0.0f && !system.isStartSystem) {
        content.title = "RESOURCE SYSTEM";
        content.titleColor = engine::RgbColor{19, 217, 246};
    }
    if (system.maxFuelExtraction > 0.0f && !system.isStartSystem) {
        content.showFuel = true;
        content.fuelText = formatted("%.1f", system.maxFuelExtraction);
        content.fuelColor = content.sizeColor;
    }
    if (system.isStartSystem) {
        if (!tipsDisabled) {
            content.text = "Protect this system\n\nBuild resource extractors\nto supply Home System";
            content.textColor = engine::RgbColor{255, 255, 255};
        }
        content.showSize = false;
    }
    // Replaces the text of a start system too, tip included. The title can still be overwritten
    // below.
    if (system.fortificationType == 1 || system.fortificationType == 0) {
        content.title = "FORTIFICATION";
        const bool defence = system.fortificationType == 1;
        content.text = defence ? "defense (right click to upgrade)" : "extraction (right click to upgrade)";
        content.textColor = defence ? engine::RgbColor{255, 0, 255} : engine::RgbColor{0, 255, 0};
        content.showFuel = false;
    }
    if (queenDebug && !system.queens.empty()) {
        content.title.clear();
        for (const GalaxyQueen* queen : system.queens) {
            char line[160];
            // Two full-width ints and the flag stay well under 160 characters, so a line is not
            // cut.
            std::snprintf(line, sizeof line, "QUEEN_TARGET_SYSTEM_ID: %d  ARRIVED_AT_TARGET: %d  HOME_SYS_ID: %d\n",
                          queen->targetSystemId, queen->arrivedAtTargetTurn >= 0 ? 1 : 0, homeId);
            content.title += line;
        }
        content.titleColor = engine::RgbColor{0, 255, 0};
    }
    if (system.poiRewardMetal > 0) {
        content.title = "QUEEN HIVE";
        content.titleColor = engine::RgbColor{255, 0, 0};
    }
    if (system.isStartSystem) {
        content.title = "HOME SYSTEM";
        content.titleColor = engine::RgbColor{0, 200, 255};
    }
    // Accepting a mission stores its type here and ending it stores -1, so 0 and up count as a
    // target. Being last, it beats even the home title.
    if (system.isMissionTarget >= 0) {
        content.title = "MISSION SYSTEM";
        content.titleColor = engine::RgbColor{255, 0, 255};
    }
    return content;
}

int queenHealthHue(float health, float strainHealth) {
    return strainHealth > 0.0f ? hueOf(health / strainHealth) : 0;
}

int queenStrengthHue(float attack, float attackMin, float attackMax) {
    const float range = attackMax - attackMin;
    return range != 0.0f ? hueOf((attack - attackMin) / range) : 0;
}

}  // namespace game
