#pragma once
// The armour groups of the design in the designer. Armour parts (UNIT_TYPE
// 28) that touch each other's covered squares share one AbsorberGroup of at
// most AbsorberGroup::minMembers (4) parts; a group covers its members'
// squares and their neighbours inside the hull (the build grid answers
// AbsorberGroup::squareIsValid while it lives), matched by
// AbsorberGroup::squareKey. Groups are formed as armour is placed, moved and
// removed and dissolved and re-formed in the old member order by regroup();
// ids come from AbsorberGroup's process-wide counter and are never reused.
//
// The set owns its groups; they point to part records the designer shows.
// The strength of a part (its catalogue entry's "absorber_strenght") comes
// from the function the set is made with. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class AbsorberGroup;
class BuildGrid;
class ShipDesignPart;
struct BuildSquare;

class ArmourGroupSet {
public:
    using StrengthOf = std::function<float(const ShipDesignPart&)>;

    explicit ArmourGroupSet(StrengthOf strengthOf);
    ~ArmourGroupSet();
    ArmourGroupSet(const ArmourGroupSet&) = delete;
    ArmourGroupSet& operator=(const ArmourGroupSet&) = delete;

    // Puts the part into a group with room that covers one of its squares
    // (once a group is found, later groups are tested with the part's first
    // square only; the last group found wins), or into a new group.
    void findGroupForPart(ShipDesignPart& part);
    // Takes the part out of the group its group id names (nothing when no
    // group has that id or the part is not a member); a group left empty is
    // deleted. The strength of a group that keeps members is not reduced
    // (regroup rebuilds it).
    void removePart(const ShipDesignPart& part);
    // Dissolves every group and groups the members again, in the old order.
    void regroup();
    // Deletes every group; the parts keep their group ids until they are
    // grouped again.
    void eraseAll();

    const std::vector<std::unique_ptr<AbsorberGroup>>& groups() const { return groups_; }
    // The group of an id, or null.
    AbsorberGroup* group(int32_t id) const;
    // Groups by ascending id.
    const std::map<int32_t, AbsorberGroup*>& groupsById() const { return byId_; }
    // The sum of the groups' strengths (the design's armour health).
    float totalStrength() const;

    // The covered squares of the groups that are full (no part may join them).
    std::vector<engine::Point> squaresOfFullGroups() const;
    // For the "armor areas" display: every hull square no part stands on,
    // listed under the group whose nearest occupied covered square is
    // closest (the first such square on ties); squares near no group are
    // left out.
    std::map<int32_t, std::vector<BuildSquare*>> armourAreas(const BuildGrid& grid) const;

private:
    StrengthOf strengthOf_;
    std::vector<std::unique_ptr<AbsorberGroup>> groups_;
    std::map<int32_t, AbsorberGroup*> byId_;
};

}  // namespace game
