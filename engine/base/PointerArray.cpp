/*
 * Keeps a growable list of raw pointers, owning the storage but not what they point to. Append
 * stores first and grows afterwards, relying on a free slot being there; the minimum capacity of 1
 * provides the first.
 */
#include "engine/base/PointerArray.h"

#include <cstdlib>
#include <new>

namespace engine {

PointerArray::PointerArray(uint32_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity),
      items_(static_cast<void**>(std::malloc(sizeof(void*) * capacity_))) {
    if (items_ == nullptr) {
        throw std::bad_alloc();
    }
}

PointerArray::~PointerArray() { std::free(items_); }

void PointerArray::append(void* value) {
    items_[count_++] = value;
    // With capacity 4, the fourth append already doubles it to 8.
    if (count_ == capacity_) {
        void* block = std::realloc(items_, sizeof(void*) * capacity_ * 2);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        items_ = static_cast<void**>(block);
        capacity_ *= 2;
    }
}

// Removes only the first match and keeps the order of the rest; an absent value changes nothing.
void PointerArray::removeValue(void* value) {
    for (uint32_t i = 0; i < count_; ++i) {
        if (items_[i] == value) {
            --count_;
            for (uint32_t j = i; j < count_; ++j) {
                items_[j] = items_[j + 1];
            }
            return;
        }
    }
}

}  // namespace engine
