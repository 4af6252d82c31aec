#pragma once
// The pictures battle units take from the graphics side: sprites of frames of
// the run-time sheets by name, planet and sun sprites drawn from their
// outlines, and the facts the sheet build reads of a player's ship design.
// Registered with the battle and the texture bank at start-up
// (registerTextureBankBattleServices). Main thread only, with the GL context.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

namespace game {

class GameLayer;
class ShipDesign;
struct ShipHullFacts;
struct UnitLook;

// Which batch a frame sprite joins: the player sheet, the enemy sheet, or the
// layer's bullets-and-flames sheet (additive).
enum FrameSheet : int { FrameSheetPlayer = 0, FrameSheetEnemy = 1, FrameSheetEffects = 2 };

// A sprite of the frame (autoreleased), added to the batch of `sheet` when
// the frame lies on that batch's texture, else to the layer on its own; null
// (logged) when the sprite-frame cache has no frame of the name.
engine::Sprite* createBattleFrameSprite(GameLayer& layer, const std::string& frameName, int sheet);

// Outlines larger than this many pixels across (with the margin) are drawn
// at a lower resolution and shown scaled up.
constexpr float largestOutlineTexture = 2048.0f;

// A planet's or sun's picture drawn from its outline's triangles in its
// colour (autoreleased), anchored at the outline's centroid and added to the
// layer below the units (z -1). Its content is the outline's extent plus the
// margin of 50 on each side, whatever the resolution it was drawn at. Null
// (logged) when the outline cannot be triangulated or drawn.
engine::Sprite* createBattleOutlineSprite(GameLayer& layer, const std::vector<engine::Point>& outline,
                                          engine::RgbColor color);

// The look of the texture bank's record under the key: its outline, the
// anchor of its picture and its colour; false without a record.
bool findBankUnitLook(int32_t textureKey, UnitLook& look);

// What the sheet build reads of a design: its hull moved so that its
// smallest x and y are 0 (as the battle's unit look has it), the parts and
// power lines in the hull texture's coordinates.
ShipHullFacts describeShipDesign(const ShipDesign& design);

}  // namespace game
