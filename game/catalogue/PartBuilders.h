#pragma once
// The part builders: one per kind, each turning a GeneratedPart whose
// statistics are set (PartGenerators.h, or the part generator panel) into a
// catalogue part. A builder stamps the part's UNIT_TYPE, builds its outlines
// (buildPartOutlines), has its layer pictures painted (paintPartSprites),
// gathers the keys of its kind and hands everything to
// TechTree::writePartSpec, which stores the part, renders its icons and
// returns the new part number.
//
// Kinds, names and what each adds to the common keys:
//   reactor (18)          "NUCLEAR REACTOR"   produces its power
//   damage absorber (28)  "ARMOR"             "absorber_strenght"
//   shield generator (29) "SHIELD GENERATOR"  recharge, strength, scale; always for the mothership
//   engine (17)           "SHIP ENGINE"       "engine_thrust"
//   gun turret (14)       "ARTILLERY TURRET", "CIWS TURRET" at 64 pixels: barrels, seconds
//                         between shots, damage, projectile speed and colour, scale
//   missile turret (15)   "MISSILE TURRET"    barrels (missiles), seconds between salvos,
//                         damage, scale; field of fire 360
//   laser turret (21)     "LASER TURRET"      barrels, seconds between beams, colour,
//                         damage, beam duration, scale
// Gun and laser turrets always get at least one barrel. A reserved gun
// turret (unlock state 4) shows the opponents' turret pictures.
//
// Outlines and pictures are tried up to three times with fresh draws; when
// every try fails (an empty shape set, pictures that cannot be written) the
// part is refused: nothing is written and the result is -1 (logged). Random
// draws come from the calling thread's game generator. Main thread only.

#include <cstdint>

#include <json/value.h>

#include "engine/base/Types.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartSpec.h"

namespace game {

class PlayerProfile;
class TechTree;

// What a caller decides about a new part besides its statistics.
struct PartBuildRequest {
    // The player picks its targets (large turrets).
    bool playerControlled = false;
    // Only the mothership may carry it.
    bool forMother = false;
    int32_t unlockState = PartUnlocked;
    // Guns and lasers.
    engine::RgbColor projectileColor{255, 255, 255};
    // Guns.
    float projectileSpeed = 0.0f;
};

// The keys a part of its kind (part.unitType) carries besides the common ones.
Json::Value partKindKeys(const GeneratedPart& part, const PartBuildRequest& request);

// Builds a part of that UNIT_TYPE into the tree (written in memory, not
// saved); the part number, or -1 when the part was refused. The part is left
// as built: outlines moved by the picture margin, picture names filled.
int32_t buildCataloguePart(int32_t unitType, GeneratedPart& part, const PartBuildRequest& request, TechTree& tree,
                           PlayerProfile& profile);

// The builders by kind, with the arguments each kind takes.
int32_t buildReactorPart(GeneratedPart part, bool forMother, int32_t unlockState, TechTree& tree,
                         PlayerProfile& profile);
int32_t buildArmorPart(GeneratedPart part, bool forMother, int32_t unlockState, TechTree& tree,
                       PlayerProfile& profile);
int32_t buildShieldPart(GeneratedPart& part, int32_t unlockState, TechTree& tree, PlayerProfile& profile);
int32_t buildEnginePart(GeneratedPart& part, bool forMother, int32_t unlockState, TechTree& tree,
                        PlayerProfile& profile);
int32_t buildArtilleryPart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                           engine::RgbColor projectileColor, TechTree& tree, PlayerProfile& profile,
                           float projectileSpeed);
int32_t buildMissilePart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                         TechTree& tree, PlayerProfile& profile);
int32_t buildLaserPart(GeneratedPart& part, bool playerControlled, bool forMother, int32_t unlockState,
                       engine::RgbColor projectileColor, TechTree& tree, PlayerProfile& profile);

}  // namespace game
