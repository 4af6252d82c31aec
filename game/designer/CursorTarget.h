#pragma once
// What the mouse points at in the designer: the thing the keys act on ('q'
// moves it, 'r' turns it, Delete erases it, 'e' inserts a point). Near a
// corner of the hull the outline wins; elsewhere the nearest placed part
// within the pick radius (50 x zoom screen units) and nearer than the
// outline; failing that, the outline itself when it lies within the pick
// radius (the insert mode). Screen coordinates throughout. Plain code.

#include <functional>

#include "engine/base/Geometry.h"

namespace game {

class DesignModel;
class ShipDesignPart;

struct CursorTarget {
    // The part pointed at (isPart), with its pick radius on screen.
    ShipDesignPart* part = nullptr;
    bool isPart = false;
    float partRadius = 0.0f;
    // The outline is pointed at (isPoint): its place nearest the mouse.
    bool isPoint = false;
    engine::Point point;
    // Distance from the mouse to the outline (a huge value without one).
    float outlineDistance = 0.0f;

    bool any() const { return isPart || isPoint; }
};

// The pick radius at a zoom.
float cursorPickRadius(float zoom);
// How far from its centre a part counts as under the mouse: 0.35 x the
// length of its drawn size x zoom.
float partPickRadius(int32_t sizeCode, float zoom);

// The target under `mouse`. `pickable` leaves out parts the player cannot
// pick (an empty function allows every part).
CursorTarget findCursorTarget(const DesignModel& model, engine::Point mouse,
                              const std::function<bool(const ShipDesignPart&)>& pickable = {});

}  // namespace game
