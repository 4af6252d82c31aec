/*
 * Records a touch's position, moving the current point to the previous one on each update.
 */
#include "engine/scene/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    previousPoint_ = point_;
    point_ = Point(x, y);
    if (!startPointSet_) {
        startPoint_ = point_;
        startPointSet_ = true;
    }
}

}  // namespace engine
