#pragma once
// Which layer picture of a generated part goes into which of the catalogue
// keys "part_sprite_0" to "part_sprite_4", by kind:
//
//   kind              0     1                 2           3            4
//   reactor           base  inner core        outer core  base decor   gradient top
//   damage absorber   base  base decor (*)    -           -            -
//   shield generator  base  dish              base decor  gradient top -
//   engine            base  base decor        gradient top -           -
//   gun, laser        base  turret            barrel      base decor   gradient top
//   missile turret    base  launcher          base decor  gradient top -
//
// (*) 64-pixel armour shows the shipped "damage_absorber_dot_small.png".
// A key the kind leaves empty holds "". The icons, the designer and the
// battle's sprite sheets rely on this order.

#include <array>
#include <string>

#include "game/catalogue/PartSpec.h"

namespace game {

struct PartBlueprint;

using PartLayerNames = std::array<std::string, partSpriteLayerCount>;

// The picture names of the part in key order; a picture that was not made
// keeps the blueprint's placeholder ("-" or "").
PartLayerNames partLayerKeys(const PartBlueprint& part);

// The opponents' turret pictures a reserved gun turret shows instead of its
// own: the queen's above 180 pixels, the heavy enemy ship's otherwise (base,
// turret, barrel, base decor, turret decor).
PartLayerNames reservedTurretLayers(float sizePixels);

}  // namespace game
