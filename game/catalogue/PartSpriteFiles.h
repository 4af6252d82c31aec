#pragma once
// The layer pictures of a new part (base, gradient top, base decor, core
// bands, turret, barrel), rendered from its outlines and saved as PNG files
// in the player's PART_SPRITES folder. Drawing needs the GL context, so the
// catalogue hands the work to the painter the part graphics register at
// start-up. Without a painter (headless runs, tests of the catalogue) no
// pictures are made and the names stay as they are; the geometry is moved
// by the picture margin all the same, so the catalogue stores the same
// outline either way.

#include <functional>
#include <string>

#include "engine/base/Random.h"

namespace game {

struct PartBlueprint;

// Raised by the staged generation around the two reserved turrets, which are
// painted in lighter greys.
extern bool reservedPartPaint;

// Renders and saves the pictures of the part and stores their relative
// names in it; moves the geometry by the margin. False when a picture could
// not be written (its name is then not stored). `playerName` empty: the
// EMPTY_PLAYER folder. The painter draws the decor circuits from `random`.
using PartSpritePainter = std::function<bool(PartBlueprint& part, const std::string& playerName, bool lighterGreys,
                                             engine::RandomGenerator& random)>;

void setPartSpritePainter(PartSpritePainter painter);

// Through the registered painter, with reservedPartPaint as the grey switch.
bool paintPartSprites(PartBlueprint& part, const std::string& playerName, engine::RandomGenerator& random);

}  // namespace game
