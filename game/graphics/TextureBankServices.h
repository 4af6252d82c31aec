#pragma once
// What the texture bank reads of subsystems built on top of it: the player's
// ship design records and the queens of the current star system. Each owner
// registers its entries when it comes into being; an empty entry means the
// service is not there, and the bank then skips what needs it (logged).
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/graphics/ShipDrawing.h"

namespace game {

class EnemyStrain;
class ShipDesign;
class UnitData;

// What the sheet build reads of one player ship design.
struct ShipHullFacts {
    // The hull outline as stored, in shape coordinates.
    std::vector<engine::Point> outline;
    // 0 mothership, 5 destroyer.
    int32_t unitType = 0;
    // The design's texture key (a destroyer's: 5003 + its fleet slot).
    int32_t textureKey = -1;
    std::string idString;
    // Class and placed parts, for the hull's hex cells and power lines.
    ShipDrawing drawing;
};

// A queen of the current star system: her own strain and the strains of the
// ships her spawners launch, in order.
struct QueenStrains {
    EnemyStrain* queen = nullptr;
    std::vector<EnemyStrain*> children;
};

struct TextureBankServices {
    // Ship designs: their facts, and handing a design the record the build
    // made for it (the design's own unit data).
    std::function<ShipHullFacts(const ShipDesign& design)> describeDesign;
    std::function<void(ShipDesign& design, UnitData* record)> setDesignUnitData;
    // The galaxy model: the queens present in GameState's current star system.
    std::function<std::vector<QueenStrains>()> currentSystemQueens;
};

// The process-wide registry.
TextureBankServices& textureBankServices();

}  // namespace game
