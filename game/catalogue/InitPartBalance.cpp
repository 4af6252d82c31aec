/*
 * Refreshes one process-wide set of constants from the part balance; the getter returns a
 * reference to that same record, so a later run shows through it.
 */
#include "game/catalogue/InitPartBalance.h"

#include "game/catalogue/PartBalance.h"

namespace game {

namespace {

PartBalanceConstants& constants() {
    static PartBalanceConstants values;
    return values;
}

const ShipSpeedRange playerShipSpeeds{500.0f, 1400.0f, 10.0f, 40.0f};

}  // namespace

const PartBalanceConstants& partBalanceConstants() {
    return constants();
}

void initPartBalance() {
    // Must come first, as the bars are computed from what it loads; a maximum large-reactor energy
    // of 50, say, gives a powerBalance of 200.
    loadPartBalance();
    const PartBalance& balance = partBalance();
    PartBalanceConstants& values = constants();
    values.designerBars.mass = 2500.0f;
    values.designerBars.powerBalance = 4.0f * balance.LARGE_REACTOR_MAX_ENERGY;
    values.designerBars.shield = balance.MEDIUM_SHIELD_GENERATOR_MAX_STRENGHT;
    values.designerBars.armour = 12.0f * balance.MEDIUM_DAMAGE_ABSORBER_MIN_STRENGHT;
    values.destroyerSpeeds = playerShipSpeeds;
    values.motherShipSpeeds = playerShipSpeeds;
}

}  // namespace game
