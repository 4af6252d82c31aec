#pragma once
// The seeded galaxy generator of a new campaign. createGalaxy seeds the game
// generator once with the seed, places star systems at random in the disc of
// the radius, links neighbours, drops what cannot be reached, chooses the home
// system and the resource systems, sets the player's turn cap, saves every
// galaxy file and drops the model: play always starts from the files. The
// same seed and radius give the same galaxy draw for draw, so every draw
// below happens in a fixed order, thrown-away draws included, and every value
// is worked out in single precision in one fixed form (this code is compiled
// without floating-point contraction). No queens are made here.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class RandomGenerator;
}

namespace game {

class GalaxyData;
class PlayerProfile;
class StarSystemData;

// How many systems a galaxy of that radius tries to place: 240 for 15000,
// 427 for 20000, 667 for 25000; none below 1.
int galaxySystemAttempts(int radius);

// Generates the player's galaxy and saves it (GalaxyData::saveAll); false when
// the save failed.
bool createGalaxy(int radius, int seed, PlayerProfile& player);
// Everything createGalaxy does before saving, into an empty model, drawing
// from `random` as seeded by the caller.
void generateGalaxy(GalaxyData& galaxy, int radius, int seed, PlayerProfile& player, engine::RandomGenerator& random);

// Places the systems: one attempt after another, each a new system with a
// name and a position (an attempt without a position is dropped).
void placeStarSystems(GalaxyData& galaxy, int radius, engine::RandomGenerator& random);
// A new system with its sun, colours, planet, moons and protection point;
// no position yet.
std::unique_ptr<StarSystemData> createStarSystem(engine::RandomGenerator& random);
// Two capital letters, an underscore and three digits from 1 to 9.
std::string makeSystemName(engine::RandomGenerator& random);
// A position 700 to `radius` from the centre whose nearest placed system is
// 1000 to 1990 away beyond both systems' map sizes; (0, 0) when 10000 tries
// find none.
engine::Point findSystemPosition(const StarSystemData& system, const std::vector<StarSystemData*>& placed,
                                 float radius, engine::RandomGenerator& random);

}  // namespace game
