#pragma once
// The part balance: the designer-tuned ranges of every ship-part statistic by
// kind and size, with prices, unlock-price ranges, research totals and
// research cost ratios, read from "//BALANCE//SHIP_PART_SPECS.json". One
// process-wide record whose members are named exactly as the file's keys
// (without the leading blank some keys carry in the file), read directly by
// member name by the part generators, the research panels, the designer and
// the battle. It also holds the score range of every generated kind and size,
// computed from the ranges whenever the file is read.
//
// Sizes are named by word; which pixel size a word means depends on the kind
// (see PartRanges.h). Every member is 0 before the file is read, except
// SMALL_ARTILLERY_MAX_POWER_USE, which starts at 20.

#include <string>
#include <string_view>
#include <vector>

#include "game/shell/BalanceLoadReport.h"

namespace game {

// The part balance file, as a game path (resolved inside the game folder).
inline constexpr const char* partBalanceFile = "//BALANCE//SHIP_PART_SPECS.json";

// The lowest and the highest score a part of one kind and size can have.
struct PartScoreRange {
    float lowest = 0.0f;
    float highest = 0.0f;
};

struct PartBalance {
    // Reactors: mass and energy by size; the two production bounds have no reader.
    float SMALL_REACTOR_MIN_MASS = 0.0f, SMALL_REACTOR_MAX_MASS = 0.0f;
    float MEDIUM_REACTOR_MIN_MASS = 0.0f, MEDIUM_REACTOR_MAX_MASS = 0.0f;
    float LARGE_REACTOR_MIN_MASS = 0.0f, LARGE_REACTOR_MAX_MASS = 0.0f;
    float SMALL_REACTOR_MIN_ENERGY = 0.0f, SMALL_REACTOR_MAX_ENERGY = 0.0f;
    float MEDIUM_REACTOR_MIN_ENERGY = 0.0f, MEDIUM_REACTOR_MAX_ENERGY = 0.0f;
    float LARGE_REACTOR_MIN_ENERGY = 0.0f, LARGE_REACTOR_MAX_ENERGY = 0.0f;
    float MIN_ENERGY_PRODUCTION = 0.0f, MAX_ENERGY_PRODUCTION = 0.0f;

    // Prices in metal of every generated kind and size.
    float MEDIUM_REACTOR_MIN_PRICE = 0.0f, MEDIUM_REACTOR_MAX_PRICE = 0.0f;
    float LARGE_REACTOR_MIN_PRICE = 0.0f, LARGE_REACTOR_MAX_PRICE = 0.0f;
    float MEDIUM_ENGINE_MIN_PRICE = 0.0f, MEDIUM_ENGINE_MAX_PRICE = 0.0f;
    float LARGE_ENGINE_MIN_PRICE = 0.0f, LARGE_ENGINE_MAX_PRICE = 0.0f;
    float SMALL_ARTILLERY_TURRET_MIN_PRICE = 0.0f, SMALL_ARTILLERY_TURRET_MAX_PRICE = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_MIN_PRICE = 0.0f, MEDIUM_ARTILLERY_TURRET_MAX_PRICE = 0.0f;
    float LARGE_ARTILLERY_TURRET_MIN_PRICE = 0.0f, LARGE_ARTILLERY_TURRET_MAX_PRICE = 0.0f;
    float MEDIUM_LASER_TURRET_MIN_PRICE = 0.0f, MEDIUM_LASER_TURRET_MAX_PRICE = 0.0f;
    float LARGE_LASER_TURRET_MIN_PRICE = 0.0f, LARGE_LASER_TURRET_MAX_PRICE = 0.0f;
    float MEDIUM_MISSILE_TURRET_MIN_PRICE = 0.0f, MEDIUM_MISSILE_TURRET_MAX_PRICE = 0.0f;
    float LARGE_MISSILE_TURRET_MIN_PRICE = 0.0f, LARGE_MISSILE_TURRET_MAX_PRICE = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_PRICE = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_PRICE = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_PRICE = 0.0f, SMALL_SHIELD_GENERATOR_MAX_PRICE = 0.0f;
    float SMALL_DAMAGE_ABSORBER_MIN_PRICE = 0.0f, SMALL_DAMAGE_ABSORBER_MAX_PRICE = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_MIN_PRICE = 0.0f, MEDIUM_DAMAGE_ABSORBER_MAX_PRICE = 0.0f;

    // Unlock (research) prices of every generated kind and size, whole research
    // points; the file spells each of these keys with one leading blank.
    int SMALL_ARTILLERY_UPGRADE_COST_MIN = 0, SMALL_ARTILLERY_UPGRADE_COST_MAX = 0;
    int MEDIUM_ARTILLERY_UPGRADE_COST_MIN = 0, MEDIUM_ARTILLERY_UPGRADE_COST_MAX = 0;
    int LARGE_ARTILLERY_UPGRADE_COST_MIN = 0, LARGE_ARTILLERY_UPGRADE_COST_MAX = 0;
    int MEDIUM_LASER_UPGRADE_COST_MIN = 0, MEDIUM_LASER_UPGRADE_COST_MAX = 0;
    int LARGE_LASER_UPGRADE_COST_MIN = 0, LARGE_LASER_UPGRADE_COST_MAX = 0;
    int MEDIUM_MISSILE_UPGRADE_COST_MIN = 0, MEDIUM_MISSILE_UPGRADE_COST_MAX = 0;
    int LARGE_MISSILE_UPGRADE_COST_MIN = 0, LARGE_MISSILE_UPGRADE_COST_MAX = 0;
    int MEDIUM_ENGINE_UPGRADE_COST_MIN = 0, MEDIUM_ENGINE_UPGRADE_COST_MAX = 0;
    int LARGE_ENGINE_UPGRADE_COST_MIN = 0, LARGE_ENGINE_UPGRADE_COST_MAX = 0;
    int MEDIUM_SHIELD_UPGRADE_COST_MIN = 0, MEDIUM_SHIELD_UPGRADE_COST_MAX = 0;
    int SMALL_SHIELD_UPGRADE_COST_MIN = 0, SMALL_SHIELD_UPGRADE_COST_MAX = 0;
    int SMALL_DAMAGE_ABSORBER_UPGRADE_COST_MIN = 0, SMALL_DAMAGE_ABSORBER_UPGRADE_COST_MAX = 0;
    int MEDIUM_DAMAGE_ABSORBER_UPGRADE_COST_MIN = 0, MEDIUM_DAMAGE_ABSORBER_UPGRADE_COST_MAX = 0;
    int MEDIUM_REACTOR_UPGRADE_COST_MIN = 0, MEDIUM_REACTOR_UPGRADE_COST_MAX = 0;
    int LARGE_REACTOR_UPGRADE_COST_MIN = 0, LARGE_REACTOR_UPGRADE_COST_MAX = 0;

    // What a research of each kind and size costs at its best (research points);
    // the armour kind is named ARMOR here.
    float SMALL_ARTILLERY_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_ARTILLERY_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_LASER_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_LASER_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_MISSILE_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_MISSILE_TURRET_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_REACTOR_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_REACTOR_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_ARMOR_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_ARMOR_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_SHIELD_GENERATOR_RESEARCH_COST_TOTAL = 0.0f;
    float MEDIUM_ENGINE_RESEARCH_COST_TOTAL = 0.0f;
    float LARGE_ENGINE_RESEARCH_COST_TOTAL = 0.0f;

    // How each research total is shared out between the statistics the player
    // improves. MASS_EFFICENCY weighs the lighter part.
    float SMALL_ARTILLERY_TURRET_COST_RATIO_DMG = 0.0f;
    float SMALL_ARTILLERY_TURRET_COST_RATIO_FOV = 0.0f;
    float SMALL_ARTILLERY_TURRET_COST_RATIO_RANGE = 0.0f;
    float SMALL_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float SMALL_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_COST_RATIO_DMG = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_COST_RATIO_FOV = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_COST_RATIO_RANGE = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float MEDIUM_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_ARTILLERY_TURRET_COST_RATIO_DMG = 0.0f;
    float LARGE_ARTILLERY_TURRET_COST_RATIO_FOV = 0.0f;
    float LARGE_ARTILLERY_TURRET_COST_RATIO_RANGE = 0.0f;
    float LARGE_ARTILLERY_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float LARGE_ARTILLERY_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_LASER_TURRET_COST_RATIO_DMG = 0.0f;
    float MEDIUM_LASER_TURRET_COST_RATIO_FOV = 0.0f;
    float MEDIUM_LASER_TURRET_COST_RATIO_RANGE = 0.0f;
    float MEDIUM_LASER_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float MEDIUM_LASER_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_LASER_TURRET_COST_RATIO_DMG = 0.0f;
    float LARGE_LASER_TURRET_COST_RATIO_FOV = 0.0f;
    float LARGE_LASER_TURRET_COST_RATIO_RANGE = 0.0f;
    float LARGE_LASER_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float LARGE_LASER_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_MISSILE_TURRET_COST_RATIO_DMG = 0.0f;
    float MEDIUM_MISSILE_TURRET_COST_RATIO_MISSILE_COUNT = 0.0f;
    float MEDIUM_MISSILE_TURRET_COST_RATIO_RANGE = 0.0f;
    float MEDIUM_MISSILE_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float MEDIUM_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_MISSILE_TURRET_COST_RATIO_DMG = 0.0f;
    float LARGE_MISSILE_TURRET_COST_RATIO_MISSILE_COUNT = 0.0f;
    float LARGE_MISSILE_TURRET_COST_RATIO_RANGE = 0.0f;
    float LARGE_MISSILE_TURRET_COST_RATIO_FIRE_RATE = 0.0f;
    float LARGE_MISSILE_TURRET_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_COST_RATIO_STRENGTH = 0.0f;
    float LARGE_DAMAGE_ABSORBER_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_DAMAGE_ABSORBER_COST_RATIO_STRENGTH = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_COST_RATIO_RANGE = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_COST_RATIO_STRENGTH = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_COST_RATIO_ARC = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_COST_RATIO_RATE = 0.0f;
    float LARGE_SHIELD_GENERATOR_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_SHIELD_GENERATOR_COST_RATIO_RANGE = 0.0f;
    float LARGE_SHIELD_GENERATOR_COST_RATIO_STRENGTH = 0.0f;
    float LARGE_SHIELD_GENERATOR_COST_RATIO_ARC = 0.0f;
    float LARGE_SHIELD_GENERATOR_COST_RATIO_RATE = 0.0f;
    float MEDIUM_REACTOR_COST_RATIO_POWER = 0.0f;
    float MEDIUM_REACTOR_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_REACTOR_COST_RATIO_POWER = 0.0f;
    float LARGE_REACTOR_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float MEDIUM_ENGINE_COST_RATIO_THRUST = 0.0f;
    float MEDIUM_ENGINE_COST_RATIO_MASS_EFFICENCY = 0.0f;
    float LARGE_ENGINE_COST_RATIO_THRUST = 0.0f;
    float LARGE_ENGINE_COST_RATIO_MASS_EFFICENCY = 0.0f;

    // Engines: mass, power use and thrust.
    float SMALL_ENGINE_MIN_MASS = 0.0f, SMALL_ENGINE_MAX_MASS = 0.0f;
    float MEDIUM_ENGINE_MIN_MASS = 0.0f, MEDIUM_ENGINE_MAX_MASS = 0.0f;
    float LARGE_ENGINE_MIN_MASS = 0.0f, LARGE_ENGINE_MAX_MASS = 0.0f;
    float SMALL_ENGINE_POWER_USE_MIN = 0.0f, SMALL_ENGINE_POWER_USE_MAX = 0.0f;
    float MEDIUM_ENGINE_POWER_USE_MIN = 0.0f, MEDIUM_ENGINE_POWER_USE_MAX = 0.0f;
    float LARGE_ENGINE_POWER_USE_MIN = 0.0f, LARGE_ENGINE_POWER_USE_MAX = 0.0f;
    float SMALL_ENGINE_MIN_THRUST = 0.0f, SMALL_ENGINE_MAX_THRUST = 0.0f;
    float MEDIUM_ENGINE_MIN_THRUST = 0.0f, MEDIUM_ENGINE_MAX_THRUST = 0.0f;
    float LARGE_ENGINE_MIN_THRUST = 0.0f, LARGE_ENGINE_MAX_THRUST = 0.0f;

    // Artillery turrets: damage per shot, mass, power use, range, field of view
    // (degrees) and fire rate (shots per minute).
    float SMALL_ARTILLERY_MIN_DAMAGE = 0.0f, SMALL_ARTILLERY_MAX_DAMAGE = 0.0f;
    float MEDIUM_ARTILLERY_MIN_DAMAGE = 0.0f, MEDIUM_ARTILLERY_MAX_DAMAGE = 0.0f;
    float LARGE_ARTILLERY_MIN_DAMAGE = 0.0f, LARGE_ARTILLERY_MAX_DAMAGE = 0.0f;
    float SMALL_ARTILLERY_MIN_MASS = 0.0f, SMALL_ARTILLERY_MAX_MASS = 0.0f;
    float MEDIUM_ARTILLERY_MIN_MASS = 0.0f, MEDIUM_ARTILLERY_MAX_MASS = 0.0f;
    float LARGE_ARTILLERY_MIN_MASS = 0.0f, LARGE_ARTILLERY_MAX_MASS = 0.0f;
    float SMALL_ARTILLERY_MIN_POWER_USE = 0.0f, SMALL_ARTILLERY_MAX_POWER_USE = 20.0f;
    float MEDIUM_ARTILLERY_MIN_POWER_USE = 0.0f, MEDIUM_ARTILLERY_MAX_POWER_USE = 0.0f;
    float LARGE_ARTILLERY_MIN_POWER_USE = 0.0f, LARGE_ARTILLERY_MAX_POWER_USE = 0.0f;
    float SMALL_ARTILLERY_MIN_RANGE = 0.0f, SMALL_ARTILLERY_MAX_RANGE = 0.0f;
    float MEDIUM_ARTILLERY_MIN_RANGE = 0.0f, MEDIUM_ARTILLERY_MAX_RANGE = 0.0f;
    float LARGE_ARTILLERY_MIN_RANGE = 0.0f, LARGE_ARTILLERY_MAX_RANGE = 0.0f;
    float SMALL_ARTILLERY_MIN_FOV = 0.0f, SMALL_ARTILLERY_MAX_FOV = 0.0f;
    float MEDIUM_ARTILLERY_MIN_FOV = 0.0f, MEDIUM_ARTILLERY_MAX_FOV = 0.0f;
    float LARGE_ARTILLERY_MIN_FOV = 0.0f, LARGE_ARTILLERY_MAX_FOV = 0.0f;
    float SMALL_ARTILLERY_MIN_FIRE_RATE = 0.0f, SMALL_ARTILLERY_MAX_FIRE_RATE = 0.0f;
    float MEDIUM_ARTILLERY_MIN_FIRE_RATE = 0.0f, MEDIUM_ARTILLERY_MAX_FIRE_RATE = 0.0f;
    float LARGE_ARTILLERY_MIN_FIRE_RATE = 0.0f, LARGE_ARTILLERY_MAX_FIRE_RATE = 0.0f;

    // Laser turrets: damage per second of beam, mass, beam duration (seconds),
    // power use, range, field of view and fire rate (beams per minute).
    float MEDIUM_LASER_MIN_DAMAGE = 0.0f, MEDIUM_LASER_MAX_DAMAGE = 0.0f;
    float LARGE_LASER_MIN_DAMAGE = 0.0f, LARGE_LASER_MAX_DAMAGE = 0.0f;
    float MEDIUM_LASER_MIN_MASS = 0.0f, MEDIUM_LASER_MAX_MASS = 0.0f;
    float LARGE_LASER_MIN_MASS = 0.0f, LARGE_LASER_MAX_MASS = 0.0f;
    float MEDIUM_LASER_MIN_BEAM_DURATION = 0.0f, MEDIUM_LASER_MAX_BEAM_DURATION = 0.0f;
    float LARGE_LASER_MIN_BEAM_DURATION = 0.0f, LARGE_LASER_MAX_BEAM_DURATION = 0.0f;
    float MEDIUM_LASER_MIN_POWER_USE = 0.0f, MEDIUM_LASER_MAX_POWER_USE = 0.0f;
    float LARGE_LASER_MIN_POWER_USE = 0.0f, LARGE_LASER_MAX_POWER_USE = 0.0f;
    float MEDIUM_LASER_MIN_RANGE = 0.0f, MEDIUM_LASER_MAX_RANGE = 0.0f;
    float LARGE_LASER_MIN_RANGE = 0.0f, LARGE_LASER_MAX_RANGE = 0.0f;
    float MEDIUM_LASER_MIN_FOV = 0.0f, MEDIUM_LASER_MAX_FOV = 0.0f;
    float LARGE_LASER_MIN_FOV = 0.0f, LARGE_LASER_MAX_FOV = 0.0f;
    float MEDIUM_LASER_MIN_FIRE_RATE = 0.0f, MEDIUM_LASER_MAX_FIRE_RATE = 0.0f;
    float LARGE_LASER_MIN_FIRE_RATE = 0.0f, LARGE_LASER_MAX_FIRE_RATE = 0.0f;

    // Missile turrets: damage per missile, missiles per salvo (whole numbers),
    // mass, power use, range and fire rate (salvos per minute).
    float MEDIUM_MISSILE_MIN_DAMAGE = 0.0f, MEDIUM_MISSILE_MAX_DAMAGE = 0.0f;
    float LARGE_MISSILE_MIN_DAMAGE = 0.0f, LARGE_MISSILE_MAX_DAMAGE = 0.0f;
    int MEDIUM_MISSILE_MAX_MISSILE_COUNT = 0;
    int LARGE_MISSILE_MAX_MISSILE_COUNT = 0;
    float MEDIUM_MISSILE_MIN_MASS = 0.0f, MEDIUM_MISSILE_MAX_MASS = 0.0f;
    float LARGE_MISSILE_MIN_MASS = 0.0f, LARGE_MISSILE_MAX_MASS = 0.0f;
    float MEDIUM_MISSILE_MIN_POWER_USE = 0.0f, MEDIUM_MISSILE_MAX_POWER_USE = 0.0f;
    float LARGE_MISSILE_MIN_POWER_USE = 0.0f, LARGE_MISSILE_MAX_POWER_USE = 0.0f;
    float MEDIUM_MISSILE_MIN_RANGE = 0.0f, MEDIUM_MISSILE_MAX_RANGE = 0.0f;
    float LARGE_MISSILE_MIN_RANGE = 0.0f, LARGE_MISSILE_MAX_RANGE = 0.0f;
    float MEDIUM_MISSILE_MIN_FIRE_RATE = 0.0f, MEDIUM_MISSILE_MAX_FIRE_RATE = 0.0f;
    float LARGE_MISSILE_MIN_FIRE_RATE = 0.0f, LARGE_MISSILE_MAX_FIRE_RATE = 0.0f;

    // Shield generators: mass, power use, strength, arc (degrees), range (the
    // bubble's distance from the generator) and recharge rate (per second).
    float MEDIUM_SHIELD_GENERATOR_MIN_MASS = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_MASS = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_POWER_USE = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_POWER_USE = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_STRENGHT = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_STRENGHT = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_ARC = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_ARC = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_RANGE = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_RANGE = 0.0f;
    float MEDIUM_SHIELD_GENERATOR_MIN_RECHARGE_RATE = 0.0f, MEDIUM_SHIELD_GENERATOR_MAX_RECHARGE_RATE = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_MASS = 0.0f, SMALL_SHIELD_GENERATOR_MAX_MASS = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_POWER_USE = 0.0f, SMALL_SHIELD_GENERATOR_MAX_POWER_USE = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_STRENGHT = 0.0f, SMALL_SHIELD_GENERATOR_MAX_STRENGHT = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_RANGE = 0.0f, SMALL_SHIELD_GENERATOR_MAX_RANGE = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_ARC = 0.0f, SMALL_SHIELD_GENERATOR_MAX_ARC = 0.0f;
    float SMALL_SHIELD_GENERATOR_MIN_RECHARGE_RATE = 0.0f, SMALL_SHIELD_GENERATOR_MAX_RECHARGE_RATE = 0.0f;

    // Damage absorbers (armour): mass, power use and strength.
    float SMALL_DAMAGE_ABSORBER_MIN_MASS = 0.0f, SMALL_DAMAGE_ABSORBER_MAX_MASS = 0.0f;
    float SMALL_DAMAGE_ABSORBER_MIN_POWER_USE = 0.0f, SMALL_DAMAGE_ABSORBER_MAX_POWER_USE = 0.0f;
    float SMALL_DAMAGE_ABSORBER_MIN_STRENGHT = 0.0f, SMALL_DAMAGE_ABSORBER_MAX_STRENGHT = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_MIN_MASS = 0.0f, MEDIUM_DAMAGE_ABSORBER_MAX_MASS = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_MIN_POWER_USE = 0.0f, MEDIUM_DAMAGE_ABSORBER_MAX_POWER_USE = 0.0f;
    float MEDIUM_DAMAGE_ABSORBER_MIN_STRENGHT = 0.0f, MEDIUM_DAMAGE_ABSORBER_MAX_STRENGHT = 0.0f;

    // Score ranges of the generated kinds and sizes (computeScoreRanges).
    PartScoreRange mediumReactorScores, largeReactorScores;
    PartScoreRange mediumEngineScores, largeEngineScores;
    PartScoreRange smallArtilleryScores, mediumArtilleryScores, largeArtilleryScores;
    PartScoreRange mediumLaserScores, largeLaserScores;
    PartScoreRange mediumMissileScores, largeMissileScores;
    PartScoreRange smallShieldScores, mediumShieldScores;
    PartScoreRange smallAbsorberScores, mediumAbsorberScores;
};

// The process-wide record; only the loader writes it.
PartBalance& partBalance();

// Reads the part balance file of the game folder into partBalance() and
// computes the score ranges. A file that is missing or not valid JSON is
// logged and leaves every value as it was; a missing key reads as 0, a value
// of the wrong type reads as 0 and is logged with its key.
void loadPartBalance();
// The same from an explicit path, reporting what the file lacked.
BalanceLoadReport loadPartBalanceFrom(const std::string& path);

// The 286 keys as the file spells them (leading blanks included), in read order.
std::vector<std::string> partBalanceKeyNames();
// The member a key of the file fills, as a number; false for a key that is
// none of them.
bool partBalanceValue(const PartBalance& balance, std::string_view key, double& value);

// What keeps a balance from making a playable catalogue: a MIN not below its
// MAX, a price, research total or beam duration not above 0, a missile count
// below 1, a research cost ratio below 0. One line per problem, naming the keys; empty when sound.
std::vector<std::string> partBalanceProblems(const PartBalance& balance);

}  // namespace game
