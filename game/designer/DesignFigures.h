#pragma once
// The figures of the design in the designer, kept up to date after every
// change of parts, outline, class or slot: price, power balance and mobility
// (updateDesignStats) and mass, shield and health (with the counters). They
// are shown in the specs panel, written into the design file when it is
// saved ("ship_price", "top_speed", "ship_mass", "ship_health"), and the
// power balance is what the validator calls "not enough power" below 0.
// Per part the numbers come from its catalogue entry by part number; a part
// the catalogue lacks counts as zeros.

#include <vector>

namespace game {

class ShipDesignPart;
class TechTree;

struct DesignFigures {
    // The sum of the parts' "part_price".
    float price = 0.0f;
    // Production minus draw.
    float powerBalance = 0.0f;
    // 0 to 100: thrust per mass, 100 at a thrust of 14 per unit of mass.
    float mobility = 0.0f;
    float mass = 0.0f;
    // The sum of the shield generators' "shield_max_value".
    float shieldTotal = 0.0f;
    // The sum of the armour groups' strengths.
    float health = 0.0f;
    // Scales the width of the drawn hull outline only: 1.0, then 1 + 0.2 x
    // the hull density level chosen.
    float hullDensityFactor = 1.0f;
};

// Price and power balance of the parts, in list order.
void computePriceAndPower(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue, DesignFigures& figures);
// Mass and shield total of the parts.
void computeMassAndShield(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue, DesignFigures& figures);
// min(thrust / mass x 100 / 1400, 1) x 100; 0 without thrust or for a mass
// of 1 or less.
float mobilityFor(float thrust, float mass);
// The summed "engine_thrust" of the engines.
float totalThrust(const std::vector<ShipDesignPart*>& parts, const TechTree* catalogue);

}  // namespace game
