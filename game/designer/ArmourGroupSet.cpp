/*
 * Keeps armour parts sorted into groups by the squares they cover. groups_ owns the groups in
 * creation order and byId_ points to the same objects by id, so the two containers must change
 * together. findGroupForPart puts a part in, removePart takes it out by way of its
 * absorberGroupId, and regroup empties the set with the second before refilling it with the first.
 * Totals and square lists are computed from the groups on request.
 */
#include "game/designer/ArmourGroupSet.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/Log.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/BuildGrid.h"

namespace game {

using engine::Point;

namespace {

// Truncates the float coordinates to whole columns and rows, so squares are compared as integer
// keys.
int64_t keyOf(Point square) {
    return AbsorberGroup::squareKey(static_cast<int32_t>(square.x), static_cast<int32_t>(square.y));
}

bool covers(const AbsorberGroup& group, Point square) {
    const int64_t key = keyOf(square);
    return std::any_of(group.coveredSquares.begin(), group.coveredSquares.end(),
                       [key](Point covered) { return keyOf(covered) == key; });
}

// With minMembers at 4, a group of 3 still has room and a group of 4 has none.
bool hasRoom(const AbsorberGroup& group) {
    return static_cast<int32_t>(group.members.size()) < group.minMembers;
}

}  // namespace

ArmourGroupSet::ArmourGroupSet(StrengthOf strengthOf) : strengthOf_(std::move(strengthOf)) {}

ArmourGroupSet::~ArmourGroupSet() = default;

AbsorberGroup* ArmourGroupSet::group(int32_t id) const {
    const auto found = byId_.find(id);
    return found != byId_.end() ? found->second : nullptr;
}

void ArmourGroupSet::findGroupForPart(ShipDesignPart& part) {
    engine::logMessage("finding absorver group for part -  part_reserved_squares_count: %d",
                       static_cast<int>(part.squares.size()));
    const float strength = strengthOf_ ? strengthOf_(part) : 0.0f;
    if (!groups_.empty()) {
        AbsorberGroup* found = nullptr;
        // The loop runs on after a match. Take a part with squares A then B: if group 1 covers B
        // and group 2 covers A, group 2 gets it; if group 1 covers A and group 2 covers just B,
        // group 1 keeps it.
        for (const auto& candidate : groups_) {
            if (!hasRoom(*candidate)) {
                continue;
            }
            if (found == nullptr) {
                if (std::any_of(part.squares.begin(), part.squares.end(),
                                [&](Point square) { return covers(*candidate, square); })) {
                    found = candidate.get();
                }
            } else if (!part.squares.empty() && covers(*candidate, part.squares.front())) {
                found = candidate.get();
            }
        }
        if (found != nullptr) {
            engine::logMessage("DID FIND ABSORBER GROUP FOR PART");
            found->addPart(&part, strength);
            return;
        }
        engine::logMessage("NO VALID GROUP FOUND SO CREATING NEW GROUP");
    }
    auto created = std::make_unique<AbsorberGroup>();
    AbsorberGroup* group = created.get();
    groups_.push_back(std::move(created));
    byId_[group->id] = group;
    group->addPart(&part, strength);
}

void ArmourGroupSet::removePart(const ShipDesignPart& part) {
    engine::logMessage("removing part from damage abosrver group  - GROUP_ID: %d", part.absorberGroupId);
    AbsorberGroup* owner = group(part.absorberGroupId);
    if (owner == nullptr) {
        return;
    }
    // Matches by serial, not by address, so the argument need not be the very object the group
    // points to.
    const auto member = std::find_if(owner->members.begin(), owner->members.end(),
                                     [&](const ShipDesignPart* m) { return m->serial == part.serial; });
    if (member == owner->members.end()) {
        return;
    }
    owner->members.erase(member);
    engine::logMessage("DELETED DAMAGE ABSORBER FROM GROUP");
    owner->updateCoveredSquares();
    if (owner->members.empty()) {
        // The map entry goes first: owner->id is read here, and erasing the unique_ptr below
        // destroys the group.
        byId_.erase(owner->id);
        groups_.erase(std::find_if(groups_.begin(), groups_.end(),
                                   [owner](const std::unique_ptr<AbsorberGroup>& g) { return g.get() == owner; }));
        engine::logMessage("DELETED EMPTY ABSORBER GROUP");
    }
}

void ArmourGroupSet::regroup() {
    std::vector<ShipDesignPart*> members;
    std::vector<AbsorberGroup*> snapshot;
    // removePart erases a group from groups_ once its last member leaves, which would invalidate
    // an iterator over groups_; hence the separate pointer list.
    for (const auto& g : groups_) {
        snapshot.push_back(g.get());
    }
    for (AbsorberGroup* g : snapshot) {
        // Copied because removePart shrinks g->members; the last removal also deletes the group,
        // so g must not be used after the inner loop.
        const std::vector<ShipDesignPart*> groupMembers = g->members;
        for (ShipDesignPart* member : groupMembers) {
            members.push_back(member);
            removePart(*member);
        }
    }
    // Placing starts after the last removal, so a part cannot land back in a half-emptied old
    // group.
    for (ShipDesignPart* member : members) {
        findGroupForPart(*member);
    }
}

void ArmourGroupSet::eraseAll() {
    engine::logMessage("erased all damage absorber groups");
    byId_.clear();
    groups_.clear();
}

float ArmourGroupSet::totalStrength() const {
    float total = 0.0f;
    for (const auto& g : groups_) {
        // A negative strength counts as 0: strengths 120, -5 and 30 total 150.
        total += std::max(g->strength, 0.0f);
    }
    return total;
}

std::vector<Point> ArmourGroupSet::squaresOfFullGroups() const {
    std::vector<Point> squares;
    for (const auto& g : groups_) {
        if (!hasRoom(*g)) {
            squares.insert(squares.end(), g->coveredSquares.begin(), g->coveredSquares.end());
        }
    }
    return squares;
}

std::map<int32_t, std::vector<BuildSquare*>> ArmourGroupSet::armourAreas(const BuildGrid& grid) const {
    std::map<int32_t, std::vector<BuildSquare*>> areas;
    for (BuildSquare* square : grid.hullSquares()) {
        if (square->occupied) {
            continue;
        }
        const AbsorberGroup* nearest = nullptr;
        float best = FLT_MAX;
        for (const auto& g : groups_) {
            for (Point covered : g->coveredSquares) {
                const BuildSquare* c = grid.squareAt(static_cast<int32_t>(covered.x), static_cast<int32_t>(covered.y));
                // Covered squares include free neighbours of the armour, so distance is measured
                // just to those with a part on them.
                if (c == nullptr || !c->occupied) {
                    continue;
                }
                const Point gap = c->position - square->position;
                const float squared = gap.x * gap.x + gap.y * gap.y;
                if (squared < best) {
                    best = squared;
                    nearest = g.get();
                }
            }
        }
        if (nearest != nullptr) {
            areas[nearest->id].push_back(square);
        }
    }
    return areas;
}

}  // namespace game
