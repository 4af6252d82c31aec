#pragma once
// The working record of one ship part while it is generated: the statistic
// block a generator fills (PartGenerators.h) or the part generator panel
// sets, on top of the part's blueprint (kind, size, score, outlines and
// picture file names), which the part builders fill with the outline
// builders and the sprite renderer before they write the part into the
// catalogue (TechTree::writePartSpec). It is a plain value: copying it
// copies every list and string.
//
// The first construction in a run also loads the two hexagon decor images
// the part sprite renderer draws with (partDecorSprites).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/catalogue/PartBlueprint.h"

namespace engine {
class Object;
}

namespace game {

struct GeneratedPart : PartBlueprint {
    GeneratedPart();

    // Statistic block (the kind, size and scores are the blueprint's).
    float mass = 0.0f;
    // Power production for a reactor, power draw for every other kind.
    float power = 0.0f;
    float thrust = 0.0f;
    // Shots, beams or salvos per minute.
    float fireRate = 0.0f;
    float range = 0.0f;
    float damage = 0.0f;
    // Metal; the builders truncate it.
    float partPrice = 0.0f;
    // Research points, always a whole number.
    float unlockPrice = 0.0f;
    float shieldStrength = 0.0f;
    float absorberStrength = 0.0f;
    float rechargeRate = 0.0f;
    // A turret's field of view, a shield generator's arc, in degrees.
    float fov = 0.0f;
    float beamDuration = 0.0f;
    // Barrels: a missile turret's missiles per salvo, 1 for guns and lasers,
    // 0 for shield generators and absorbers.
    int32_t barrelCount = 0;
};

// The hexagon decor images ("part_decor_hex_big.png" under key 0,
// "part_decor_hex_small.png" under key 1) kept loaded for the part sprite
// renderer from the first GeneratedPart of the run until the process ends.
// Empty until then, and stays empty without a loader.
const std::map<int, engine::Object*>& partDecorSprites();
// How a decor image is loaded: an autoreleased object (a sprite) or null.
// Set by the part graphics at start-up; the catalogue itself draws nothing.
using PartDecorSpriteLoader = std::function<engine::Object*(const std::string& file)>;
void setPartDecorSpriteLoader(PartDecorSpriteLoader loader);

}  // namespace game
