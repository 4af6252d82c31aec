/*
 * Hands out a fixed set of touch slots and finds them again by system id. Three records describe
 * the same state and must change together: the pointer array, the bit mask of taken slots and the
 * map from id to slot.
 */
#include "engine/platform/TouchSlots.h"

#include <bit>

#include "engine/scene/Touch.h"

namespace engine {

TouchSlots& TouchSlots::instance() {
    static TouchSlots slots;
    return slots;
}

TouchSlots::~TouchSlots() {
    releaseAll();
}

void TouchSlots::releaseAll() {
    for (Touch*& touch : touches_) {
        releaseReference(touch);
        touch = nullptr;
    }
    occupied_ = 0;
    slotOfId_.clear();
}

int TouchSlots::slotOf(intptr_t systemId) const {
    const auto found = slotOfId_.find(systemId);
    return found == slotOfId_.end() ? -1 : found->second;
}

Touch* TouchSlots::touchAt(int slot) const {
    return slot >= 0 && slot < slotCount ? touches_[slot] : nullptr;
}

Touch* TouchSlots::begin(intptr_t systemId) {
    if (slotOfId_.count(systemId) != 0) {
        return nullptr;
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        // Bit n stands for slot n: with slots 0 and 2 taken the mask is 5, and the next touch gets
        // slot 1.
        const unsigned bit = 1u << slot;
        if ((occupied_ & bit) == 0) {
            occupied_ |= bit;
            touches_[slot] = new Touch();
            slotOfId_[systemId] = slot;
            return touches_[slot];
        }
    }
    return nullptr;
}

void TouchSlots::end(intptr_t systemId) {
    // An id without a touch gives -1, so ending it twice, or ending one that was refused, does
    // nothing.
    const int slot = slotOf(systemId);
    if (slot < 0) {
        return;
    }
    releaseReference(touches_[slot]);
    touches_[slot] = nullptr;
    occupied_ &= ~(1u << slot);
    slotOfId_.erase(systemId);
}

int TouchSlots::occupiedCount() const {
    return std::popcount(occupied_);
}

}  // namespace engine
