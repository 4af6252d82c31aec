#pragma once
// Draws a hull's hex cells (HexCellPlan) into the canvas being captured:
// the filled cells with "hex_128.png" in grid order, then each deferred cell
// with "hex_outlined_128.png" at its place and mirrored across the centre,
// every cell turned a quarter turn and scaled by the plan's scale. The cells
// of each picture go through one batch, in the same order as single draws
// would. A picture that does not load is logged and its cells are skipped.
// Logs "HEX NODES DRAWN COUNT: %d". Main thread only, inside a capture.

namespace game {

struct HexPatternSpec;

// Returns the number of grid cells (filled and deferred).
int renderHexPattern(const HexPatternSpec& spec);

}  // namespace game
