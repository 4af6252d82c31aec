/*
 * Hands route requests from one thread to another through a single list behind one mutex.
 */
#include "game/battle/PathRequestQueue.h"

#include <algorithm>

namespace game {

void PathRequestQueue::submit(PathRequest request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erasing first keeps the one-per-object rule, and the id is compared before the request is
    // moved away below.
    std::erase_if(requests_, [&request](const PathRequest& queued) { return queued.objectId == request.objectId; });
    requests_.push_back(std::move(request));
}

std::vector<PathRequest> PathRequestQueue::takeAll() {
    std::vector<PathRequest> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping with an empty vector avoids copying requests under the lock.
    taken.swap(requests_);
    return taken;
}

std::size_t PathRequestQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

void PathRequestQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

}  // namespace game
