/*
 * Keeps one retain per member: added on insertion or copying, given back on removal.
 */
#include "engine/base/Set.h"

#include "engine/base/DataVisitor.h"

namespace engine {

Set::Set(const Set& other) : Object(), members_(other.members_) {
    for (Object* member : members_) {
        member->retain();
    }
}

Set::~Set() { removeAllObjects(); }

void Set::addObject(Object* object) {
    object->retain();
    members_.insert(object);
}

void Set::removeObject(Object* object) {
    if (members_.erase(object) != 0) {
        object->release();
    }
}

void Set::removeAllObjects() {
    // The members are moved out first, so a release that leads back into this set finds it already
    // empty and cannot disturb the loop.
    Members members;
    members.swap(members_);
    for (Object* member : members) {
        member->release();
    }
}

void Set::acceptVisitor(DataVisitor& visitor) { visitor.visitSet(this); }

}  // namespace engine
