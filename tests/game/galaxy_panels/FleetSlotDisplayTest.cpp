// What the fleet manager shows of its slots: build progress over the turns,
// health with its colour, the mothership icon's fitted scale and the slot lock.
#include <gtest/gtest.h>

#include "game/galaxy_panels/FleetSlotDisplay.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/PlayerProfile.h"
#include "ProfileFolder.h"

namespace {

using namespace game;

TEST(FleetSlotDisplayTest, LabelsOfBuildsHealthAndEmptySlots) {
    // A destroyer started at turn 10 for 3 turns, its turns left counting down.
    struct BuildCase {
        int32_t turn;
        int32_t left;
        const char* text;
    };
    for (const BuildCase& c : {BuildCase{10, 3, "0/3"}, BuildCase{11, 2, "1/3"}, BuildCase{12, 1, "2/3"}}) {
        FleetSlot slot;
        slot.buildStartTurn = 10;
        slot.buildDuration = c.left;
        EXPECT_EQ(fleetSlotLabel(slot, c.turn).text, c.text) << "turn " << c.turn;
    }
    FleetSlot started;
    started.buildStartTurn = 10;
    started.buildDuration = 3;
    EXPECT_EQ(fleetSlotLabel(started, 10).color, colorFromHsl(0, 100, 50)) << "nothing done is red";

    FleetSlot half;
    half.healthRatio = 0.5f;
    EXPECT_EQ(fleetSlotLabel(half, 5).text, "50%");
    EXPECT_EQ(fleetSlotLabel(half, 5).color, colorFromHsl(60, 100, 50)) << "half health is yellow";

    FleetSlot empty;
    EXPECT_EQ(fleetSlotLabel(empty, 5).text, "-");
    EXPECT_EQ(fleetSlotLabel(empty, 5).color, (engine::RgbColor{255, 255, 255}));
}

TEST(FleetSlotDisplayTest, MotherShipIconFitsThePanel) {
    struct Case {
        float width;
        float height;
        float scale;
    };
    for (const Case& c : {Case{400.0f, 300.0f, 0.45f}, Case{100.0f, 500.0f, 0.7f}, Case{300.0f, 400.0f, 0.6f},
                          Case{0.0f, 0.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(motherShipIconScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
    }
}

TEST(FleetSlotDisplayTest, SlotsBeyondTheOpenCountAreLocked) {
    panels_test::ProfileFolder folder;
    PlayerProfile& profile = folder.profile();
    profile.shipSlotsOpen = 2;
    for (int32_t n = 1; n <= 6; ++n) {
        EXPECT_EQ(isFleetSlotLocked(profile, n), n > 2) << n;
    }
}

}  // namespace
