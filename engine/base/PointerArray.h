#pragma once
// A growable array of plain pointers that holds no references (the touch
// dispatch's deferred delegate lists). After every append a free slot remains.

#include <cstdint>

namespace engine {

class PointerArray {
public:
    explicit PointerArray(uint32_t capacity = 4);
    ~PointerArray();
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    void append(void* value);
    // Removes the first entry equal to the value; nothing when absent.
    void removeValue(void* value);
    void removeAll() { count_ = 0; }

    uint32_t count() const { return count_; }
    uint32_t capacity() const { return capacity_; }
    void* at(uint32_t index) const { return items_[index]; }

private:
    uint32_t count_ = 0;
    uint32_t capacity_;
    void** items_;
};

}  // namespace engine
