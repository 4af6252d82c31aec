/*
 * Turns the current star system's records into what a battle needs. The describing and strain
 * hooks read GameState each time they are called, so they can be registered before a system is
 * chosen. describeCurrentSystem copies the plain settings and hands over a callback; when that
 * runs on a GameLayer, it builds the sun, then each planet with its moons, and totals the
 * objectives' health. currentSystemQueens separately lends out the queens' strains.
 */
#include "game/units/SystemBattle.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleSystem.h"
#include "game/battle/EnemyStrain.h"
#include "game/battle/GameLayer.h"
#include "game/galaxy/BattlePreparation.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/StarSystemData.h"
#include "game/graphics/TextureBankServices.h"
#include "game/shell/BalanceReader.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/units/Planet.h"
#include "game/units/Sun.h"

namespace game {

using engine::logMessage;

namespace {

// The health of one objective body per moon of the first planet, plus two.
constexpr float objectiveHealthStep = 10000.0f;

engine::RgbColor colourOf(const BodyColour& colour) {
    return engine::RgbColor{colour.r, colour.g, colour.b};
}

// Planets and moons share this path; only the object they orbit differs. The radius loses its
// fraction, so 85.9 becomes 85.
Planet* createBody(GameObject* orbitAround, const PlanetData& body) {
    auto* planet = new Planet(orbitAround, truncateToInt(body.radius), body.rotationSpeed, colourOf(body.planetColour),
                              colourOf(body.glowColour), false, body.position, body.battleValues[1]);
    planet->outlineColour = colourOf(body.outlineColour);
    return planet;
}

// Makes the body a mission objective when its record says so; its health
// joins the total.
void markObjective(Planet& body, const PlanetData& record, float health, float& total) {
    // A negative missionObjective means no objective; zero and above count, each adding the full
    // health to the total.
    if (record.missionObjective < 0) {
        return;
    }
    body.defended = true;
    body.defendedHealth = health;
    body.defendedMaxHealth = health;
    total += health;
}

BattleSystem describeCurrentSystem() {
    BattleSystem battle;
    StarSystemData* system = GameState::instance().currentStarSystem;
    if (system == nullptr) {
        logMessage("NO CURRENT STAR SYSTEM: THE BATTLE HAS AN EMPTY SYSTEM");
        return battle;
    }
    // The callback keeps the raw system pointer, so the system must outlive the description.
    battle.createBattleObjects = [system](GameLayer& layer) { system->createBattleObjects(layer); };
    battle.hasWarpGate = system->hasWarpGate;
    battle.queens = system->queens;
    // With several queens, the first alone sets the mission type and escape point; with none, both
    // keep their defaults.
    if (!system->queens.empty()) {
        battle.missionType = system->queens.front()->missionType;
        battle.escapePoint = system->queens.front()->position;
    }
    if (const PlayerProfile* profile = GameState::instance().profile) {
        battle.fleetPosition = profile->missionPoint;
    }
    battle.planetProtectionMinutes = static_cast<float>(system->planetProtectionTime);
    battle.starColor = colourOf(system->sunColour);
    battle.gasCloudColorId = system->backgroundColourId;
    return battle;
}

std::vector<QueenStrains> currentSystemQueens() {
    std::vector<QueenStrains> strains;
    const StarSystemData* system = GameState::instance().currentStarSystem;
    if (system == nullptr) {
        return strains;
    }
    for (const GalaxyQueen* queen : system->queens) {
        // The set holds bare pointers into the queen's own strains, so it must not be used after
        // she is gone.
        QueenStrains set{queen->queenStrain.get(), {}};
        for (const std::unique_ptr<EnemyStrain>& child : queen->childStrains) {
            set.children.push_back(child.get());
        }
        strains.push_back(set);
    }
    return strains;
}

}  // namespace

void StarSystemData::createBattleObjects(GameLayer& layer) {
    auto* sun = new Sun(truncateToInt(sunRadius));
    layer.sun = sun;
    // A first planet with three moons gives (3 + 2) * 10000 = 50000 to every objective body,
    // whichever planet it belongs to.
    const float health =
        static_cast<float>((planets.empty() ? 0 : planets.front().moons.size()) + 2) * objectiveHealthStep;
    logMessage("SYSTEM HEALTH: %f", static_cast<double>(health));
    float total = 0.0f;
    for (const PlanetData& record : planets) {
        Planet* planet = createBody(sun, record);
        markObjective(*planet, record, health, total);
        for (const PlanetData& moonRecord : record.moons) {
            Planet* moon = createBody(planet, moonRecord);
            // moons and orbitDistances grow together, so one index serves both.
            planet->moons.push_back(moon);
            planet->orbitDistances.push_back(moon->getPosition().distanceTo(planet->getPosition()));
            markObjective(*moon, moonRecord, health, total);
        }
        // Moons are not added to this list; they are reached through their planet.
        layer.planets.push_back(planet);
    }
    // What the mission panel counts down from: the objectives' health together.
    layer.system.missionObjectiveHealth = total;
}

void registerGalaxyBattleServices() {
    battleServices().describeSystem = describeCurrentSystem;
    textureBankServices().currentSystemQueens = currentSystemQueens;
    // The battle loading window marks the mission's planet and puts the
    // fleet's start beside it (without it the fleet would start in the star).
    battleLoadingServices().createMissionData = [](StarSystemData& system) { system.createMissionData(); };
}

}  // namespace game
