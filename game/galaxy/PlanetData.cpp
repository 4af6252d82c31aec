/*
 * Converts the planets and moons of a star system to and from the JSON of the galaxy file. Writing
 * is recursive: a planet writes its own values and then has each moon write itself into the
 * planet's object. Reading is split: readJson fills the plain values of one body, while
 * readPlanetList checks the counts, walks planets and moons and adds the asteroid lists. Both
 * directions spell out the same keys, so a key changed on one side must change on the other. The
 * battle values and the map angle are not written.
 */
#include "game/galaxy/PlanetData.h"

#include <json/value.h>

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/JsonIo.h"
#include "game/shell/JsonMemberReader.h"

namespace game {

using engine::logMessage;

namespace {

const char* const fileLabel = "GALAXY FILE";

// Planets and moons share this naming, one level apart: the first moon of the first planet is
// planet_0 inside planet_0.
std::string bodyKey(int index) {
    return "planet_" + std::to_string(index);
}

// The body object "planet_<index>" of `parent`; an empty object when absent
// (its values then read as 0), and counted as a problem when not an object.
const Json::Value& bodyObject(int index, MemberReader& parentReader) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const Json::Value empty(Json::objectValue);
    const std::string key = bodyKey(index);
    const Json::Value* body = parentReader.object(key.c_str());
    return body != nullptr ? *body : empty;
}

}  // namespace

void writeBodyColour(Json::Value& object, const char* prefix, const BodyColour& colour) {
    const std::string p = prefix;
    object[p + "_r"] = colour.r;
    object[p + "_g"] = colour.g;
    object[p + "_b"] = colour.b;
}

BodyColour readBodyColour(MemberReader& in, const char* prefix) {
    const std::string p = prefix;
    const auto byte = [&in](const std::string& key) {
        // Going through an unsigned type makes the low byte well defined for negative numbers too:
        // -1 reads as 255.
        return static_cast<uint8_t>(static_cast<uint32_t>(in.integer(key.c_str())) & 0xFFu);
    };
    return {byte(p + "_r"), byte(p + "_g"), byte(p + "_b")};
}

void PlanetData::writeJson(Json::Value& parent, int index) const {
    Json::Value body(Json::objectValue);
    writeBodyColour(body, "planet_color", planetColour);
    writeBodyColour(body, "glow_color", glowColour);
    writeBodyColour(body, "outline_color", outlineColour);
    body["planet_pos_x"] = jsonReal(position.x);
    body["planet_pos_y"] = jsonReal(position.y);
    body["planet_radius"] = jsonReal(radius);
    // The reader takes the number of moons from this value, not from the keys it finds, so it has
    // to match the moon objects written below.
    body["planet_moon_count"] = static_cast<Json::UInt>(moons.size());
    body["planet_rotation_speed"] = jsonReal(rotationSpeed);
    body["mission_objective"] = missionObjective;
    for (std::size_t j = 0; j < moons.size(); ++j) {
        moons[j].writeJson(body, static_cast<int>(j));
    }
    // Both asteroid keys are left out when there are no positions, and the reader takes a missing
    // list as empty. Positions are stored flat: (1, 2) and (3, 4) become 1, 2, 3, 4.
    if (!asteroidPositions.empty()) {
        Json::Value points(Json::arrayValue);
        for (const engine::Point& p : asteroidPositions) {
            points.append(jsonReal(p.x));
            points.append(jsonReal(p.y));
        }
        body["asteroid_pos"] = std::move(points);
        Json::Value types(Json::arrayValue);
        for (int32_t type : asteroidTypes) {
            types.append(type);
        }
        body["asteroid_type"] = std::move(types);
    }
    parent[bodyKey(index)] = std::move(body);
}

PlanetData PlanetData::readJson(const Json::Value& body, int* problems) {
    MemberReader in(body, fileLabel);
    PlanetData planet;
    planet.planetColour = readBodyColour(in, "planet_color");
    planet.glowColour = readBodyColour(in, "glow_color");
    planet.outlineColour = readBodyColour(in, "outline_color");
    planet.position = {in.number("planet_pos_x"), in.number("planet_pos_y")};
    planet.radius = in.number("planet_radius");
    planet.rotationSpeed = in.number("planet_rotation_speed");
    planet.missionObjective = in.integer("mission_objective");
    if (problems != nullptr) {
        *problems += in.problems();
    }
    return planet;
}

// Problems are added to the caller's count, and refused is only ever set to true, so the caller
// initialises both. A refusal returns before the problem count is passed on.
std::vector<PlanetData> readPlanetList(const Json::Value& system, int* problems, bool* refused) {
    MemberReader in(system, fileLabel);
    std::vector<PlanetData> planets;
    int found = 0;
    const int32_t count = in.integer("num_of_planets");
    // Checked before the loop, so a damaged count cannot make it build a huge list.
    if (count < 0 || count > maxStoredPlanets) {
        logMessage("GALAXY FILE REFUSED: %d PLANETS IN ONE SYSTEM, 0 TO %d", count, maxStoredPlanets);
        if (refused != nullptr) {
            *refused = true;
        }
        return {};
    }
    for (int i = 0; i < count; ++i) {
        const Json::Value& object = bodyObject(i, in);
        PlanetData planet = PlanetData::readJson(object, &found);
        MemberReader body(object, fileLabel);
        const int32_t moons = body.integer("planet_moon_count");
        // One planet with a bad moon count discards the planets already read as well.
        if (moons < 0 || moons > maxStoredMoons) {
            logMessage("GALAXY FILE REFUSED: %d MOONS ON ONE PLANET, 0 TO %d", moons, maxStoredMoons);
            if (refused != nullptr) {
                *refused = true;
            }
            return {};
        }
        for (int j = 0; j < moons; ++j) {
            // A moon gets its plain values only; a moon count or asteroid list inside its object
            // is not read.
            planet.moons.push_back(PlanetData::readJson(bodyObject(j, body), &found));
        }
        const Json::Value* positions = body.array("asteroid_pos");
        const Json::ArrayIndex values = positions != nullptr ? positions->size() : 0;
        // Logged only when the list is damaged: every planet of every system
        // has one, and a line each buried the log of a galaxy load.
        if (values % 2 != 0) {
            logMessage("ASTEROID POSITIONS OF PLANET %d: %u VALUES, THE LAST PAIRED WITH 0", i, values);
        }
        // Five values give three points, at k 0, 2 and 4.
        for (Json::ArrayIndex k = 0; k < values; k += 2) {
            // An odd last value pairs with 0.
            const float x = body.element<float>(positions, "asteroid_pos", k, 0.0f, convertJsonFloat);
            const float y = body.element<float>(positions, "asteroid_pos", k + 1, 0.0f, convertJsonFloat);
            planet.asteroidPositions.emplace_back(x, y);
        }
        const Json::Value* types = body.array("asteroid_type");
        // Types are read independently of the positions, so the two lists can differ in length;
        // code that indexes one by the other must check.
        for (Json::ArrayIndex k = 0; types != nullptr && k < types->size(); ++k) {
            planet.asteroidTypes.push_back(body.element<int32_t>(types, "asteroid_type", k, 0, convertJsonInt));
        }
        // Problems from readJson went into found directly; this adds those met by this planet's
        // second reader, which reads other keys. The system's own reader is added once, after the
        // loop.
        found += body.problems();
        planets.push_back(std::move(planet));
    }
    if (problems != nullptr) {
        *problems += found + in.problems();
    }
    return planets;
}

}  // namespace game
