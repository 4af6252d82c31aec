#pragma once
// A star system's object in the galaxy file ("star_system_<index>"): every
// stored field under its key, the planets as "planet_<index>" objects, the
// neighbours as a list of system ids. The optional lists ("hive_queen_types",
// "neighbour_systems", "protection_points") are written only when not empty.

#include <cstdint>
#include <vector>

namespace Json {
class Value;
}

namespace game {

class StarSystemData;

Json::Value starSystemJson(const StarSystemData& system);

// What reading one system object found besides the fields.
struct StarSystemReadResult {
    // The stored neighbour ids, in order, resolved once every system is read.
    std::vector<int32_t> neighbourIds;
    // Values of the wrong type (read as missing, logged).
    int problems = 0;
    // A count beyond the file limits: the file must be refused.
    bool refused = false;
};

// Fills `system` from its object (an empty object reads as all zeros).
// "is_mission_target" is not read: it becomes -1. The extent and "map_size"
// are recomputed from the planets.
StarSystemReadResult readStarSystemJson(const Json::Value& object, StarSystemData& system);

}  // namespace game
