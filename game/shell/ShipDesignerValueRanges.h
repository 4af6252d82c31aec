#pragma once
// The ship designer interpolates a value of the design under construction
// between a low and a high bound, one pair for motherships and one for
// destroyers. Every new player profile puts both back to 800 and 1200.

namespace game {

struct DesignerValueRange {
    float low = 800.0f;
    float high = 1200.0f;
};

struct ShipDesignerValueRanges {
    DesignerValueRange motherShip;
    DesignerValueRange destroyer;
};

extern ShipDesignerValueRanges shipDesignerValueRanges;

}  // namespace game
