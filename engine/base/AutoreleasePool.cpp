/*
 * Holds objects whose release is postponed, in pools kept on one lazily created stack. Each pool
 * entry stands for one reference to give back, and autoreleaseCount_ on the object tells how many
 * entries it has. A new stack has no pool, so currentPool() is null until the first push.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Array.h"

namespace engine {

namespace {
AutoreleasePoolStack* stackInstance = nullptr;
}  // namespace

AutoreleasePool::AutoreleasePool() : managed_(new Array(1)) {}

AutoreleasePool::~AutoreleasePool() { managed_->release(); }

// The array's retain comes first, then the release gives up the caller's reference, so the entry
// ends up owning it and the object survives the exchange.
void AutoreleasePool::addObject(Object* object) {
    managed_->addObject(object);
    object->release();
    ++object->autoreleaseCount_;
}

// Searches once per counted entry. With entries A, B, A and a count of 2 for A, the list becomes
// B, A and then B.
void AutoreleasePool::removeObject(Object* object) {
    ObjectArray* entries = managed_->data();
    for (uint32_t n = object->autoreleaseCount_; n > 0; --n) {
        uint32_t index = objectArrayIndexOf(entries, object);
        if (index == UINT32_MAX) {
            return;
        }
        // Take the entry out without releasing: the object is being destroyed.
        --entries->count;
        for (uint32_t i = index; i < entries->count; ++i) {
            entries->items[i] = entries->items[i + 1];
        }
    }
}

void AutoreleasePool::clear() {
    ObjectArray* entries = managed_->data();
    if (entries->count == 0) {
        return;
    }
    // Counts are lowered before anything is released, so an object destroyed below does not search
    // for entries this drain is handling.
    for (uint32_t i = entries->count; i > 0; --i) {
        --entries->items[i - 1]->autoreleaseCount_;
    }
    while (entries->count > 0) {
        // The entry leaves the list before its release, so a destructor that adds objects reuses
        // the free slot and the loop picks them up.
        Object* object = entries->items[--entries->count];
        object->release();
    }
}

unsigned int AutoreleasePool::entryCount() const { return managed_->count(); }

AutoreleasePoolStack::AutoreleasePoolStack() : pools_(new Array(1)) {}

AutoreleasePoolStack::~AutoreleasePoolStack() { pools_->release(); }

AutoreleasePoolStack* AutoreleasePoolStack::instance() {
    if (stackInstance == nullptr) {
        stackInstance = new AutoreleasePoolStack();
    }
    return stackInstance;
}

bool AutoreleasePoolStack::exists() { return stackInstance != nullptr; }

void AutoreleasePoolStack::push() {
    auto* pool = new AutoreleasePool();
    current_ = pool;
    pools_->addObject(pool);
    // The array now holds the owning reference; current_ is only a plain pointer to the top pool.
    pool->release();
}

void AutoreleasePoolStack::pop() {
    if (current_ == nullptr) {
        return;
    }
    uint32_t pools = pools_->count();
    current_->clear();
    if (pools > 1) {
        pools_->removeLastObject();
        current_ = static_cast<AutoreleasePool*>(pools_->lastObject());
    }
}

unsigned int AutoreleasePoolStack::poolCount() const { return pools_->count(); }

void AutoreleasePoolStack::purge() {
    AutoreleasePoolStack* stack = stackInstance;
    if (stack == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < stack->pools_->count(); ++i) {
        static_cast<AutoreleasePool*>(stack->pools_->objectAt(i))->clear();
    }
    stack->current_ = nullptr;
    if (stack->pools_->count() > 0) {
        stack->pools_->removeAt(0);
    }
    // Cleared before the delete, so exists() is already false while the pools still in the array
    // are destroyed.
    stackInstance = nullptr;
    delete stack;
}

}  // namespace engine
