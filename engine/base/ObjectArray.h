#pragma once
// The growable block of object pointers behind Array, also used directly by the
// scheduler and the action manager for their timer and action lists. Each
// element stands for one reference the block holds; elements are never null.

#include <cstdint>

namespace engine {

class Object;

struct ObjectArray {
    uint32_t count = 0;
    uint32_t capacity = 0;
    Object** items = nullptr;
};

ObjectArray* objectArrayNew(uint32_t capacity);
// Doubles the capacity until one more element fits.
void objectArrayGrow(ObjectArray* array);
void objectArrayAppend(ObjectArray* array, Object* object);
void objectArrayInsertAt(ObjectArray* array, Object* object, uint32_t index);
void objectArrayRemoveAt(ObjectArray* array, uint32_t index);
// Index of the first element that is the object, or UINT32_MAX.
uint32_t objectArrayIndexOf(const ObjectArray* array, const Object* object);
// Releases every element, last first, and keeps the storage.
void objectArrayRemoveAll(ObjectArray* array);
// Releases every element, last first, and frees the storage and the block.
void objectArrayFree(ObjectArray* array);

}  // namespace engine
