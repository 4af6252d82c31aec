#pragma once
// One part of a player's catalogue: what the designer places, the research
// panels list and the battle modules take their statistics from. Most fields
// are named after the key of TECH_TREE.json that holds them. A record is only
// made by TechTree::readPartSpec, which sets every field from the file, and is
// owned by its TechTree. Floats are single precision, as the file's readers
// have always taken them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

// `PartSpec::unlock_state`.
enum PartUnlockState : int32_t {
    // In the designer's palette; the player may place it.
    PartUnlocked = 0,
    // Exists and waits to be researched (parts made by the part generator start here).
    PartLocked = 1,
    // Listed by the designer without being shown; never assigned by the game itself.
    PartHidden = 2,
    // Part of the opponents' arsenal; never listed or shown to the player.
    PartReserved = 4,
};

// `ShipClass` keys of `PartSpec::usableByShipClass`.
inline constexpr int32_t shipClassMothership = 0;
inline constexpr int32_t shipClassDestroyer = 2;

inline constexpr int partSpriteLayerCount = 5;

struct PartSpec {
    int32_t unit_type = 0;
    int32_t part_num = -1;
    // Layer images in the layer order of the part's kind; an absent layer is empty.
    std::array<std::string, partSpriteLayerCount> part_sprite;
    // A PartSize code.
    int32_t part_size = 0;
    int32_t unlock_price = -1;
    int32_t part_price = 0;
    int32_t unlock_state = PartUnlocked;
    // Whole seconds since 1970 (the low 32 bits of the stored value).
    int32_t time_created = -1;
    float power_production = 0.0f;
    float power_draw = 0.0f;
    // A turret's field of view, a shield generator's arc, in degrees.
    float fov = 0.0f;
    // Seconds between shots.
    float fire_rate = 0.0f;
    float part_score = -1.0f;
    // The highest and lowest score of the part's kind and size.
    float score_cap = 0.0f;
    float score_min = 0.0f;
    // Where the score lies between score_min (0) and score_cap (1); 0 when
    // the two are equal.
    float normalisedScore = 0.0f;
    float absorber_strenght = 0.0f;
    float shot_interval = 0.0f;
    // Barrels; a missile turret's missiles per salvo.
    int32_t barrel_count = 0;
    // Damage per projectile; a laser's damage per second of beam contact.
    float projectile_damage = 0.0f;
    float projectile_speed = 0.0f;
    float engine_thrust = 0.0f;
    float beam_duration = 0.0f;
    engine::RgbColor projectileColor{0, 0, 0};
    engine::Point barrelAttachPoint;
    float range = 0.0f;
    float mass = 0.0f;
    float shield_recharge_rate = 0.0f;
    float shield_max_value = 0.0f;
    bool enable_mirroring = false;
    bool player_controlled = false;
    std::string description = "default description";
    std::string part_name = "TEMP NAME";
    // Which ship class may carry the part: shipClassMothership and shipClassDestroyer.
    std::map<int32_t, bool> usableByShipClass;
    float turret_scaled = 0.0f;
    // The part's outline.
    std::vector<engine::Point> shape;

    // False for a class the map does not list.
    bool usableBy(int32_t shipClass) const;
};

}  // namespace game
