#pragma once
// What the fleet list of the fleet creation window shows of one saved
// profile, and the small sums behind it: the details read from the player
// file, the file's date as the list writes it, the difficulty as a percentage
// and a colour, and the places of the entries in the centred row. Nothing
// here draws; the window (CharacterCreator) builds its entries from these.

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/base/Types.h"

namespace game {

struct FleetRecord {
    // False when the file was missing, not JSON or had no "player" object;
    // the other members then keep their defaults.
    bool readable = false;
    int32_t seed = 0;
    int32_t turnCount = 0;
    bool gameComplete = false;
    bool gameFailed = false;
    int32_t gameMode = 0;
    float difficultyFactor = 1.0f;
};

// The details of the player file at the path, read through the project's
// JSON reader: never throws, a member of the wrong type reads as missing.
// An unreadable file is logged "ERROR IN LOADING PLAYER FILE!".
FleetRecord readFleetRecord(const std::string& playerFilePath);

// 1 - interval + 2 x interval x slider: 1.0 at the slider's middle.
float difficultyFactorFor(float interval, float sliderValue);
// The whole part of 100 x the factor.
int32_t difficultyPercent(float factor);
// Sky blue for the easiest factor (1 - interval), red for the hardest
// (1 + interval), by hue; factors outside the range take the nearer end, and
// an interval of 0 or less (every factor alike) the middle.
engine::RgbColor difficultyColor(float factor, float interval);

// Month, day and clock time of the moment, each followed by a space
// ("Jan 2 15:04:05 "), in local time, as the list dates its entries.
std::string fleetDateText(std::time_t moment);
// The date of a file's last change in that form; "-" when it has none.
std::string fileDateText(const std::string& path);

// The x of entry i (1 to n) of a row of n entries centred on `centre`, one
// every `slotWidth`.
float fleetRowX(int i, int n, float centre, float slotWidth);

}  // namespace game
