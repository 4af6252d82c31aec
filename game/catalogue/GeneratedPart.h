#pragma once
// The working record of one ship part while it is generated: the statistic
// block a generator fills (PartGenerators.h) or the part generator panel
// sets, and the outline, layer file names and drawing values that the part
// builders and the part shape and sprite functions fill before the builder
// writes the part into the catalogue (TechTree::writePartSpec). It is a plain
// value: copying it copies every list and string.
//
// The first construction in a run also loads the two hexagon decor images
// the part sprite renderer draws with (partDecorSprites).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Object;
}

namespace game {

struct GeneratedPart {
    GeneratedPart();

    // Statistic block.
    // UNIT_TYPE of the part.
    int32_t unitType = 0;
    float mass = 0.0f;
    // Power production for a reactor, power draw for every other kind.
    float power = 0.0f;
    // Size in pixels (64, 128, 192, 256, 384 or 512).
    float size = 0.0f;
    float thrust = 0.0f;
    // Shots, beams or salvos per minute.
    float fireRate = 0.0f;
    float range = 0.0f;
    float damage = 0.0f;
    float score = 1.0f;
    // The highest and lowest score of the part's kind and size.
    float scoreCap = 2.0f;
    float scoreMin = 1.0f;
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
    // Scale of the barrel shape.
    float turretScale = 1.0f;

    // Filled by the shape functions and the sprite renderer.
    // The part's outline, written to the catalogue as "shape".
    std::vector<engine::Point> outline;
    // Where the barrel meets the turret, set by the turret shape function.
    engine::Point barrelAttachPoint;
    // The reactor core's drawing radii; -1 until the reactor shape sets them.
    std::array<float, 4> coreRadii{-1.0f, -1.0f, -1.0f, -1.0f};
    // Layer image file names; "-" or empty until the sprite renderer saves them.
    std::string baseSprite = "-";
    std::string coreSprite = "-";
    std::string coreTopSprite = "-";
    std::string turretSprite = "-";
    std::string barrelSprite = "-";
    std::string baseDecorSprite;
    std::string gradientTopSprite;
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
