#include "game/battle/AbsorberGroup.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"

namespace game {

using engine::Point;

namespace {
int32_t nextGroupId = 1;
}

int32_t AbsorberGroup::minMembersGlobal = 4;
std::function<bool(int32_t, int32_t)> AbsorberGroup::squareIsValid = [](int32_t column, int32_t row) {
    return column >= 0 && row >= 0;
};

AbsorberGroup::AbsorberGroup() : id(nextGroupId++) {}

int64_t AbsorberGroup::squareKey(int32_t column, int32_t row) {
    const int64_t sum = static_cast<int64_t>(column) + row;
    return sum * (sum + 1) / 2 + row;
}

void AbsorberGroup::addCoveredSquare(Point square) {
    const auto c = static_cast<int32_t>(square.x);
    const auto r = static_cast<int32_t>(square.y);
    const int64_t key = squareKey(c, r);
    for (const Point& known : coveredSquares) {
        if (squareKey(static_cast<int32_t>(known.x), static_cast<int32_t>(known.y)) == key) {
            return;
        }
    }
    coveredSquares.push_back(Point(static_cast<float>(c), static_cast<float>(r)));
}

void AbsorberGroup::updateCoveredSquares() {
    coveredSquares.clear();
    for (const ShipDesignPart* member : members) {
        for (const Point& square : member->squares) {
            addCoveredSquare(square);
            const auto c = static_cast<int32_t>(square.x);
            const auto r = static_cast<int32_t>(square.y);
            for (int32_t dc = -1; dc <= 1; ++dc) {
                for (int32_t dr = -1; dr <= 1; ++dr) {
                    if ((dc != 0 || dr != 0) && (!squareIsValid || squareIsValid(c + dc, r + dr))) {
                        addCoveredSquare(Point(static_cast<float>(c + dc), static_cast<float>(r + dr)));
                    }
                }
            }
        }
    }
}

void AbsorberGroup::addPart(ShipDesignPart* part) {
    float partStrength = 0.0f;
    if (part != nullptr) {
        if (const TechTree* catalogue = designCatalogue(designProfile(nullptr))) {
            if (const PartSpec* entry = catalogue->findPartSpec(part->partId)) {
                partStrength = entry->absorber_strenght;
            }
        }
    }
    addPart(part, partStrength);
}

void AbsorberGroup::addPart(ShipDesignPart* part, float partStrength) {
    if (part == nullptr) {
        return;
    }
    part->absorberGroupId = id;
    members.push_back(part);
    updateCoveredSquares();
    // The sum starts at the first member's value, not at the unset marker.
    strength = strength < 0.0f ? partStrength : strength + partStrength;
    fullStrength = strength;
    engine::logMessage("DAMAGE_ABSORBER_GROUP: %d  STRENGHT: %f", id, static_cast<double>(strength));
    Point sum;
    for (const ShipDesignPart* member : members) {
        sum = sum + member->position;
    }
    centre = sum * (1.0f / static_cast<float>(members.size()));
}

}  // namespace game
