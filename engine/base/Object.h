#pragma once
// Object is the base of every engine class and every game node: a process-wide
// id, an intrusive reference count starting at 1, and the autorelease count that
// says how many entries the object holds in autorelease pools. create functions
// hand their reference to the current pool (autorelease); copyObject and
// constructors hand it to the caller. Main thread only: nothing here is atomic.

#include <cstdint>

namespace engine {

class DataVisitor;

class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A new copy owned by the caller (count 1, not autoreleased); null when the
    // class cannot be copied.
    virtual Object* copyObject() const;
    virtual bool isSameObject(const Object* other) const;
    virtual void acceptVisitor(DataVisitor& visitor);
    // Per-frame update for targets registered with the scheduler.
    virtual void update(float dt);

    void retain() { ++referenceCount_; }
    // Destroys the object when its last reference goes.
    void release();
    // Hands the caller's reference to the current autorelease pool.
    Object* autorelease();

    uint32_t getId() const { return id_; }
    int32_t referenceCount() const { return referenceCount_; }
    uint32_t autoreleaseCount() const { return autoreleaseCount_; }

    // Number of engine objects alive in the process; tests check it returns to
    // its start after a tear-down.
    static int64_t liveObjectCount();

private:
    friend class AutoreleasePool;

    uint32_t id_;
    int32_t referenceCount_ = 1;
    uint32_t autoreleaseCount_ = 0;
};

// Shared out-of-line release, for code that holds a possibly null pointer.
void releaseReference(Object* object);

// Points a retaining member at `value`: retains the new object before it
// releases the old one, so setting the same object again is safe. Either may
// be null.
template <class T>
void replaceRetained(T*& slot, T* value) {
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    T* previous = slot;
    slot = value;
    releaseReference(previous);
}

// Typed autorelease for create functions: `return autoreleased(node);`
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine
