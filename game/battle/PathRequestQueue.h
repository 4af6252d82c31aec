#pragma once
// The path requests waiting for the path thread, at most one per object: a
// new request of an object replaces its queued one and goes to the back. The
// main thread submits, the path thread takes the whole queue at once; both
// hold the queue's lock only for the copy, never while planning.

#include <cstddef>
#include <mutex>
#include <vector>

#include "game/battle/PathRequest.h"

namespace game {

class PathRequestQueue {
public:
    void submit(PathRequest request);
    // Every queued request in order; the queue is left empty.
    std::vector<PathRequest> takeAll();
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<PathRequest> requests_;
};

}  // namespace game
