/*
 * Moves a run of outline points forward by dropping the front point and adding the next one at the
 * back, wrapping round at the outline's end.
 */
#include "game/battle/OutlineCrawler.h"

namespace game {

void OutlineCrawler::advance(const std::vector<engine::Point>& outline, float clock) {
    if (outline.size() < 2 || pointCount < 2) {
        return;
    }
    if (points.empty()) {
        for (int32_t i = 0; i < pointCount; ++i) {
            points.push_back(outline[nextIndex % outline.size()]);
            nextIndex = (nextIndex + 1) % outline.size();
        }
        startTime = clock;
        return;
    }
    // One call moves at most one point and restarts the wait from now, so a long frame is not
    // caught up.
    if (clock - startTime < duration) {
        return;
    }
    points.pop_front();
    points.push_back(outline[nextIndex % outline.size()]);
    nextIndex = (nextIndex + 1) % outline.size();
    startTime = clock;
}

}  // namespace game
