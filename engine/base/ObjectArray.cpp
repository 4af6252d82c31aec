/*
 * Manages a growable block of object pointers in which inserting retains and removing releases.
 * Appending is an insert at the end, and each insert first makes room for one more element.
 * Indexes and null objects are not checked, so callers must pass valid ones.
 */
#include "engine/base/ObjectArray.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/base/Object.h"

namespace engine {

ObjectArray* objectArrayNew(uint32_t capacity) {
    if (capacity == 0) {
        capacity = 1;
    }
    auto* array = new ObjectArray;
    array->capacity = capacity;
    array->items = static_cast<Object**>(std::malloc(sizeof(Object*) * capacity));
    if (array->items == nullptr) {
        throw std::bad_alloc();
    }
    return array;
}

void objectArrayGrow(ObjectArray* array) {
    // Doubling zero would loop forever, so growth starts from at least 1. With capacity 4, a count
    // of 3 changes nothing and a count of 4 grows to 8.
    uint32_t capacity = array->capacity == 0 ? 1 : array->capacity;
    while (capacity < array->count + 1) {
        capacity *= 2;
    }
    if (capacity != array->capacity) {
        // The block may move, so pointers into items do not survive an insert. On failure the old
        // block is still attached to the array.
        void* block = std::realloc(array->items, sizeof(Object*) * capacity);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        array->items = static_cast<Object**>(block);
        array->capacity = capacity;
    }
}

void objectArrayAppend(ObjectArray* array, Object* object) {
    objectArrayInsertAt(array, object, array->count);
}

void objectArrayInsertAt(ObjectArray* array, Object* object, uint32_t index) {
    objectArrayGrow(array);
    // The index may be at most count. With 3 elements and index 1, two pointers move up one slot.
    if (index < array->count) {
        std::memmove(array->items + index + 1, array->items + index,
                     sizeof(Object*) * (array->count - index));
    }
    object->retain();
    array->items[index] = object;
    ++array->count;
}

void objectArrayRemoveAt(ObjectArray* array, uint32_t index) {
    Object* object = array->items[index];
    --array->count;
    if (index < array->count) {
        std::memmove(array->items + index, array->items + index + 1,
                     sizeof(Object*) * (array->count - index));
    }
    // Release after the block is consistent: a destructor may touch the array.
    object->release();
}

uint32_t objectArrayIndexOf(const ObjectArray* array, const Object* object) {
    for (uint32_t i = 0; i < array->count; ++i) {
        if (array->items[i] == object) {
            return i;
        }
    }
    return UINT32_MAX;
}

void objectArrayRemoveAll(ObjectArray* array) {
    while (array->count > 0) {
        // The count drops before the release, so a destructor that looks at the array sees only
        // elements still held.
        Object* object = array->items[--array->count];
        object->release();
    }
}

void objectArrayFree(ObjectArray* array) {
    if (array == nullptr) {
        return;
    }
    objectArrayRemoveAll(array);
    std::free(array->items);
    delete array;
}

}  // namespace engine
