/*
 * Gives objects their ids, counts the live ones and deletes an object when its last reference is
 * released. Autorelease leaves the count alone and enters the object in the current pool. The
 * counters are plain variables, without locking.
 */
#include "engine/base/Object.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/DataVisitor.h"

namespace engine {

namespace {
uint32_t lastObjectId = 0;
int64_t liveObjects = 0;
}  // namespace

Object::Object() : id_(++lastObjectId) { ++liveObjects; }

Object::~Object() {
    --liveObjects;
    // An object destroyed while a pool still lists it must be taken out, or the pool would later
    // reach freed memory.
    if (autoreleaseCount_ > 0 && AutoreleasePoolStack::exists()) {
        if (AutoreleasePool* pool = AutoreleasePoolStack::instance()->currentPool()) {
            pool->removeObject(this);
        }
    }
}

Object* Object::copyObject() const { return nullptr; }

bool Object::isSameObject(const Object* other) const { return other == this; }

void Object::acceptVisitor(DataVisitor& visitor) { visitor.visitObject(this); }

void Object::update(float) {}

void Object::release() {
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Object* Object::autorelease() {
    AutoreleasePoolStack* stack = AutoreleasePoolStack::instance();
    // With no pool open, one is pushed so that the object has somewhere to go.
    if (stack->currentPool() == nullptr) {
        stack->push();
    }
    stack->currentPool()->addObject(this);
    return this;
}

int64_t Object::liveObjectCount() { return liveObjects; }

void releaseReference(Object* object) {
    if (object != nullptr) {
        object->release();
    }
}

}  // namespace engine
