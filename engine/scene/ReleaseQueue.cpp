/*
 * Counts nested holds and parks released objects until the count returns to zero, then releases
 * them in the order they were queued.
 */
#include "engine/scene/ReleaseQueue.h"

#include "engine/base/Object.h"

namespace engine {

ReleaseQueue::~ReleaseQueue() { flush(); }

void ReleaseQueue::release(Object* object) {
    if (depth_ > 0) {
        pending_.push_back(object);
    } else {
        object->release();
    }
}

void ReleaseQueue::flush() {
    while (!pending_.empty()) {
        // A release may start a nested hold that queues and flushes its own.
        std::vector<Object*> batch;
        // Swapping first keeps the loop valid when a destructor appends to pending_.
        batch.swap(pending_);
        for (Object* object : batch) {
            object->release();
        }
    }
}

ReleaseQueue::Hold::Hold(ReleaseQueue& queue, Object* owner)
    : queue_(queue), owner_(owner != nullptr && owner->referenceCount() > 0 ? owner : nullptr) {
    if (owner_ != nullptr) {
        owner_->retain();
    }
    ++queue_.depth_;
}

ReleaseQueue::Hold::~Hold() {
    if (--queue_.depth_ == 0) {
        queue_.flush();
    }
    // Comes after the flush, since dropping the owner may destroy the queue itself.
    if (owner_ != nullptr) {
        owner_->release();
    }
}

}  // namespace engine
