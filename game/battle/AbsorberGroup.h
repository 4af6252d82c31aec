#pragma once
// One armour group of a ship design: the armour modules (their design part
// records) that share one health pool. The design reader builds the groups
// from the file, each with at least one member; the designer gathers armour
// into new groups with addPart. The design owns them and they only point to
// its part records. During a battle the live health is kept on every member
// record (groupHealthLive) and copied here each update; after the battle the
// damage rewrite makes it the stored health.
//
// Coverage: the build-grid squares the members occupy and all their valid
// neighbours, each once (told apart by the Cantor key of column and row).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class ShipDesignPart;

class AbsorberGroup {
public:
    // Groups from which the designer counts a group as complete.
    static int32_t minMembersGlobal;
    // Whether a build-grid square (column, row) exists; the designer's grid
    // sets it. Default: columns and rows from 0.
    static std::function<bool(int32_t column, int32_t row)> squareIsValid;

    // Takes the next id of a process-wide counter (from 1 in a fresh
    // process); the design reader then gives the group the id from the file.
    AbsorberGroup();

    // The part joins the group: its group id, the coverage, the strength
    // ("absorber_strenght" of its catalogue entry, looked up by part number),
    // the centre.
    void addPart(ShipDesignPart* part);
    // As addPart, with the strength given.
    void addPart(ShipDesignPart* part, float partStrength);
    void updateCoveredSquares();
    // Adds (column, row) unless a square with the same key is listed.
    void addCoveredSquare(engine::Point square);
    // The square key: (c + r)(c + r + 1) / 2 + r.
    static int64_t squareKey(int32_t column, int32_t row);

    int32_t id = 0;
    std::vector<ShipDesignPart*> members;
    float healthStored = -1.0f;
    float healthLive = -1.0f;
    float healthMax = -1.0f;
    // Squares (column, row) the group protects.
    std::vector<engine::Point> coveredSquares;
    engine::Point centre;
    int32_t minMembers = minMembersGlobal;
    // Sum of the members' strengths; -1 until the first member joins.
    float strength = -1.0f;
    float fullStrength = -1.0f;
};

}  // namespace game
