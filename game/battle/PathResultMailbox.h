#pragma once
// Finished paths on their way from the path thread to the main thread. The
// path thread publishes each result as soon as it is planned; the main thread
// collects everything published so far once per tick. The lock is held only
// to move results in or out.

#include <cstddef>
#include <mutex>
#include <vector>

#include "game/battle/PathRequest.h"

namespace game {

class PathResultMailbox {
public:
    void publish(PathResult result);
    // Every result published since the last collect, oldest first.
    std::vector<PathResult> collect();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<PathResult> results_;
};

}  // namespace game
