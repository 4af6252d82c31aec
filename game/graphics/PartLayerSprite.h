#pragma once
// The layered picture of a part, as its icon plan (game/catalogue/PartIconPlan.h)
// lays it out: the layer pictures loaded and tinted by their colours of the
// player's scheme, then stacked in the plan's drawing order about one centre,
// the barrel hung beneath the turret at the turret's barrel attach point. The
// icon renderer draws the stack into the icon files; the designer's palette
// buttons keep one as the picture of their placed parts. A picture that does
// not load leaves its layer out (a barrel without its turret stands alone at
// the centre). Main thread only, with a GL context.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "game/catalogue/PartIconPlan.h"
#include "game/catalogue/PartLayerKeys.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace game {

struct ColorScheme;

// The loaded layers by slot; null for a slot not drawn or not loaded.
// Autoreleased: stack them (or retain them) within the frame.
using PartLayerSprites = std::array<engine::Sprite*, partSpriteLayerCount>;
// Loads one layer picture by its catalogue name; null when it cannot.
using PartLayerLoader = std::function<engine::Sprite*(const std::string& name)>;

// The planned layers of the names, each tinted (its colour from the scheme).
PartLayerSprites loadPartLayers(const PartIconPlan& plan, const PartLayerNames& names, const ColorScheme& scheme,
                                const PartLayerLoader& load);

// Adds the layers to `holder` in drawing order, each anchored at its centre
// at `centre` (holder coordinates); the barrel (underTurret) goes beneath the
// turret, anchored at its foot at `barrelFoot` (turret coordinates). Each
// layer and the holder pass their opacity on to what they carry.
void stackPartLayers(const PartIconPlan& plan, const PartLayerSprites& sprites, engine::Node* holder,
                     engine::Point centre, engine::Point barrelFoot);

// Where a layer picture of the catalogue lies: a generated one
// ("PLAYERS//...") in the game folder, a shipped one (the opponents' turrets,
// the small armour's dot) through the search paths.
std::string partLayerPath(const std::string& name);

// Where a generated part's barrel stands on its turret picture.
engine::Point barrelFootOf(engine::Point barrelAttachPoint);

}  // namespace game
