#pragma once
// How the part generator turns a successful research into a catalogue part.
// Each research tag names one of the part builders by kind with the flags and
// extras of its kind and size (ResearchBuildOrder); the registered builder
// makes the part (its outline, its layer pictures and icons) and writes it
// into the tree, returning the new part number or -1.
//
// The full builders (shapes and sprites) are registered by the part graphics
// with setResearchPartBuilder. Until then, and after a reset, the plain
// builder stands in: it writes the part's statistics and the keys of its kind
// into the tree, with no outline and no pictures, so research works on its
// own. Main thread only.

#include <cstdint>
#include <functional>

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

using ResearchPartBuilder =
    std::function<int32_t(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile)>;

// Null restores the plain builder.
void setResearchPartBuilder(ResearchPartBuilder builder);
// Builds through the registered builder; the part number, or -1.
int32_t buildResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile);
// The stand-in: statistics and kind keys only, no outline, no pictures.
int32_t buildPlainResearchPart(const ResearchBuildOrder& order, TechTree& tree, PlayerProfile& profile);

}  // namespace game
