// The rules behind the galaxy map's end-turn panels, tooltip, mission window
// and pointing: the warp panel's refusals in their order, the turn panel's
// guard, warp costs and the turn hue; a system's tooltip by its roles; the
// queen rows' hues; missions accepted, cancelled with their penalty and
// their progress; and which map object the mouse points at.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ProfileFolder.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/EndTurnRules.h"
#include "game/galaxy_panels/HoverInfoRules.h"
#include "game/galaxy_panels/MissionRules.h"
#include "game/galaxy_panels/NavigationPanel.h"
#include "game/gui/ColorHelpers.h"
#include "game/shell/GalaxyMission.h"

namespace {

using namespace game;

// The facts start with each cause of refusal in place. A step then removes the cause just reported
// and names the refusal that must come next, so swapping two checks inside warpPanelEndTurnRefusal
// makes a step fail.
TEST(EndTurnRulesTest, TheWarpPanelRefusesInItsOrder) {
    // Every refusal applies at first; mending them one by one uncovers the next.
    EndTurnFacts facts;
    // A name of "-" stands for having no mothership, which is the first thing refused.
    facts.motherShipName = "-";
    facts.droneInFlight = true;
    facts.turnFinished = false;
    facts.battlePromptShown = true;
    facts.motherShipUnderConstruction = true;
    facts.warpTargetChosen = true;
    const struct {
        // A row pairs the mending of one cause with the message of the next: the first row names
        // the mothership and then expects the drone's message. The lambdas capture nothing, which
        // lets them convert to plain function pointers.
        void (*mend)(EndTurnFacts&);
        const char* message;
        float seconds;
    } steps[] = {
        {[](EndTurnFacts& f) { f.motherShipName = "abc"; }, "wait for the drone to reach its destination", 3.0f},
        {[](EndTurnFacts& f) { f.droneInFlight = false; }, "wait for the previous turn to end", 3.0f},
        {[](EndTurnFacts& f) { f.turnFinished = true; }, "resolve battle first", 3.0f},
        {[](EndTurnFacts& f) { f.battlePromptShown = false; }, "mothership is under construction", 2.0f},
    };
    auto first = warpPanelEndTurnRefusal(facts);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->message, "build mothership first");
    EXPECT_FLOAT_EQ(first->seconds, 3.0f);
    // The facts carry over from step to step and are not reset, so the order of the rows matters.
    for (const auto& step : steps) {
        step.mend(facts);
        const auto refusal = warpPanelEndTurnRefusal(facts);
        // The assertion has to stop the test here, because reading message from an empty optional
        // is undefined.
        ASSERT_TRUE(refusal.has_value()) << step.message;
        EXPECT_EQ(refusal->message, step.message);
        EXPECT_FLOAT_EQ(refusal->seconds, step.seconds);
    }
    // Building without a warp target chosen ends the turn.
    facts.warpTargetChosen = false;
    // The mothership is still under construction at this point. Construction therefore blocks the
    // turn when it is combined with a chosen warp target, not by itself.
    EXPECT_FALSE(warpPanelEndTurnRefusal(facts).has_value());
    // Nothing else has changed since the accepted turn above, so the two-letter name alone brings
    // the refusal back. The rule is thus wider than a comparison with "-".
    facts.motherShipName = "ab";
    EXPECT_TRUE(warpPanelEndTurnRefusal(facts).has_value());
}

TEST(EndTurnRulesTest, CostsHuesAndTheTurnPanelsGuard) {
    // The legs are 300 and 400, so the distance is 500 map units and the fuel cost is 100.
    EXPECT_FLOAT_EQ(warpFuelCost({100.0f, 200.0f}, {400.0f, 600.0f}), 100.0f);
    EXPECT_GT(warpFuelCost({0.0f, 0.0f}, {500.0f, 0.0f}), 99.9f);
    // The hue runs from 60 at turn 0 to 120 at the last turn: 60 + 60 x 25 / 50 = 90. A total of 0
    // turns must give 60 and not divide by zero.
    EXPECT_EQ(turnNumberHue(25, 50), 90);
    EXPECT_EQ(turnNumberHue(0, 50), 60);
    EXPECT_EQ(turnNumberHue(50, 50), 120);
    EXPECT_EQ(turnNumberHue(3, 0), 60);
    // The first argument must be at least 2.0 ahead of the second. 11.99 - 10 = 1.99 is refused,
    // while exactly 2.0 is accepted.
    EXPECT_FALSE(turnPanelAcceptsRelease(11.99f, 10.0f));
    EXPECT_TRUE(turnPanelAcceptsRelease(12.0f, 10.0f));
    EXPECT_TRUE(turnPanelAcceptsRelease(2.0f, 0.0f));
}

TEST(HoverInfoRulesTest, ASystemsTitleFollowsItsLastRole) {
    const engine::RgbColor white{255, 255, 255};
    // The setUp function changes just the fields that give a system its role, and what labels a
    // failing row. The tipsDisabled flag decides whether a home system shows its advice or its
    // plain name.
    struct Case {
        const char* what;
        void (*setUp)(StarSystemData&);
        bool tipsDisabled;
        const char* title;
        const char* text;
        bool showSize;
        bool showFuel;
    };
    // Zero is a real value for both fortificationType and isMissionTarget: it yields the
    // extraction text and the mission title, while the plain row with its defaults gets neither.
    // When roles overlap, the later one takes the title, as the hive that is also a mission target
    // shows. Fuel stays hidden for the home system and the fort even though both have some to
    // extract.
    const Case cases[] = {
        {"plain", [](StarSystemData&) {}, false, "SYSTEM NAME", "vega", true, false},
        {"metal and fuel", [](StarSystemData& s) { s.maxMetalExtraction = 3.0f; s.maxFuelExtraction = 1.25f; }, false,
         "RESOURCE SYSTEM", "vega", true, true},
        {"home with tips", [](StarSystemData& s) { s.isStartSystem = true; s.maxFuelExtraction = 2.0f; }, false,
         "HOME SYSTEM", "Protect this system\n\nBuild resource extractors\nto supply Home System", false, false},
        {"home without tips", [](StarSystemData& s) { s.isStartSystem = true; }, true, "HOME SYSTEM", "vega", false,
         false},
        {"extraction fort", [](StarSystemData& s) { s.fortificationType = 0; s.maxFuelExtraction = 2.0f; }, false,
         "FORTIFICATION", "extraction (right click to upgrade)", true, false},
        {"defence fort", [](StarSystemData& s) { s.fortificationType = 1; }, false, "FORTIFICATION",
         "defense (right click to upgrade)", true, false},
        {"hive", [](StarSystemData& s) { s.poiRewardMetal = 40; }, false, "QUEEN HIVE", "vega", true, false},
        {"hive and mission target", [](StarSystemData& s) { s.poiRewardMetal = 40; s.isMissionTarget = 0; }, false,
         "MISSION SYSTEM", "vega", true, false},
    };
    for (const Case& c : cases) {
        // A new system for each row keeps one role from leaking into the next.
        StarSystemData system;
        system.name = "vega";
        system.sizeScaler = 0.75f;
        c.setUp(system);
        const SystemHoverContent content = describeSystem(system, c.tipsDisabled, false, 1);
        EXPECT_EQ(content.title, c.title) << c.what;
        EXPECT_EQ(content.text, c.text) << c.what;
        EXPECT_EQ(content.showSize, c.showSize) << c.what;
        EXPECT_EQ(content.showFuel, c.showFuel) << c.what;
    }
    StarSystemData home;
    home.isStartSystem = true;
    const SystemHoverContent content = describeSystem(home, false, false, 1);
    EXPECT_EQ(content.titleColor, (engine::RgbColor{0, 200, 255}));
    EXPECT_EQ(content.textColor, white);
}

TEST(HoverInfoRulesTest, SizesAndQueenRowsRunFromRedToGreen) {
    StarSystemData half;
    half.sizeScaler = 0.5f;
    const SystemHoverContent content = describeSystem(half, false, false, 1);
    EXPECT_EQ(content.sizeText, "50%");
    EXPECT_EQ(content.sizeColor, colorFromHsl(60, 100, 50));
    // Hue 60 is an even mix of red and green. Checking that directly does not lean on
    // colorFromHsl, which supplied the expected colour above.
    EXPECT_EQ(content.sizeColor.r, content.sizeColor.g);

    // The hue is 120 times the share of health left, so 200 of 400 gives 60.
    EXPECT_EQ(queenHealthHue(400.0f, 400.0f), 120);
    EXPECT_EQ(queenHealthHue(200.0f, 400.0f), 60);
    // A strain without health, or no number at all, is red: never a NaN hue.
    EXPECT_EQ(queenHealthHue(200.0f, 0.0f), 0);
    // NaN compares false with everything, so an ordinary clamp can let it through, and converting
    // it to an integer is undefined.
    EXPECT_EQ(queenHealthHue(std::numeric_limits<float>::quiet_NaN(), 400.0f), 0);
    // The strength is placed between the two bounds: (15 - 10) / (20 - 10) = 0.5, hence 60. Equal
    // bounds leave no range to divide by and must give 0.
    EXPECT_EQ(queenStrengthHue(15.0f, 10.0f, 20.0f), 60);
    EXPECT_EQ(queenStrengthHue(15.0f, 10.0f, 10.0f), 0);
}

// For a reward of 10 the penalty is 2.5, taking the progress from 1.0 to -1.5, while the tooltip
// says 2. Progress may therefore drop below zero.
TEST(MissionRulesTest, CancellingCostsAQuarterOfTheRewardWhileTheTooltipRoundsDown) {
    panels_test::ProfileFolder folder;
    PlayerProfile& profile = folder.profile();
    StarSystemData target;
    GalaxyQueen queen;
    GalaxyMission mission;
    mission.missionType = 4;
    mission.rewardXp = 10;
    mission.targetSystem = &target;
    mission.targetQueen = &queen;
    // The list holds a copy of the mission, so later checks read profile.missions and not the
    // local. The copy still points at the local target and queen, whose marks can be read
    // directly.
    profile.missions.push_back(mission);
    profile.xpProgress = 1.0f;

    ASSERT_TRUE(acceptFirstMission(profile, 12.0f));
    EXPECT_TRUE(profile.missions.front().accepted);
    EXPECT_FLOAT_EQ(profile.missions.front().acceptanceTime, 12.0f);
    EXPECT_EQ(target.isMissionTarget, 4);
    EXPECT_TRUE(queen.isMissionTarget);
    EXPECT_EQ(missionCancelTooltip(10), "cancel current mission. XP penalty: 2");

    ASSERT_TRUE(endMission(profile, true));
    EXPECT_FLOAT_EQ(profile.xpProgress, -1.5f);
    EXPECT_TRUE(profile.missions.empty());
    // The cleared mark is -1 because 0 already counts as a mission target.
    EXPECT_EQ(target.isMissionTarget, -1);
    EXPECT_FALSE(queen.isMissionTarget);
    // With no mission left, ending again must report false and must not charge the penalty twice.
    EXPECT_FALSE(endMission(profile, true));
    EXPECT_FLOAT_EQ(profile.xpProgress, -1.5f);
    EXPECT_FALSE(acceptFirstMission(profile, 13.0f));
}

TEST(MissionRulesTest, KindsAndProgress) {
    // The named kinds end at 1 and 4; the numbers just outside get no name.
    EXPECT_EQ(missionKindName(1), "protect");
    EXPECT_EQ(missionKindName(4), "destroy");
    EXPECT_FALSE(missionKindName(0).has_value());
    EXPECT_FALSE(missionKindName(5).has_value());
    // The progress is the time since acceptance over the duration: 8 - 5 = 3 of 5.
    EXPECT_EQ(missionProgressText(8, 5, 5), "3/5");
    // Not capped past the duration.
    EXPECT_EQ(missionProgressText(12, 5, 5), "7/5");
    EXPECT_EQ(NavigationPanel::coordinatesText({1234.0f, 456.0f}), "X:123  Y:45");
    // Coordinates are divided by ten and cut towards zero: -1239 gives -123, where rounding down
    // would give -124.
    EXPECT_EQ(NavigationPanel::coordinatesText({-1239.0f, 9.0f}), "X:-123  Y:0");
}

TEST(PointedObjectsTest, TheNearestObjectIsPointedAndQueensNeverShowTheTooltip) {
    StarSystemData system;
    system.position = {0.0f, 0.0f};
    system.mapAlpha = 1.0f;
    GalaxyQueen queen;
    queen.position = {50.0f, 0.0f};
    queen.mapAlpha = 1.0f;
    GalaxyResourceShip ship;
    ship.position = {0.0f, 150.0f};
    ship.mapAlpha = 0.0f;
    const std::vector<GalaxyObject*> objects = {&system, &queen, &ship};

    // Nearest the queen: pointed, while the tooltip goes to the system.
    PointedObjects found = pointedObjects(objects, {45.0f, 0.0f}, false);
    // The queen is 5 units from the pointer and the system 45.
    EXPECT_EQ(found.nearest, &queen);
    EXPECT_EQ(found.tooltip, &system);
    // An unseen ship shows no tooltip unless the map is revealed.
    found = pointedObjects(objects, {0.0f, 160.0f}, false);
    // The ship is 10 units away, the system 160 and the queen about 168. With the ship unseen, the
    // tooltip falls back to the system despite the distance.
    EXPECT_EQ(found.nearest, &ship);
    EXPECT_EQ(found.tooltip, &system);
    found = pointedObjects(objects, {0.0f, 160.0f}, true);
    EXPECT_EQ(found.tooltip, &ship);
    // 210 map units and more point at nothing.
    found = pointedObjects(objects, {0.0f, -210.0f}, true);
    EXPECT_EQ(found.nearest, nullptr);
    EXPECT_EQ(found.tooltip, nullptr);
}

}  // namespace
