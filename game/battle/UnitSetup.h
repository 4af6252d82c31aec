#pragma once
// What every ship, bullet and missile constructor does to become a battle
// unit: a sprite from the run-time sprite sheets by frame name, a motion body
// with the unit's outline, and a place in the battle's object list; and the
// same for planet-like objects made from an outline. Main thread only, never
// during a physics pass.
//
// Outlines come in outline coordinates (their box starts at (0, 0)); a
// body's local outline is that plus 50 on both axes (the sprite's margin).
// Sprites come from the sheets through battleServices().createFrameSprite;
// without it (headless battles, or before the sheets exist) a unit has no
// sprite and the collision world centres its outline on its body.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace game {

class BattleQueen;
class GalaxyQueen;
class GameObject;
class ShipDesign;

// The look of a unit: what the texture bank's unit data holds for it.
struct UnitLook {
    std::vector<engine::Point> outline;
    engine::Point anchor{0.5f, 0.5f};
    // The outline point the object's position stands for (a ship's design
    // origin, about which its modules are mounted): when set, the sprite is
    // anchored there in place of `anchor`.
    std::optional<engine::Point> origin;
    engine::RgbColor color{255, 255, 255};
    bool mirrored = false;
};

// The frame of a ship: "mother_ship_1.png" for a player ship without unit
// data of its own, the design's identifier + ".png" with it.
std::string shipFrameName(const ShipDesign* design, bool ownUnitData);
// The look of a design: its hull in outline coordinates, its colour, and
// the design's origin as the look's origin.
UnitLook lookOfDesign(const ShipDesign& design);

// The look the texture bank keeps under the key (battleServices().findUnitLook);
// none without the service or a record.
std::optional<UnitLook> findUnitLook(int32_t textureKey);
// Gives the object its sprite (frame `frameName`, from the player sheet for
// the player's side, its bullets and missiles, else from the enemy sheet), a body from the look's
// outline and its outline values, and lists it in the battle layer unless
// skipObjectList. Without a look: "UNIT DATA IS NULL", no sprite, no body,
// false.
bool setupUnitData(GameObject& object, bool skipObjectList, const UnitLook* look, const std::string& frameName);
// The battle unit of a galaxy queen, made by the queen kind
// (battleServices().createBattleQueen); null (logged) without one.
BattleQueen* spawnBattleQueen(GalaxyQueen* record);
// A planet, moon or sun from its outline (any coordinates), placed at
// `position` and listed in the battle layer.
void registerPlanetObject(GameObject& object, const std::vector<engine::Point>& outline, engine::RgbColor color,
                          engine::Point position);

}  // namespace game
