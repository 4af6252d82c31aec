#pragma once
// The rules of the player's fortifications and drone levels, apart from the
// panels that offer them: building a defence fort or a resource extractor in
// the current star system (the weapon panel), pricing, upgrading and
// dismantling a fortification (the star system panel). Each action returns whether it was done
// and the message the galaxy map shows for it; a refusal changes nothing.
// Prices and strengths come from the difficulty balance. Plain model code:
// no node, no GL; the resource ship of a new extractor is made through the
// galaxy map (galaxyMapHost) when one is shown. Main thread only.

#include <cstdint>

#include "game/galaxy_panels/PanelAction.h"

namespace game {

class GalaxyData;
class PlayerProfile;
class StarSystemData;

// What the star system panel shows for a fortification with the slider's bar
// at `bar` (0 to 1). All zero for a system without a fortification.
struct FortificationQuote {
    // Metal the upgrade to the bar's strength costs; negative below the
    // strength already built.
    float cost = 0.0f;
    float newStrength = 0.0f;
    // The built strength as a share of the track, and as the panel shows it.
    float currentRatio = 0.0f;
    float currentValue = 0.0f;
    // What dismantling pays back: 85 % of the build price and the upgrades.
    int32_t refund = 0;
};

FortificationQuote quoteFortification(const StarSystemData& system, float bar);

// The upgrade to the bar's strength: once per system and turn, not while
// queens are in the system, only upward, paid in metal. A defence fort stores
// the new strength, an extractor the bar's value as a percentage.
PanelAction upgradeFortification(StarSystemData& system, PlayerProfile& profile, float bar);
// Pays the refund and gives the system up (its resource ship goes too); not
// while queens are in the system.
PanelAction dismantleFortification(StarSystemData& system, PlayerProfile& profile);

// Fortifies the current system with a defence fort (FortificationDefence) or
// an extractor (FortificationExtraction). `fortifiedSystems` is the number of
// systems the player holds now; `now` the menu clock. A new extractor counts
// towards the CONQUEROR achievement in conquest mode.
PanelAction fortifySystem(int32_t kind, StarSystemData* current, const GalaxyData& galaxy, PlayerProfile& profile,
                          int32_t fortifiedSystems, float now);
// The systems the player holds with a fortification.
int32_t countFortifiedSystems(const GalaxyData& galaxy);

}  // namespace game
