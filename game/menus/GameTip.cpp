/*
 * Holds the fixed wording of the tips and turns a kind and a time into a ready GameTip. The kind
 * is the index into the table, and a kind out of range gives back the untouched default record.
 */
#include "game/menus/GameTip.h"

#include <array>

namespace game {

namespace {

struct TipWords {
    const char* title;
    const char* text;
};

// The rows must stand in the order of GameTipType, as nothing but the position links a text to its
// kind. A new kind needs its enumerator, a higher gameTipTypeCount and a row here together: a
// surplus row does not compile, but a lacking one compiles and leaves null pointers, which must
// not be assigned to a std::string.
const std::array<TipWords, gameTipTypeCount> tipWords = {{
    {"INFO", "Build forts near home system to extract\nresources and for defense purposes."},
    {"DEFENSE FORTIFICATIONS",
     "Defense forts will attack queens in neighbouring systems. ## Queens try to avoid defense forts while moving."},
    {"EXTRACTOR FORTIFICATIONS",
     "Extractor forts extract resources from the system. ##  Resource ships transport this resource back to Home "
     "System. ##  You win the game when Home System has received enough resources."},
    {"DESIGNS",
     "You have successfully designed your first mothership! ##  Now click on the fleet manager (lower right corner) "
     "and select your mothership for construction from the Ship Collection."},
    {"MOTHERSHIP",
     "Mothership added for construction. ## Now press the turn button (top left corner) and wait for the "
     "mothership to be complete"},
    {"DRONES",
     "You have launched a drone to nearby system. ## Drones will attack queens in the system and stop them from "
     "moving. ## Use drones to kill queens when you don't want to use your fleet."},
    {"EXPAND FLEET",
     "Build destroyers to help you in battle against the queens! ##  Design destroyers in ship builder. Then click "
     "on free fleet slot and select the design type to build."},
    {"USE RANK POINTS",
     "Use your rank points! ## Click the rank menu button (star icon) next to the xp bar. ## Unlock new fleet "
     "slots, more drones, more forts..."},
    {"RESEARCH PARTS",
     "Remember to research new ship parts! ## Go to ship builder and click the microscope symbol. ## Then select "
     "what part type you would like to research."},
    {"TUTORIAL COMPLETE",
     "You have completed all the tutorial objectives. ## Now protect your Home System at all cost! ## Good Luck!"},
    {"RECOMMENDED SPECS",
     "Your design does not meet the recommended min specs for mothership! ## You can see the min specs at the "
     "bottom of the screen."},
    {"PART COUNT", "Your part count limit increases as you rank up!"},
}};

}  // namespace

GameTip makeGameTip(int32_t type, float now) {
    GameTip tip;
    // Checked before the cast below, which would turn -1 into a huge index.
    if (type < 0 || type >= gameTipTypeCount) {
        return tip;
    }
    const TipWords& words = tipWords[static_cast<std::size_t>(type)];
    tip.type = type;
    // Stored as given, so the caller chooses the clock that createdAt is measured on.
    tip.createdAt = now;
    tip.duration = gameTipDuration;
    // The strings copy the words, so a tip may be changed without touching the table.
    tip.title = words.title;
    tip.text = words.text;
    return tip;
}

}  // namespace game
