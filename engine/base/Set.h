#pragma once
// Set: distinct objects ordered by address, each retained once while a member.
// Callers add only non-members and remove only members.

#include <set>

#include "engine/base/Object.h"

namespace engine {

class Set : public Object {
public:
    using Members = std::set<Object*>;

    Set() = default;
    // Same members, each retained once more.
    Set(const Set& other);
    ~Set() override;
    Set& operator=(const Set&) = delete;

    void addObject(Object* object);
    void removeObject(Object* object);
    void removeAllObjects();
    bool containsObject(Object* object) const { return members_.count(object) != 0; }
    std::size_t count() const { return members_.size(); }
    Object* anyObject() const { return members_.empty() ? nullptr : *members_.begin(); }

    Members::const_iterator begin() const { return members_.begin(); }
    Members::const_iterator end() const { return members_.end(); }

    void acceptVisitor(DataVisitor& visitor) override;

private:
    Members members_;
};

}  // namespace engine
