#pragma once
// One finger (or the left mouse button) on the view, from its press to its
// release. The id is the slot the view gave it (0 to 4), not the system's
// touch id. Points are view coordinates with y down: the start point is set
// by the first update, the previous point is where the touch was before the
// last update.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Touch : public Object {
public:
    Touch() = default;

    int getId() const { return id_; }
    // Moves the touch to (x, y); the first call also fixes the start point.
    void setTouchInfo(int id, float x, float y);

    Point getLocationInView() const { return point_; }
    Point getPreviousLocationInView() const { return previousPoint_; }
    Point getStartLocationInView() const { return startPoint_; }

private:
    int id_ = 0;
    bool startPointSet_ = false;
    Point startPoint_;
    Point point_;
    Point previousPoint_;
};

}  // namespace engine
