/*
 * Turns a slot's build or health state, and a picture's size, into what the panel draws, keeping
 * nothing between calls.
 */
#include "game/galaxy_panels/FleetSlotDisplay.h"

#include <algorithm>
#include <cstdio>

#include "game/gui/ColorHelpers.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"

namespace game {

namespace {

constexpr float iconWidth = 180.0f;
constexpr float iconHeight = 350.0f;

engine::RgbColor hueOf(float share) {
    // The negated test also turns NaN into 0. The hue runs from 0 to 120 degrees, so a share of
    // 0.5 gives 60, yellow.
    if (!(share >= 0.0f)) {
        share = 0.0f;
    }
    return colorFromHsl(static_cast<int>(std::min(share, 1.0f) * 120.0f), 100, 50);
}

}  // namespace

SlotLabel fleetSlotLabel(const FleetSlot& slot, int32_t currentTurn) {
    char text[32];
    SlotLabel label;
    if (slot.isUnderConstruction()) {
        // buildDuration holds the turns still to go, so the total is rebuilt from the turns
        // elapsed: 3 left, started on turn 5, now turn 7 gives "2/5".
        const int32_t left = std::max(slot.buildDuration, 0);
        const int32_t total = left + (currentTurn - slot.buildStartTurn);
        const int32_t done = total - left;
        std::snprintf(text, sizeof(text), "%d/%d", done, total);
        label.text = text;
        label.color = hueOf(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    } else if (slot.healthRatio >= 0.0f) {
        std::snprintf(text, sizeof(text), "%d%%", static_cast<int>(slot.healthRatio * 100.0f));
        label.text = text;
        label.color = hueOf(slot.healthRatio);
    } else {
        label.text = "-";
    }
    return label;
}

float motherShipIconScale(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return 1.0f;
    }
    if (width >= height) {
        return iconWidth / width;
    }
    const float scale = iconHeight / height;
    // A 300 by 400 picture would be 262 wide at 350 / 400, so it gets 180 / 300 = 0.6.
    return width * scale > iconWidth ? iconWidth / width : scale;
}

bool isFleetSlotLocked(const PlayerProfile& profile, int32_t n) { return profile.shipSlotsOpen < n; }

}  // namespace game
