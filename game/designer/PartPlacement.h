#pragma once
// The records of part placement in the designer. PalettePart is what a
// palette button holds of its part. PartEditState is the editor's own state
// of a placed part (kept beside its ShipDesignPart record, by serial): the
// build squares it stands on, when it was placed, its slide after a move,
// when its power line was routed. PlacementPreview is the per-frame answer
// to "where would the part under placement go": the squares under it and
// its mirror image, whether it fits, and where it would stand.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class ShipDesignPart;
struct BuildSquare;

struct PalettePart {
    int32_t unitType = 0;
    // Part number in the catalogue.
    int32_t partId = 0;
    // PartSize code of the button.
    int32_t sizeCode = 0;
    float powerDraw = 0.0f;
    float powerProduction = 0.0f;
};

struct PartEditState {
    // The squares the part stands on (the record's squares give their
    // column and row).
    std::vector<BuildSquare*> squares;
    // Window clock of its placement (it fades in from there).
    float placementTime = 0.0f;
    // A slide to the place it was put down after a move: window clock of its
    // start (-1 while settled), from and to.
    float slideStartTime = -1.0f;
    engine::Point slideFrom;
    engine::Point slideTo;
    // Window clock when its power line was routed (-1 never).
    float powerLineTime = -1.0f;
    float powerDraw = 0.0f;
    float powerProduction = 0.0f;
    // The size code of the palette button it came from.
    int32_t paletteSizeCode = 0;

    bool sliding() const { return slideStartTime != -1.0f; }
};

struct PlacementPreview {
    // The squares under the part and under its mirror image this frame.
    std::vector<BuildSquare*> partSquares;
    std::vector<BuildSquare*> mirrorSquares;
    // The part fits; then it would stand at placePos (and its mirror image
    // at mirrorPlacePos): the mean of its squares' centres.
    bool canPlace = false;
    engine::Point placePos;
    engine::Point mirrorPlacePos;
    // Mirror squares were computed this frame (a palette part, or a moved
    // part with a mirror partner, in mirror mode).
    bool mirrored = false;
    // The placed part being moved and its mirror partner (null when none),
    // the game clock when the move began and where the part stood.
    ShipDesignPart* movedPart = nullptr;
    ShipDesignPart* movedPartMirror = nullptr;
    float moveStartTime = 0.0f;
    engine::Point movedPartOldPos;
    // Parts are placed, moved and removed in mirrored pairs.
    bool mirrorMode = false;
};

}  // namespace game
