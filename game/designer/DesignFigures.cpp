/*
 * Adds up what the tech tree says about the placed parts to give a design's price, power balance,
 * mass, shield and thrust. Each sum walks the part list on its own and looks parts up through
 * entryOf; a part without an entry adds nothing. The two compute functions overwrite just their
 * own two figures, while the summed thrust is returned in the form mobilityFor takes together with
 * a mass.
 */
#include "game/designer/DesignFigures.h"

#include <algorithm>

#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/UnitType.h"

namespace game {

namespace {

const PartSpec* entryOf(const ShipDesignPart& part, const TechTree* catalogue) {
    return catalogue != nullptr ? catalogue->findPartSpec(part.partId) : nullptr;
}

}  // namespace

void computePriceAndPower(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue,
                          DesignFigures& figures) {
    float balance = 0.0f;
    float price = 0.0f;
    for (const ShipDesignPart* part : parts) {
        if (const PartSpec* entry = entryOf(*part, catalogue)) {
            balance -= entry->power_draw;
            balance += entry->power_production;
            price += static_cast<float>(entry->part_price);
        }
    }
    figures.price = price;
    figures.powerBalance = balance;
}

void computeMassAndShield(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue,
                          DesignFigures& figures) {
    float mass = 0.0f;
    float shield = 0.0f;
    for (const ShipDesignPart* part : parts) {
        if (const PartSpec* entry = entryOf(*part, catalogue)) {
            mass += entry->mass;
            if (part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR) {
                shield += entry->shield_max_value;
            }
        }
    }
    figures.mass = mass;
    figures.shieldTotal = shield;
}

float mobilityFor(float thrust, float mass) {
    const float ratio = thrust > 0.0f && mass > 1.0f ? thrust / mass : 0.0f;
    // Thrust 700 on mass 100 gives a ratio of 7, then 7 x 100 / 1400 = 0.5 and a result of 50.
    // From a ratio of 14 upwards min holds it at 100.
    return std::min(ratio * 100.0f / 1400.0f, 1.0f) * 100.0f;
}

float totalThrust(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue) {
    float thrust = 0.0f;
    for (const ShipDesignPart* part : parts) {
        if (part->unitType != UNIT_SHIP_PART_ENGINE) {
            continue;
        }
        if (const PartSpec* entry = entryOf(*part, catalogue)) {
            thrust += entry->engine_thrust;
        }
    }
    return thrust;
}

}  // namespace game
