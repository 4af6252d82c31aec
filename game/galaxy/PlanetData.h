#pragma once
// One body of a star system: the system's planet or one of its moons (a moon
// is a PlanetData in its planet's moon list and has no moons of its own).
// Positions and radii are in battle units, relative to the sun. A plain value
// record: copying copies every field and the moon and asteroid lists deeply.
//
// Its saved form is a "planet_<index>" object inside the galaxy file's system
// object (moons nested inside their planet's object); writeJson and readJson
// keep the keys of that file.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace Json {
class Value;
}

namespace game {

struct BodyColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const BodyColour&) const = default;
};

class MemberReader;

// A colour as three integer members "<prefix>_r", "_g", "_b"; reading keeps
// the low 8 bits of each (300 reads as 44).
void writeBodyColour(Json::Value& object, const char* prefix, const BodyColour& colour);
BodyColour readBodyColour(MemberReader& in, const char* prefix);

struct PlanetData {
    engine::Point position;
    BodyColour planetColour;
    BodyColour glowColour{51, 204, 255};
    BodyColour outlineColour;
    float radius = 0.0f;
    // Spin of the body in battle (1 to 2 when generated).
    float rotationSpeed = 0.0f;
    // Carried with the record into the battle planet.
    std::array<float, 6> battleValues{};
    std::vector<PlanetData> moons;
    // -1 none; 4 marks the body a mission battle is about.
    int32_t missionObjective = -1;
    std::vector<engine::Point> asteroidPositions;
    std::vector<int32_t> asteroidTypes;
    // Degrees at which the map draws the body around its sun.
    float mapAngle = 0.0f;

    // Writes this body as "planet_<index>" into `parent` (a system object, or
    // a planet object for its moons), moons and asteroids included.
    void writeJson(Json::Value& parent, int index) const;
    // A body with the defaults above, filled from the body keys of `body`
    // (colours, position, radius, rotation speed, mission objective); moons
    // and asteroids are read by readPlanetList. Values of the wrong type read
    // as missing; each is logged and counted in `problems` when given.
    static PlanetData readJson(const Json::Value& body, int* problems = nullptr);
};

// The planets of a system object ("num_of_planets" of them, in index order)
// with their moons and asteroids. Counts above the file limits make the whole
// system unusable: the result is then empty and `refused` set.
std::vector<PlanetData> readPlanetList(const Json::Value& system, int* problems = nullptr, bool* refused = nullptr);

}  // namespace game
