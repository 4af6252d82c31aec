#pragma once
// One armour group of a ship design: the armour modules (their design part
// records) that share one health pool. The design reader builds the groups
// from the file, each with at least one member; the design owns them and
// they only point to its part records. During a battle the live health is
// kept on every member record (groupHealthLive) and copied here each update;
// after the battle the damage rewrite makes it the stored health.

#include <cstdint>
#include <vector>

namespace game {

class ShipDesignPart;

class AbsorberGroup {
public:
    // Takes the next id of a process-wide counter; the design reader then
    // gives the group the id from the file.
    AbsorberGroup();

    int32_t id = 0;
    std::vector<ShipDesignPart*> members;
    float healthStored = -1.0f;
    float healthLive = -1.0f;
    float healthMax = -1.0f;
};

}  // namespace game
