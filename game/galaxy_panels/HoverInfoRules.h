#pragma once
// What the galaxy map's tooltip and the queen rows show, decided without GL:
// a star system's title and text with their colours, its size and fuel
// yield, and the red-to-green hues of a queen's health and strength. The
// tooltip node (GalaxyHoverInfoNode) and the rows (QueenHoverData) apply it.

#include <string>

#include "engine/base/Types.h"

namespace game {

class StarSystemData;

struct SystemHoverContent {
    std::string title;
    engine::RgbColor titleColor{255, 255, 255};
    std::string text;
    engine::RgbColor textColor{0, 255, 0};
    bool showSize = true;
    std::string sizeText;
    engine::RgbColor sizeColor{255, 255, 255};
    bool showFuel = false;
    std::string fuelText;
    engine::RgbColor fuelColor{255, 255, 255};
};

// The system's tooltip. Later roles overwrite the title of earlier ones:
// resource system, fortification, queen hive, home system, mission system.
// `queenDebug` lists each queen's target, arrival flag and the home id.
SystemHoverContent describeSystem(const StarSystemData& system, bool tipsDisabled, bool queenDebug, int homeId);

// Hue of a queen's health against its strain's health (0 for a strain
// health of 0 or a value that is no number); of its galaxy attack between
// the balance's bounds (0 for equal bounds).
int queenHealthHue(float health, float strainHealth);
int queenStrengthHue(float attack, float attackMin, float attackMax);

}  // namespace game
