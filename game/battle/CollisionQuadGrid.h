#pragma once
// CollisionQuadGrid is the battle's collision world: the bodies' integration
// by their movement modes, their collision outlines in battle-layer
// coordinates, and the contact search over a uniform grid of square cells
// 2560 units wide, rebuilt from scratch every pass. A cell becomes a quad the
// first time a body is entered in it; quads live for one pass.
//
// The pass: each live body's square box (its collisionHalfSize around its
// position) is entered in every cell it covers (planets, after 5 s of battle,
// also in the cells around them); within each quad every pair of bodies of
// different types is tested once per pass (a hashed pair set covers bodies
// that share several quads), first box against box, then exactly
// (CollisionNarrowPhase.h), with the outlines placed when an exact test
// first needs them (placedOutline), not for every body. A contact puts each
// partner on the other's hit queue with the contact point; the objects react
// on the main thread. The world never resolves a contact itself. A body whose
// box is wider than the world's extent (only a damaged or hostile outline
// makes one) is left out of every pass, logged once and counted.
//
// Beams (queryBeam) walk the quads of the last pass along their segment and
// return the nearest crossing. Threads: as CollisionWorld; beam queries run
// in the physics pass or on the main thread while the pass is idle.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/battle/CollisionWorld.h"
#include "game/battle/PairKeySet.h"

namespace game {

// One grid cell of one pass.
struct CollisionQuad {
    // The lower-left corner, a multiple of 2560 on both axes.
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t quadId = 0;
    int64_t key = 0;
    // battleClock of the lookup that made or returned it.
    float lastUseTime = 0.0f;
    // At most maxBodiesPerQuad.
    std::vector<MotionBody*> bodyList;

    int32_t bodyCount() const { return static_cast<int32_t>(bodyList.size()); }
    // The cell's rectangle, clockwise from the lower-left corner.
    std::vector<engine::Point> corners() const;
};

class CollisionQuadGrid : public CollisionWorld {
public:
    static constexpr int32_t maxBodiesPerQuad = 1024;
    // Bodies farther out than this on an axis are left out of a pass.
    static constexpr float farthestPosition = 5000000.0f;
    // Planets join the cells around them after this much battle time.
    static constexpr float planetCellsAfter = 5.0f;

    // What the last collision pass did.
    struct PassStats {
        int32_t bodiesEntered = 0;
        int32_t cellsUsed = 0;
        // Pairs that reached the box test, and those that reached the exact test.
        int64_t pairsTested = 0;
        int64_t exactTests = 0;
        int32_t contacts = 0;
        // Bodies a full cell refused.
        int32_t refused = 0;
        // Bodies whose box is wider than the world's extent, left out of the
        // pass (each logged once per battle).
        int32_t tooLarge = 0;
    };

    explicit CollisionQuadGrid(int32_t mapSize = defaultMapSize);
    ~CollisionQuadGrid() override;

    // The key of a cell from its coordinates shifted by the extent (both not
    // negative): x + y * 10^d, 10^d the smallest power of ten above x. Keys
    // of different cells can be equal; the grid looks cells up by their
    // coordinates and keeps the key for the record. Negative results are
    // logged ("KEY ERROR!").
    static int64_t quadKey(int64_t shiftedX, int64_t shiftedY);

    // The quad of the cell holding (x, y) in this pass; made unless
    // lookupOnly (then null when the cell has none).
    CollisionQuad* quadAt(bool lookupOnly, float x, float y);

    void updateCollisionOutlines() override;
    void collisionPass() override;
    void updateWorldOutlines() override;

    // The nearest crossing of the segment from -> to with the outline of a
    // live body in the quads along it (and, for ship types, with the shield
    // bubbles of strength above 0): the hit object (its owner or the bubble)
    // and the point; null with the point `to` when nothing is crossed. Beams
    // longer than the map (quadCount x 2560) and ends beyond 1,000,000 on x
    // hit nothing. With more than one entry in `filter` only those unit types
    // count.
    GameObject* queryBeam(engine::Point from, engine::Point to, const std::vector<int32_t>& filter,
                          engine::Point& hitPoint) override;

    const PassStats& lastPass() const { return stats_; }
    // The body's collision outline at the pose of the last outline pass,
    // placed now if it was not yet (with its box and shield polylines).
    // Physics pass, or the main thread while the pass is idle.
    const std::vector<engine::Point>& placedOutline(MotionBody& body);
    const std::vector<CollisionQuad*>& getActiveQuads() const { return activeQuads_; }

protected:
    void integrateBody(MotionBody& body, float dt) override;

private:
    struct CellSlot {
        uint32_t pass = 0;
        int32_t quad = -1;
    };

    CellSlot* cellSlot(int64_t cellX, int64_t cellY);
    CollisionQuad* quadOfCell(bool lookupOnly, int64_t cellX, int64_t cellY);
    void beginPass();
    void enterBody(MotionBody& body);
    void enterPlanetSurroundings(MotionBody& body);
    // Appends once per quad; false (logged) when the quad is full.
    bool appendTo(CollisionQuad& quad, MotionBody& body);
    void testQuad(CollisionQuad& quad);
    void testPair(MotionBody& a, MotionBody& b);
    void placeOutline(MotionBody& body);

    // Cells within the extent on both axes have a flat slot; the others a map entry.
    int64_t cellsPerSide_ = 0;
    std::vector<CellSlot> cells_;
    std::unordered_map<int64_t, CellSlot> outerCells_;
    uint32_t pass_ = 0;
    // Quads are kept between passes and handed out again.
    std::vector<std::unique_ptr<CollisionQuad>> quadStore_;
    std::vector<CollisionQuad*> activeQuads_;
    // The quads the body being entered is already in.
    std::vector<CollisionQuad*> bodyQuads_;
    // The quad being tested: where its bodies not of its most common type stand.
    std::vector<uint32_t> othersInQuad_;
    int32_t nextQuadId_ = 0;
    PairKeySet testedPairs_;
    PassStats stats_;
    std::unordered_set<int64_t> tooLargeBodies_;
};

}  // namespace game
