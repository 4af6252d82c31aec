#pragma once
// How the part generator turns a successful research into a catalogue part.
// Each research tag names one of the part builders by kind with the flags and
// extras of its kind and size (ResearchBuildOrder); the registered builder
// makes the part (its outline, its layer pictures and icons) and writes it
// into the tree, returning the new part number or -1.
//
// buildResearchPart hands the order to that builder (PartBuilders.h), which
// makes the part's outline, layer pictures and icons and writes it into the
// tree. Main thread only.

#include <cstdint>

#include "engine/base/Types.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartSpec.h"

namespace game {

class PlayerProfile;
class TechTree;

enum class PartBuilderKind { Artillery, Laser, Missile, Engine, Reactor, Shield, Armor };

struct ResearchBuildOrder {
    int tag = -1;
    PartBuilderKind builder = PartBuilderKind::Artillery;
    GeneratedPart part;
    bool playerControlled = false;
    bool forMother = false;
    // Researched parts wait in the tree, locked, until the research panel
    // has revealed them.
    int32_t unlockState = PartLocked;
    engine::RgbColor projectileColor{255, 255, 255};
    float projectileSpeed = 0.0f;
};

// The order of a research tag for its generated part: the builder of the
// kind with its flags, the projectile colour and speed, the laser's beam
// duration and the missile turret's missile count from the part balance.
// Guns and lasers get one barrel. A number that is no tag gives an order with
// tag -1.
ResearchBuildOrder researchBuildOrder(int tag, const GeneratedPart& part);

// Builds the part with the builder of the order's kind; the part number, or
// -1 (logged) for an order without a tag or a part the builder refused.
int32_t buildResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile);

}  // namespace game
