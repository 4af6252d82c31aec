/*
 * Wraps the objectArray functions in an engine object that owns one ObjectArray block from
 * construction to destruction.
 */
#include "engine/base/Array.h"

#include "engine/base/DataVisitor.h"

namespace engine {

Array::Array() : data_(objectArrayNew(1)) {}

Array::Array(uint32_t capacity) : data_(objectArrayNew(capacity)) {}

Array::~Array() { objectArrayFree(data_); }

Array* Array::create() { return autoreleased(new Array()); }

Array* Array::createWithCapacity(uint32_t capacity) { return autoreleased(new Array(capacity)); }

void Array::addObject(Object* object) { objectArrayAppend(data_, object); }

void Array::insertAt(Object* object, uint32_t index) { objectArrayInsertAt(data_, object, index); }

void Array::removeAt(uint32_t index) { objectArrayRemoveAt(data_, index); }

// Removes one entry per call even if the object is held several times; an absent object changes
// nothing.
void Array::removeObject(Object* object) {
    uint32_t index = indexOf(object);
    if (index != npos) {
        removeAt(index);
    }
}

void Array::removeLastObject() {
    if (data_->count > 0) {
        removeAt(data_->count - 1);
    }
}

// Inserting first retains the new object before the old one, pushed to index + 1, is released, so
// replacing an object with itself cannot destroy it.
void Array::replaceAt(uint32_t index, Object* object) {
    insertAt(object, index);
    removeAt(index + 1);
}

void Array::removeAllObjects() { objectArrayRemoveAll(data_); }

Object* Array::copyObject() const {
    auto* copy = new Array(data_->count);
    for (Object* element : *this) {
        Object* elementCopy = element->copyObject();
        // Elements that yield no copy are left out, so the result can be shorter than the source.
        if (elementCopy != nullptr) {
            copy->addObject(elementCopy);
            elementCopy->release();
        }
    }
    return copy;
}

void Array::acceptVisitor(DataVisitor& visitor) { visitor.visitArray(this); }

}  // namespace engine
