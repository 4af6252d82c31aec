#pragma once
// The playthroughs' battle seed switch. With the developer keys on, every
// battle draws its seed from the clock, so the queens come in at a new point
// each time; a scripted run that sends a ship at them needs them where the
// fleet's own seed puts them. TESSARY_BATTLE_SEED=profile turns on
// `battleSeeding.fixed` for the whole process: every battle then takes the
// fleet's seed (as with the developer keys off) while the developer keys keep
// working. Read once at start-up, main thread.

namespace game {

// Applies a value of the variable: "profile" turns the fixed seeding on and
// returns true; unset or empty leaves the seeding alone; anything else is
// logged and ignored.
bool applyBattleSeedSwitch(const char* value);

// Reads TESSARY_BATTLE_SEED and applies it.
void readBattleSeedSwitchFromEnvironment();

}  // namespace game
