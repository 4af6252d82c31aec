// The menus' files: the additional credits text of the credits window, and
// the player files the fleet list reads its details from.

#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "game/screens/CreditsText.h"
#include "game/screens/FleetRecord.h"

namespace fuzz {

int creditsFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("credits_file");
    const std::string path = writeScratchFile("credits_strings.txt", data, size);
    const std::string text = game::loadCreditsText(path);
    // What reaches the label is bounded and free of control characters but
    // line feeds and tabs.
    if (text.size() > game::maxCreditsBytes) {
        std::abort();
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
            std::abort();
        }
    }
    return 0;
}

int fleetRecord(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("fleet_record");
    const std::string path = writeScratchFile("PLAYERS/FUZZ/FUZZ.plr", data, size);
    const game::FleetRecord record = game::readFleetRecord(path);
    // What the entry shows of it stays defined.
    const int32_t percent = game::difficultyPercent(record.difficultyFactor);
    const engine::RgbColor colour = game::difficultyColor(record.difficultyFactor, 0.5f);
    if (!record.readable && (record.seed != 0 || record.gameMode != 0)) {
        std::abort();
    }
    (void)percent;
    (void)colour;
    (void)game::fileDateText(path);
    return 0;
}

}  // namespace fuzz
