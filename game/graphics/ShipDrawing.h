#pragma once
// What the hull renderers read of a player's ship design: its ship class and,
// for each placed part, its kind, catalogue id, position, footprint and power
// line, all in the hull texture's coordinates (outline + 50). The design
// record's owner fills one (TextureBankServices::describeDesign); the
// renderers never see the record itself.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

struct ShipDrawingPart {
    int32_t unitType = -1;
    int32_t partId = -1;
    engine::Point position;
    // The part's size in pixels and its size code (the catalogue's PartSize).
    engine::Size footprint;
    int32_t sizeCode = 0;
    std::vector<engine::Point> powerLine;
};

struct ShipDrawing {
    // Unit type of the ship class: 0 mothership, 2 fighter, 5 destroyer.
    int32_t shipClass = 0;
    std::vector<ShipDrawingPart> parts;
};

}  // namespace game
