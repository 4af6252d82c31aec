/*
 * Holds the text and picture paths of the four slide shows and picks one by set number. Each table
 * is a function-local static, built when its set is first asked for and kept until the program
 * ends, so callers get a reference that stays valid and nothing is copied. The order of the rows
 * is the order of the slides. Rows are filled by position, so they must follow the field order of
 * TutorialSlideEntry and TutorialAnnotation.
 */
#include "game/menus/TutorialSlideTable.h"

namespace game {

namespace {

// The one set with headings, body texts and annotations. Line breaks in a body are the "\n"
// written in it, and long texts are split into adjacent literals that the compiler joins, so the
// space at the end of a piece such as "If you move too " has to stay. An annotation reads text,
// distance from the right edge, distance from the top, colour: "Spawn range" at 75 and 360 ends up
// at x 625, y 240 on the slide.
const std::vector<TutorialSlideEntry>& battleSlides() {
    static const std::vector<TutorialSlideEntry> table = {
        {0,
         "objective",
         "objective",
         "TUTORIAL/OBJECTIVE_SLIDE.png",
         "Prevent enemy ships from reaching the protected planet.",
         {}},
        {1,
         "spawning",
         "spawning",
         "TUTORIAL/QUEEN_SPAWN.png",
         "Queens spawn enemy ships until they have depleted their reserves.",
         {}},
        {2,
         "queens 1",
         "queen attack and spawn range",
         "TUTORIAL/QUEEN_RANGES.png",
         "Queens don't directly attack your ships before\nthey have depleted all their fighters.\nIf you move too "
         "close or shoot a Queen it will attack.",
         {{"Attack range", 75.0f, 150.0f, {255, 0, 0}}, {"Spawn range", 75.0f, 360.0f, {255, 255, 0}}}},
        {3,
         "queens 2",
         "queen shield",
         "TUTORIAL/SHIELD_QUEEN.png",
         "Some queens have shields that protect them.\nYou inflict minimum damage while the shield is active.\nThe "
         "shield is deactivated when queen depletes all its fighters\n",
         {}},
        {4,
         "supply",
         "supply ships",
         "TUTORIAL/SUPPORT_SHIP.png",
         "Heavy queens also spawn SUPPLY ships that collect resources\nand will refill queens fighter reserves",
         {{"Supply ship", 75.0f, 120.0f, {0, 255, 0}}}},
        {5,
         "movement",
         "movement",
         "TUTORIAL/UNIT_MOVEMENT.png",
         "You can rotate your units by PRESSING AND HOLDING\nright mouse button and dragging your mouse to the "
         "direction\nyou want your unit to face.\n\nAdd waypoints by holding CTRL while assigning destination",
         {}},
        {6,
         "weapons",
         "weapon systems",
         "TUTORIAL/WEAPON_SYSTEMS.png",
         "Your mothership is equipped with HEAVY WEAPONS that you can directly control.\nSelect target by PRESSING "
         "AND HOLDING number keys 1,2,3...\nRELEASE the key when you have selected target.",
         {}},
        {7,
         "power",
         "power control",
         "TUTORIAL/POWER_CONTROL.png",
         "When your ships power core is charged\nyou can select where you want to direct the power:\nSHIELD or "
         "WEAPONS",
         {}},
    };
    return table;
}

// With heading and body empty, buildSlides sets neither text for these slides, and their pictures
// are drawn at full scale. All rows share log number -1, so the show and hide log lines don't tell
// them apart.
const std::vector<TutorialSlideEntry>& galaxySlides() {
    static const std::vector<TutorialSlideEntry> table = {
        {-1, "welcome", "", "TUTORIAL/TUTORIAL_GALAXY_OBJECTIVE.png", "", {}},
        {-1, "controls", "", "TUTORIAL/TUTORIAL_GALAXY_CONTROLS.png", "", {}},
        {-1, "fleet", "", "TUTORIAL/TUTORIAL_GALAXY_FLEET_MANAGER.png", "", {}},
        {-1, "forts 1", "", "TUTORIAL/TUTORIAL_GALAXY_FORTS.png", "", {}},
        {-1, "forts 2", "", "TUTORIAL/TUTORIAL_GALAXY_FORTS_EXTRACT.png", "", {}},
        {-1, "forts 3", "", "TUTORIAL/TUTORIAL_GALAXY_FORTS_ATTACK.png", "", {}},
        {-1, "drones", "", "TUTORIAL/TUTORIAL_GALAXY_DRONES.png", "", {}},
        {-1, "metal", "", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_METAL.png", "", {}},
        {-1, "research", "", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RESEARCH.png", "", {}},
        {-1, "rank", "", "TUTORIAL/TUTORIAL_GALAXY_RESOURCES_RANK.png", "", {}},
    };
    return table;
}

// Log numbers can repeat, as 19 does for three rows here, so they can't serve as a key or an
// index; a slide is identified by its place in the table.
const std::vector<TutorialSlideEntry>& designerSlides() {
    static const std::vector<TutorialSlideEntry> table = {
        {18, "controls", "", "TUTORIAL/TUTORIAL_BUILDER_CONTROLS.png", "", {}},
        {19, "armor", "", "TUTORIAL/TUTORIAL_BUILDER_ARMOR_3.png", "", {}},
        {19, "armor 2", "", "TUTORIAL/TUTORIAL_BUILDER_ARMOR_2.png", "", {}},
        {19, "rotation", "", "TUTORIAL/TUTORIAL_BUILDER_ROTATION.png", "", {}},
        {21, "research", "", "TUTORIAL/TUTORIAL_BUILDER_RESEARCH.png", "", {}},
    };
    return table;
}

const std::vector<TutorialSlideEntry>& wavesSlides() {
    static const std::vector<TutorialSlideEntry> table = {
        {22, "objective", "", "TUTORIAL/TUTORIAL_SLIDE_WAVES_INTRO.png", "", {}},
    };
    return table;
}

}  // namespace

// An unknown set number gets a shared empty table instead of a failure, so the loop in buildSlides
// simply makes no slides.
const std::vector<TutorialSlideEntry>& tutorialSlideTable(int32_t slideSet) {
    switch (slideSet) {
        case SlideSetBattle:
            return battleSlides();
        case SlideSetGalaxyMap:
            return galaxySlides();
        case SlideSetShipDesigner:
            return designerSlides();
        case SlideSetWaves:
            return wavesSlides();
        default:
            break;
    }
    static const std::vector<TutorialSlideEntry> none;
    return none;
}

// Unknown sets also get 1, which buildSlides takes as "leave the picture's scale alone". At 0.8 a
// picture 500 high takes up 400.
float tutorialImageScale(int32_t slideSet) {
    return slideSet == SlideSetBattle ? 0.8f : 1.0f;
}

}  // namespace game
