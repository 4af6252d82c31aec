#pragma once
// Autorelease pools defer one release per autorelease call until the pool is
// drained. The director drains the current pool once after every frame; the
// pool stack is process-wide and names the current pool. Draining re-reads the
// entry count at every step, so objects autoreleased by destructors during a
// drain are released by the same drain.

#include "engine/base/Object.h"

namespace engine {

class Array;

class AutoreleasePool : public Object {
public:
    AutoreleasePool();
    ~AutoreleasePool() override;

    void addObject(Object* object);
    // Removes every entry of the object without releasing it (used by the
    // object's destructor).
    void removeObject(Object* object);
    // Drains the pool: releases one reference per entry, last entry first.
    void clear();
    unsigned int entryCount() const;

private:
    Array* managed_;
};

class AutoreleasePoolStack {
public:
    static AutoreleasePoolStack* instance();
    // True while a stack exists (it is created lazily by instance()).
    static bool exists();

    void push();
    // Drains the current pool; removes it unless it is the bottom pool.
    void pop();
    AutoreleasePool* currentPool() const { return current_; }
    unsigned int poolCount() const;
    // Drains every pool, destroys them and the stack itself.
    static void purge();

private:
    AutoreleasePoolStack();
    ~AutoreleasePoolStack();

    Array* pools_;
    AutoreleasePool* current_ = nullptr;
};

}  // namespace engine
