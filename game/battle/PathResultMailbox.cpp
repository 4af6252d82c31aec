/*
 * Passes finished paths between threads through one locked list that is emptied whole.
 */
#include "game/battle/PathResultMailbox.h"

namespace game {

void PathResultMailbox::publish(PathResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Appending keeps the publishing order; an earlier result of the same object is not replaced.
    results_.push_back(std::move(result));
}

std::vector<PathResult> PathResultMailbox::collect() {
    std::vector<PathResult> collected;
    std::lock_guard<std::mutex> lock(mutex_);
    collected.swap(results_);
    return collected;
}

std::size_t PathResultMailbox::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.size();
}

}  // namespace game
