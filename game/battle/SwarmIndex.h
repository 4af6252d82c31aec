#pragma once
// Where the live swarm ships stand during one think batch, in cells, so that
// a swarm ship's neighbour scan and contact search look at the ships near it
// instead of at every object. Each query hands back the ships whose cells
// meet the box of `reach` around a point, in the order of the list the index
// was built from (the battle's objects, or the object pool's swarm ships), so
// the scans find what a walk over the whole list finds, in the same order;
// they still test each ship exactly as before.
//
// Positions are those of the build: the tick builds it at the start of its
// think batch (nothing moves during the batch) and drops it after. Main
// thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

class AIObject;
class GameObject;

class SwarmIndex {
public:
    struct Entry {
        GameObject* ship = nullptr;
        // Its place in the list the index was built from (for the pool order
        // the objects' order stands in when the two agree).
        uint32_t order = 0;
    };

    // The live swarm ships (UNIT_TYPE 10) of both lists.
    void build(const std::vector<GameObject*>& objects, const std::vector<AIObject*>& poolShips);
    // Ships in cells that meet the box of half side `reach` around `at`, in
    // list order (appended to `out`, which is cleared first).
    void nearInObjectOrder(engine::Point at, float reach, std::vector<Entry>& out) const;
    void nearInPoolOrder(engine::Point at, float reach, std::vector<Entry>& out) const;
    // The largest radius of an indexed ship.
    float largestRadius() const { return largestRadius_; }

private:
    // Ships by cell: a uniform grid over the box of the positions, filled by
    // counting, so each cell holds its ships in list order.
    struct Grid {
        float cellSide = 4096.0f;
        float originX = 0.0f;
        float originY = 0.0f;
        int64_t columns = 0;
        int64_t rows = 0;
        // Cell c holds entries[start[c]] up to entries[start[c + 1]].
        std::vector<uint32_t> start;
        std::vector<Entry> entries;
        // Ships too far out for the cells: in every answer.
        std::vector<Entry> far;
        // Filled while building: the positions and entries in list order.
        std::vector<engine::Point> positions;
        std::vector<Entry> pending;

        void begin();
        void add(engine::Point at, const Entry& entry);
        void finish();
        void near(engine::Point at, float reach, std::vector<Entry>& out) const;
    };

    Grid byObjects_;
    Grid byPool_;
    bool poolInObjectOrder_ = false;
    // The indexed ships in the objects' order (the build compares the pool's with it).
    std::vector<const GameObject*> objectShips_;
    float largestRadius_ = 0.0f;
};

}  // namespace game
