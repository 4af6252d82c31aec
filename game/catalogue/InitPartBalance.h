#pragma once
// The catalogue's balance initialisation: reads the part balance file and
// derives the constants the ship designer and the player's ships take from it.
// Runs once at start-up and again each time a tech tree is built, so the file
// is read anew for every catalogue.

namespace game {

// The maxima of the ship designer's statistics bars.
struct DesignerStatisticMaxima {
    float mass = 0.0f;
    // Four of the best large reactors.
    float powerBalance = 0.0f;
    // The strongest medium shield generator.
    float shield = 0.0f;
    // Twelve of the weakest medium damage absorbers.
    float armour = 0.0f;
};

// A player ship's speed range; a design's "top_speed" / 100 places it.
struct ShipSpeedRange {
    float minVelocity = 0.0f;
    float maxVelocity = 0.0f;
    float minTurnSpeed = 0.0f;
    float maxTurnSpeed = 0.0f;
};

struct PartBalanceConstants {
    DesignerStatisticMaxima designerBars;
    ShipSpeedRange destroyerSpeeds;
    ShipSpeedRange motherShipSpeeds;
};

// Set by initPartBalance; zero before.
const PartBalanceConstants& partBalanceConstants();

// loadPartBalance, then the constants above.
void initPartBalance();

}  // namespace game
