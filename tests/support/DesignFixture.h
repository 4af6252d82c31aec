#pragma once
// A player with a small part catalogue and ship designs built from it, in the
// game folder currently set (a test's own, or a headless battle's): profile
// "Ada" with its folders, the ship design services registered, and catalogue
// entries of every module kind that tests place by part number. Restores the
// profile registry and GameState's profile when it goes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {
class PlayerProfile;
class ShipDesign;
class ShipDesignPart;
class TechTree;
}  // namespace game

namespace design_fixture {

// Part numbers of the fixture catalogue.
enum FixturePart : int32_t {
    partArmour = 1,         // 28, one square
    partSmallTurret = 2,    // 14, one square, range 900
    partLargeTurret = 3,    // 14, two by two, range 2400
    partEngine = 4,         // 17
    partShieldGenerator = 5,// 29, fov 90, range 300
    partReactor = 6,        // 18
};

class DesignProfile {
public:
    DesignProfile();
    ~DesignProfile();
    DesignProfile(const DesignProfile&) = delete;
    DesignProfile& operator=(const DesignProfile&) = delete;

    game::PlayerProfile& profile() const { return *profile_; }
    game::TechTree& catalogue() const;
    // Adds an entry to the catalogue (size: a PartSize name).
    void addEntry(int32_t number, int32_t unitType, const char* size, float score, float fov = 0.0f,
                  float range = 0.0f);
    std::string shipsFolder() const;

private:
    std::unique_ptr<game::PlayerProfile> profile_;
};

// Adds an entry to a catalogue (size: a PartSize name), shields of 200
// recharging at 5.
void addCatalogueEntry(game::TechTree& catalogue, int32_t number, int32_t unitType, const char* size, float score,
                       float fov = 0.0f, float range = 0.0f);
// Adds a part of the catalogue to the design; its kind and size come from the entry.
game::ShipDesignPart& addPart(game::ShipDesign& design, const game::TechTree& catalogue, int32_t partNumber,
                              engine::Point position, float rotation = 0.0f);
// Adds an armour part of group `group` with the group's stored and maximum health.
game::ShipDesignPart& addArmour(game::ShipDesign& design, const game::TechTree& catalogue, int32_t group,
                                engine::Point position, float health, float maxHealth);

// The designs of the fixture battle: a mothership with two armour groups
// (front 100 at y 60, rear 50 at y -60; maxima 100), turrets, an engine and a
// shield generator; a destroyer with one group of 80. Saved as
// "mother_ship_1" and "frigate_ship_<n>"; a good write is asserted by the caller.
std::unique_ptr<game::ShipDesign> fixtureMotherShip(const game::TechTree& catalogue);
std::unique_ptr<game::ShipDesign> fixtureDestroyer(const game::TechTree& catalogue, int designSlot);

// The flagship with four heavy weapons: the catalogue's large turret becomes
// one (player-controlled, firing all round), the mothership design gains
// three more of them beside its own, and every part of it fires all round.
void armWithHeavyWeapons(game::TechTree& catalogue, game::ShipDesign& mother);

}  // namespace design_fixture
