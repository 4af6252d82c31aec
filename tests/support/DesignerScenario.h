#pragma once
// A mothership built in the designer model as a player would build it: a
// ship-shaped hull over most of the largest build area (20 x 26 squares)
// and 56 parts dropped in mirrored pairs through the placement preview
// (two six-by-six turrets, two-by-two and small turrets, reactors, shield
// generators, engines along the rear edge and armour in groups), with the
// catalogue entries they need added to the given catalogue. The designer's
// display tests and its window benchmark draw it.

#include <cstdint>

namespace game {
class DesignModel;
class TechTree;
}  // namespace game

namespace design_fixture {

// Part numbers of the scenario's catalogue entries.
enum ScenarioPart : int32_t {
    scenarioArmour = 41,
    scenarioSmallTurret = 42,
    scenarioLargeTurret = 43,
    scenarioHeavyTurret = 44,
    scenarioEngine = 45,
    scenarioReactor = 46,
    scenarioShield = 47,
};

// Adds the scenario's entries to the catalogue.
void addScenarioParts(game::TechTree& catalogue);

// Which catalogue part plays each role of the scenario (-1 leaves it out).
struct ScenarioNumbers {
    int32_t armour = scenarioArmour;
    int32_t smallTurret = scenarioSmallTurret;
    int32_t largeTurret = scenarioLargeTurret;
    int32_t heavyTurret = scenarioHeavyTurret;
    int32_t engine = scenarioEngine;
    int32_t reactor = scenarioReactor;
    int32_t shield = scenarioShield;
};

// Draws the hull and places the parts in a model on a 20 x 26 area (its
// game clock past 5 s, so lines are routed); returns the parts placed.
int32_t buildSampleMothership(game::DesignModel& model, const game::TechTree& catalogue, int32_t partCount = 56,
                              const ScenarioNumbers& numbers = {});

}  // namespace design_fixture
