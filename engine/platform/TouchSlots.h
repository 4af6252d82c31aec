#pragma once
// The five touch slots shared by every view of the process: which system
// touch id (the mouse's 0, a finger's id) holds which slot, and the Touch in
// each slot. A new touch takes the lowest free slot and keeps it until it
// ends; a sixth finger at once is ignored. Touches still down when their
// window ends are dropped with it, so the next window (after a restart) does
// not take its first press for a touch that is already down. Main thread only.

#include <cstdint>
#include <map>

namespace engine {

class Touch;

class TouchSlots {
public:
    static constexpr int slotCount = 5;

    static TouchSlots& instance();

    TouchSlots() = default;
    ~TouchSlots();
    TouchSlots(const TouchSlots&) = delete;
    TouchSlots& operator=(const TouchSlots&) = delete;

    // The slot of a system id, -1 when the id has no touch.
    int slotOf(intptr_t systemId) const;
    Touch* touchAt(int slot) const;
    // A new Touch (held by the slot) for an id that has none, in the lowest
    // free slot; null when the id already has a touch or every slot is taken.
    Touch* begin(intptr_t systemId);
    // Frees the id's slot and releases the slot's reference to its touch.
    void end(intptr_t systemId);
    int occupiedCount() const;
    // Frees every slot without telling anyone (the window they came from is gone).
    void releaseAll();

private:
    Touch* touches_[slotCount] = {};
    unsigned occupied_ = 0;
    std::map<intptr_t, int> slotOfId_;
};

}  // namespace engine
