#pragma once
// UnitData is what a battle unit whose look is generated from an outline
// needs: the outline with its triangles, centroid and extent, the drawing
// parameters, and the sprite rendered from the outline (until the run-time
// sprite sheets hold the picture). Bullets, the friendly missile, the player's
// mothership and destroyers and the strains of the current star system's
// queens each get one during a sheet build.
//
// Records live in the texture bank's record list, which owns them; make them
// with UnitData::createFromOutline and let the bank destroy them. Each holds
// one reference to each of its sprites. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "game/gui/Triangulation.h"

namespace engine {
class Sprite;
}

namespace game {

class UnitData {
public:
    // A new record of the outline, added to the texture bank's list (never
    // null): centroid, extent (largest x and y truncated, never below 0) and
    // triangles computed, both sprites empty.
    static UnitData* createFromOutline(const std::vector<engine::Point>& outline);

    ~UnitData();
    UnitData(const UnitData&) = delete;
    UnitData& operator=(const UnitData&) = delete;

    // Takes one reference to the sprite and lets go of the one held (null
    // empties the slot).
    void setSprite(engine::Sprite* sprite);
    void setSecondSprite(engine::Sprite* sprite);
    engine::Sprite* getSprite() const { return sprite_; }
    engine::Sprite* getSecondSprite() const { return secondSprite_; }

    // Normalised anchor of the sprite at which the outline's origin lies.
    engine::Point anchor;
    bool flippedY = false;
    std::vector<engine::Point> outline;
    std::vector<Triangle> triangles;
    std::vector<engine::Point> extraPoints;
    engine::Point centroid;
    engine::Size extent;
    // Drawing parameters of the renderer.
    engine::RgbColor color{0, 0, 0};
    int32_t gradientWidth = 0;
    bool glow = false;
    int32_t glowType = 0;
    int32_t lineWidth = 0;
    int32_t unitType = -1;
    // Serial number from a process-wide counter that never resets (first 1).
    const int32_t id;

private:
    explicit UnitData(int32_t serial);

    engine::Sprite* sprite_ = nullptr;
    engine::Sprite* secondSprite_ = nullptr;
};

// The extent of an outline: its largest x and largest y, each truncated to
// a whole number and never below 0.
engine::Size outlineExtent(const std::vector<engine::Point>& outline);

}  // namespace game
