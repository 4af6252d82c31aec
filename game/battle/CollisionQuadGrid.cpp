/*
 * Finds which bodies touch by filing each into the grid cells its box covers and testing only
 * bodies that share a cell. updateCollisionOutlines notes each body's pose, and the outline itself
 * is placed later, when a test first needs it. collisionPass then fills the cells, tests the pairs
 * and puts each contact on both partners' hit queues. Cells carry the number of the pass that last
 * filled them, so a new pass need not clear the grid. queryBeam searches the cells as the latest
 * pass left them.
 */
#include "game/battle/CollisionQuadGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "game/battle/CollisionNarrowPhase.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/SteeringMath.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/PolygonHelpers.h"
#include "game/gui/PolylineGeometry.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr float cellSide = static_cast<float>(CollisionWorld::cellSize);
constexpr float beamStep = 1024.0f;
constexpr float beamFarthestX = 1000000.0f;
constexpr float planetCellReach = 3000.0f;

// Puts x in the upper 32 bits and y in the lower. The cast to 32 bits keeps a negative y from
// spilling into x: cell (1, -1) gives 0x1FFFFFFFF.
int64_t packCell(int64_t cellX, int64_t cellY) {
    return static_cast<int64_t>((static_cast<uint64_t>(cellX) << 32) ^ static_cast<uint32_t>(cellY));
}

// Guards the arrays indexed by unit type; test it before any such access.
bool isUsableType(int32_t type) {
    return type >= 0 && type < UNITS_SIZE;
}

Point apply(const engine::AffineTransform& t, Point p) {
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

// The nearest crossing of from -> to with the polyline, if nearer than `best`
// (squared distance from `from`); updates best and hit.
bool nearerCrossing(const std::vector<Point>& points, bool closed, Point from, Point to, float& best, Point& hit) {
    const std::size_t count = points.size();
    if (count < 2) {
        return false;
    }
    bool found = false;
    const std::size_t edges = closed ? count : count - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        Point crossing;
        if (!segmentCrossesEdge(points[i], points[(i + 1) % count], from, to, crossing)) {
            continue;
        }
        const Point offset = crossing - from;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        // The caller keeps `best` across many lines, which makes the result the nearest over all
        // of them. On a tie the earlier hit stays.
        if (distance < best) {
            best = distance;
            hit = crossing;
            found = true;
        }
    }
    return found;
}

}  // namespace

std::vector<Point> CollisionQuad::corners() const {
    return makeRectPolygonAt(Point(static_cast<float>(originX), static_cast<float>(originY)), cellSide, cellSide);
}

CollisionQuadGrid::CollisionQuadGrid(int32_t mapSize) : CollisionWorld(mapSize) {
    logMessage("MAP_SIZE %d", static_cast<int>(static_cast<float>(mapSize) * 1.25f));
    logMessage("QUAD COUNT: %d", getQuadCount());
    // The division is cut to whole cells, so a leftover strip at the far edge falls to the outer
    // cells. An extent of 10 cells gives 20 per side and 400 slots.
    cellsPerSide_ = static_cast<int64_t>(2.0f * getWorldExtent() / cellSide);
    cells_.assign(static_cast<std::size_t>(cellsPerSide_ * cellsPerSide_), CellSlot{});
    logMessage("NUMBER OF COLLISION QUADS: %d  TOTAL MEMORY USAGE: %d", static_cast<int>(cells_.size()),
               static_cast<int>(cells_.size() * sizeof(CellSlot)));
}

CollisionQuadGrid::~CollisionQuadGrid() = default;

// Writes y's decimal digits in front of x's: for x 350 and y 12, times grows to 1000 and the key
// is 12350. Both values must be 0 or more; an overflow is logged and gives -1. The lookups here go
// by cell coordinates, not by this key.
int64_t CollisionQuadGrid::quadKey(int64_t shiftedX, int64_t shiftedY) {
    int64_t times = 1;
    // The second condition stops the growth before the multiplication by 10 could overflow.
    while (times <= shiftedX && times < INT64_MAX / 10) {
        times *= 10;
    }
    int64_t key = 0;
    if (__builtin_mul_overflow(shiftedY, times, &key) || __builtin_add_overflow(key, shiftedX, &key) || key < 0) {
        logMessage("KEY: %lld y_long: %ld times: %ld x_long: %ld ", static_cast<long long>(key),
                   static_cast<long>(shiftedY), static_cast<long>(times), static_cast<long>(shiftedX));
        logMessage("KEY ERROR!");
        return -1;
    }
    return key;
}

// Cells inside the world lie row by row: with 20 per side, cell (3, 2) is slot 43. Outside it,
// asking for a slot creates one.
CollisionQuadGrid::CellSlot* CollisionQuadGrid::cellSlot(int64_t cellX, int64_t cellY) {
    if (cellX >= 0 && cellY >= 0 && cellX < cellsPerSide_ && cellY < cellsPerSide_) {
        return &cells_[static_cast<std::size_t>(cellY * cellsPerSide_ + cellX)];
    }
    return &outerCells_[packCell(cellX, cellY)];
}

// Gives the cell's quad for the current pass. When the cell has none yet, a lookup returns null,
// while any other call takes the next quad from the store and marks the slot with this pass.
CollisionQuad* CollisionQuadGrid::quadOfCell(bool lookupOnly, int64_t cellX, int64_t cellY) {
    CellSlot* slot = nullptr;
    // A lookup outside the world uses find, so that beams passing there do not add slots.
    if (lookupOnly && !(cellX >= 0 && cellY >= 0 && cellX < cellsPerSide_ && cellY < cellsPerSide_)) {
        auto outer = outerCells_.find(packCell(cellX, cellY));
        slot = outer != outerCells_.end() ? &outer->second : nullptr;
    } else {
        slot = cellSlot(cellX, cellY);
    }
    CollisionQuad* quad = nullptr;
    if (slot != nullptr && slot->pass == pass_ && slot->quad >= 0) {
        quad = quadStore_[static_cast<std::size_t>(slot->quad)].get();
    } else if (!lookupOnly) {
        const std::size_t index = activeQuads_.size();
        // The store grows to the largest number of quads a pass has needed and is then reused.
        // Quads are held by pointer, so the entries of activeQuads_ survive its growth.
        if (quadStore_.size() <= index) {
            quadStore_.push_back(std::make_unique<CollisionQuad>());
        }
        quad = quadStore_[index].get();
        const auto extent = static_cast<int64_t>(getWorldExtent());
        quad->originX = static_cast<int32_t>(cellX * cellSize - extent);
        quad->originY = static_cast<int32_t>(cellY * cellSize - extent);
        quad->quadId = nextQuadId_++;
        quad->key = quadKey(std::llabs(cellX) * cellSize, std::llabs(cellY) * cellSize);
        quad->bodyList.clear();
        slot->pass = pass_;
        slot->quad = static_cast<int32_t>(index);
        activeQuads_.push_back(quad);
    }
    if (quad != nullptr) {
        quad->lastUseTime = moment().battleClock;
    }
    return quad;
}

CollisionQuad* CollisionQuadGrid::quadAt(bool lookupOnly, float x, float y) {
    const float extent = getWorldExtent();
    // Half a cell before the world's edge is -0.5, which floor turns into column -1; a plain cast
    // would give 0 and mix it with the first column.
    const auto cellX = static_cast<int64_t>(std::floor((x + extent) / cellSide));
    const auto cellY = static_cast<int64_t>(std::floor((y + extent) / cellSide));
    return quadOfCell(lookupOnly, cellX, cellY);
}

void CollisionQuadGrid::integrateBody(MotionBody& body, float dt) {
    body.step(dt, moment());
}

// Places the outline at most once per noted pose, so bodies that nothing comes near cost no
// transform. For ships the same call places the shield lines, so call it before reading those.
const std::vector<Point>& CollisionQuadGrid::placedOutline(MotionBody& body) {
    if (body.outlineDue) {
        body.outlineDue = false;
        placeOutline(body);
    }
    return body.collisionOutline;
}

void CollisionQuadGrid::placeOutline(MotionBody& body) {
    const SpriteView& view = body.spriteView;
    const engine::AffineTransform pose = poseTransform(body.placedPosition, body.placedRotation);
    const engine::AffineTransform toLayer = engine::affineTransformConcat(view.shape, pose);
    body.collisionOutline.resize(body.localOutline.size());
    // The inverted start makes the first point set both corners. An outline without points keeps
    // it, and such a box overlaps nothing.
    Point low(INFINITY, INFINITY);
    Point high(-INFINITY, -INFINITY);
    for (std::size_t i = 0; i < body.localOutline.size(); ++i) {
        const Point p = apply(toLayer, body.localOutline[i]);
        body.collisionOutline[i] = p;
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    body.outlineMin = low;
    body.outlineMax = high;
    if (!isShipType(body.unitType)) {
        return;
    }
    for (ShieldView& shield : body.shieldViews) {
        const engine::AffineTransform shieldToLayer = engine::affineTransformConcat(shield.shape, pose);
        // Without local polylines the count is 0, and the resize drops the lines placed earlier.
        const std::size_t lines = shield.localPolylines != nullptr ? shield.localPolylines->size() : 0;
        shield.polylines.resize(lines);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::vector<Point>& local = (*shield.localPolylines)[l];
            std::vector<Point>& placed = shield.polylines[l];
            placed.resize(local.size());
            for (std::size_t i = 0; i < local.size(); ++i) {
                placed[i] = apply(shieldToLayer, local[i]);
            }
        }
    }
}

void CollisionQuadGrid::updateCollisionOutlines() {
    for (MotionBody* body : getBodies()) {
        // A body without a valid view keeps the outline it last had.
        if (isActive(*body) && body->spriteView.valid) {
            // The sprite's shape at the body's pose now: the sprite's own
            // rotation turned by what the body turned since the copy.
            const SpriteView& view = body->spriteView;
            body->placedPosition = body->position;
            // With a sprite rotation of 10 and a heading of 30 at the copy, a heading of 35 now
            // gives 15.
            body->placedRotation = view.rotation + (body->heading - view.bodyHeading);
            body->outlineDue = true;
        }
    }
}

// Reads the sprites themselves, not their copied views, so it belongs on the main thread and not
// in a physics pass.
void CollisionQuadGrid::updateWorldOutlines() {
    for (MotionBody* body : getBodies()) {
        if (!isActive(*body) || body->owner->sprite == nullptr || isBulletType(body->unitType)) {
            continue;
        }
        const engine::AffineTransform toWorld = body->owner->sprite->localToWorldTransform();
        body->worldOutline.resize(body->localOutline.size());
        for (std::size_t i = 0; i < body->localOutline.size(); ++i) {
            body->worldOutline[i] = apply(toWorld, body->localOutline[i]);
        }
    }
}

void CollisionQuadGrid::beginPass() {
    // When the counter wraps to 0, old pass numbers could match again and revive stale quads, so
    // the slots are wiped and counting restarts at 1.
    if (++pass_ == 0) {
        for (CellSlot& slot : cells_) {
            slot = CellSlot{};
        }
        outerCells_.clear();
        pass_ = 1;
    }
    activeQuads_.clear();
    testedPairs_.clear();
    stats_ = PassStats{};
}

// bodyQuads_ lists the quads already holding the current body. A repeated quad counts as success
// without a second entry; a full one refuses the body, and only the first refusal of a pass is
// logged.
bool CollisionQuadGrid::appendTo(CollisionQuad& quad, MotionBody& body) {
    if (std::find(bodyQuads_.begin(), bodyQuads_.end(), &quad) != bodyQuads_.end()) {
        return true;
    }
    if (quad.bodyCount() >= maxBodiesPerQuad) {
        if (stats_.refused++ == 0) {
            logMessage("COLLISION QUAD FULL AT %d %d: BODY %lld LEFT OUT", quad.originX, quad.originY,
                       static_cast<long long>(body.bodyId));
        }
        return false;
    }
    quad.bodyList.push_back(&body);
    bodyQuads_.push_back(&quad);
    return true;
}

// Measures the body if needed, turns away positions and sizes the grid cannot take, then files it
// in every cell its box touches. Planets may get further cells afterwards.
void CollisionQuadGrid::enterBody(MotionBody& body) {
    const Point p = body.position;
    // A half size of 0 means not measured yet; once positive it is reused in later passes until
    // something sets it back to 0.
    if (body.collisionHalfSize == 0.0f) {
        placedOutline(body);
        const float half = body.spriteView.valid ? body.spriteView.scaledSide / 2.0f : 0.0f;
        // Half the diagonal of the square sprite, which holds it at any rotation: a side of 20
        // gives about 14.1.
        float reach = std::sqrt(2.0f * half * half);
        // The outline decides where the sprite says too little (scaled or
        // off-centre sprites, shield bubbles): the box always holds all that
        // can be hit.
        for (const Point& corner : body.collisionOutline) {
            reach = std::max(reach, corner.distanceTo(p));
        }
        for (const ShieldView& shield : body.shieldViews) {
            for (const std::vector<Point>& line : shield.polylines) {
                for (const Point& corner : line) {
                    reach = std::max(reach, corner.distanceTo(p));
                }
            }
        }
        body.collisionHalfSize = reach;
    }
    // Must come before the casts to cell numbers, which are undefined for NaN or values too large
    // for the integer.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > farthestPosition ||
        std::fabs(p.y) > farthestPosition) {
        return;
    }
    const float h = body.collisionHalfSize;
    const float extent = getWorldExtent();
    // A box wider than the world (a damaged outline, a hostile design) would
    // take an astronomical number of cells: the body takes no part.
    if (!(2.0f * h <= extent)) {
        ++stats_.tooLarge;
        body.passCells = 0;
        // Each body is logged once by its id, while the statistics count it in every pass.
        if (tooLargeBodies_.insert(body.bodyId).second) {
            logMessage("BODY %lld OF TYPE %d IS LARGER THAN THE WORLD (HALF SIZE %g, EXTENT %g): LEFT OUT OF COLLISIONS",
                       static_cast<long long>(body.bodyId), body.unitType, static_cast<double>(h),
                       static_cast<double>(extent));
        }
        return;
    }
    // Both ends are included: a box from 1.8 to 3.1 cells along an axis enters cells 1, 2 and 3.
    const auto fromX = static_cast<int64_t>(std::floor((p.x - h + extent) / cellSide));
    const auto toX = static_cast<int64_t>(std::floor((p.x + h + extent) / cellSide));
    const auto fromY = static_cast<int64_t>(std::floor((p.y - h + extent) / cellSide));
    const auto toY = static_cast<int64_t>(std::floor((p.y + h + extent) / cellSide));
    // Without this, appendTo would take the previous body's quads as already holding this one.
    bodyQuads_.clear();
    for (int64_t y = fromY; y <= toY; ++y) {
        for (int64_t x = fromX; x <= toX; ++x) {
            appendTo(*quadOfCell(false, x, y), body);
        }
    }
    if (body.unitType == UNIT_PLANET && moment().battleClock > planetCellsAfter) {
        enterPlanetSurroundings(body);
    }
    // Set after the planet's extra cells, and counting only quads that accepted the body, because
    // testPair uses it to tell whether a pair can meet twice.
    body.passCells = static_cast<int32_t>(bodyQuads_.size());
    ++stats_.bodiesEntered;
}

// Walks points one cell apart over a square of side 3r round the centre and enters the planet
// where a point lies nearer than r + 3000. With r 2000 the corners are about 4243 away and stay
// in; with r 10000 they are about 21213 away, beyond 13000, and are skipped.
void CollisionQuadGrid::enterPlanetSurroundings(MotionBody& body) {
    const float r = body.owner->radius;
    const Point centre = body.position;
    // The cells walked are bounded by the world's: a larger planet keeps to
    // its own box.
    if (!(3.0f * r <= getWorldExtent())) {
        return;
    }
    for (int i = 0; static_cast<float>(i) * cellSide <= 3.0f * r; ++i) {
        for (int j = 0; static_cast<float>(j) * cellSide <= 3.0f * r; ++j) {
            const Point at(centre.x - 1.5f * r + static_cast<float>(i) * cellSide,
                           centre.y - 1.5f * r + static_cast<float>(j) * cellSide);
            if (at.distanceTo(centre) >= r + planetCellReach) {
                continue;
            }
            CollisionQuad* quad = quadAt(false, at.x, at.y);
            // Asked before appendTo so that a full quad here is passed over quietly and not
            // counted or logged as a refusal.
            if (quad->bodyCount() < maxBodiesPerQuad) {
                appendTo(*quad, body);
            }
        }
    }
}

void CollisionQuadGrid::collisionPass() {
    beginPass();
    // All bodies enter before the first test, so every list and passCells value is complete.
    // Testing opens no quads, which lets the loop below walk activeQuads_ directly.
    for (MotionBody* body : getBodies()) {
        if (isActive(*body) && !isObjectGone(body->owner)) {
            enterBody(*body);
        }
    }
    stats_.cellsUsed = static_cast<int32_t>(activeQuads_.size());
    for (CollisionQuad* quad : activeQuads_) {
        testQuad(*quad);
    }
}

void CollisionQuadGrid::testQuad(CollisionQuad& quad) {
    // Every body meets every later one, but bodies of one type never meet
    // (testPair): a body of the quad's most common type (a crowd of swarm
    // ships) meets only the later bodies of other types. The pairs tested
    // and their order stay those of the full walk.
    const std::vector<MotionBody*>& list = quad.bodyList;
    const std::size_t count = list.size();
    std::array<int32_t, UNITS_SIZE> perType{};
    for (const MotionBody* body : list) {
        if (isUsableType(body->unitType)) {
            ++perType[static_cast<std::size_t>(body->unitType)];
        }
    }
    // On a tie the lowest type wins. Bodies of unusable type are not counted and go with the
    // others; testPair rejects them.
    const auto crowd = static_cast<int32_t>(std::max_element(perType.begin(), perType.end()) - perType.begin());
    othersInQuad_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (list[i]->unitType != crowd) {
            othersInQuad_.push_back(static_cast<uint32_t>(i));
        }
    }
    std::size_t nextOther = 0;
    // For the types 5, 5, 7, 5 the crowd is 5 and the only other is index 2: the pairs are 0-2,
    // 1-2 and 2-3, three in place of six.
    for (std::size_t i = 0; i < count; ++i) {
        while (nextOther < othersInQuad_.size() && othersInQuad_[nextOther] <= i) {
            ++nextOther;
        }
        MotionBody& body = *list[i];
        if (body.unitType == crowd) {
            for (std::size_t k = nextOther; k < othersInQuad_.size(); ++k) {
                testPair(body, *list[othersInQuad_[k]]);
            }
        } else {
            for (std::size_t j = i + 1; j < count; ++j) {
                testPair(body, *list[j]);
            }
        }
    }
}

// The tests go from cheap to dear: types, ignore lists, pairs already seen, boxes, and only then
// the outlines.
void CollisionQuadGrid::testPair(MotionBody& a, MotionBody& b) {
    if (a.bodyId == b.bodyId || a.unitType == b.unitType || (isBulletType(a.unitType) && isBulletType(b.unitType))) {
        return;
    }
    // The type check must stay first, since the types index the ignore lists. One side ignoring
    // the other is enough to drop the pair.
    if (!isUsableType(a.unitType) || !isUsableType(b.unitType) ||
        a.owner->ignoreCollisionWith[static_cast<std::size_t>(b.unitType)] != 0 ||
        b.owner->ignoreCollisionWith[static_cast<std::size_t>(a.unitType)] != 0) {
        return;
    }
    // Bodies that share several quads meet in each: the pair is tested once.
    // A body in a single quad meets every partner there only.
    if (a.passCells > 1 && b.passCells > 1) {
        const int64_t key = PairKeySet::pairKey(a.bodyId, b.bodyId);
        // A negative key is not remembered, so such a pair is tested in each quad it shares.
        if (key >= 0 && !testedPairs_.insert(key)) {
            return;
        }
    }
    ++stats_.pairsTested;
    const float reach = a.collisionHalfSize + b.collisionHalfSize;
    // With half sizes 30 and 20 the reach is 50: bodies 40 apart in x but 60 in y are dropped. NaN
    // positions fail here too.
    if (!(std::fabs(a.position.x - b.position.x) < reach && std::fabs(a.position.y - b.position.y) < reach)) {
        return;
    }
    ++stats_.exactTests;
    placedOutline(a);
    placedOutline(b);
    BodyContact contact;
    bool found = false;
    // At most one of the two is a bullet by now, and it has to be passed first.
    if (isBulletType(a.unitType)) {
        found = findBulletContact(a, b, contact);
    } else if (isBulletType(b.unitType)) {
        found = findBulletContact(b, a, contact);
    } else {
        found = findBodyContact(a, b, contact);
    }
    if (found && contact.first != nullptr && contact.second != nullptr) {
        contact.first->queueHit(contact.second, contact.point);
        contact.second->queueHit(contact.first, contact.point);
        ++stats_.contacts;
    }
}

// Returns the nearest object the beam crosses, or null with hitPoint left at the beam's end. It
// may place outlines that are still due, so it changes bodies and must not overlap a physics pass.
GameObject* CollisionQuadGrid::queryBeam(Point from, Point to, const std::vector<int32_t>& filter, Point& hitPoint) {
    hitPoint = to;
    const float length = from.distanceTo(to);
    if (length > static_cast<float>(getQuadCount()) * cellSide || std::fabs(from.x) > beamFarthestX ||
        std::fabs(to.x) > beamFarthestX || !std::isfinite(length)) {
        return nullptr;
    }
    const Point step = normalizedVector(to - from) * beamStep;
    // Enough samples to reach or pass the end: a length of 2500 gives four, at 0, 1024, 2048 and
    // 3072.
    const int samples = 2 + static_cast<int>(length / beamStep);
    GameObject* hitObject = nullptr;
    float best = INFINITY;
    const CollisionQuad* previous = nullptr;
    for (int k = 0; k < samples; ++k) {
        const Point sample = from + step * static_cast<float>(k);
        const CollisionQuad* quad = quadAt(true, sample.x, sample.y);
        // Skips only a quad met twice in a row. A body met again through another quad changes
        // nothing, as an equal distance does not replace the best one.
        if (quad == nullptr || quad == previous) {
            continue;
        }
        previous = quad;
        for (MotionBody* body : quad->bodyList) {
            const GameObject* owner = body->owner;
            if (isObjectGone(owner) || body->unitType < 0) {
                continue;
            }
            // A filter with fewer than two entries lets every type through.
            if (filter.size() > 1 && std::find(filter.begin(), filter.end(), body->unitType) == filter.end()) {
                continue;
            }
            if (nearerCrossing(placedOutline(*body), true, from, to, best, hitPoint)) {
                hitObject = body->owner;
            }
            if (!isShipType(body->unitType)) {
                continue;
            }
            // These lines are current because placedOutline ran just above. Hull and bubbles
            // compete by distance, and a hit on a bubble returns the bubble, not its ship.
            for (const ShieldView& shield : body->shieldViews) {
                if (!(shield.strength > 0.0f)) {
                    continue;
                }
                for (const std::vector<Point>& line : shield.polylines) {
                    if (nearerCrossing(line, false, from, to, best, hitPoint)) {
                        hitObject = shield.bubble;
                    }
                }
            }
        }
    }
    return hitObject;
}

}  // namespace game
