/*
 * Declares the list as a handle on one ObjectArray block, with reads done inline on that block and
 * changes passed to the objectArray functions.
 */
#pragma once
// Array: the engine's ordered, reference-counting container. Adding retains,
// removing releases; indexes are not range-checked (a caller error).

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/base/ObjectArray.h"

namespace engine {

class Array : public Object {
public:
    // Equals the UINT32_MAX that objectArrayIndexOf returns for an absent object, so indexOf
    // results can be compared with it directly.
    static constexpr uint32_t npos = UINT32_MAX;

    Array();
    explicit Array(uint32_t capacity);
    ~Array() override;

    static Array* create();
    static Array* createWithCapacity(uint32_t capacity);

    uint32_t count() const { return data_->count; }
    uint32_t capacity() const { return data_->capacity; }
    Object* objectAt(uint32_t index) const { return data_->items[index]; }
    Object* lastObject() const { return data_->count ? data_->items[data_->count - 1] : nullptr; }
    uint32_t indexOf(const Object* object) const { return objectArrayIndexOf(data_, object); }
    bool containsObject(const Object* object) const { return indexOf(object) != npos; }

    void addObject(Object* object);
    void insertAt(Object* object, uint32_t index);
    void removeAt(uint32_t index);
    void removeObject(Object* object);
    void removeLastObject();
    void replaceAt(uint32_t index, Object* object);
    void removeAllObjects();

    // Deep copy: every element's own copy, in order.
    Object* copyObject() const override;
    void acceptVisitor(DataVisitor& visitor) override;

    // These point into the live storage. A range-for reads end() once, so entries added or removed
    // inside the loop do not move its limit.
    Object** begin() const { return data_->items; }
    Object** end() const { return data_->items + data_->count; }
    // Gives direct access to the block; AutoreleasePool uses it to drop entries without the
    // release that removeAt would do.
    ObjectArray* data() const { return data_; }

private:
    ObjectArray* data_;
};

}  // namespace engine
