// The collision grid on bodies without sprites (outlines centred on their
// bodies), driven pass by pass on the test's thread.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/battle/BattleGlobals.h"
#include "game/battle/CollisionQuadGrid.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/PairKeySet.h"
#include "game/battle/ShieldSource.h"
#include "support/LogCapture.h"

using engine::Point;
using game::CollisionQuadGrid;
using game::GameObject;
using game::MotionBody;

namespace {

// The side is the full width, not the reach from the centre: a side of 200 on a body at (1000,
// 1000) covers 900 to 1100 on both axes.
std::vector<Point> square(float side) {
    return {{0.0f, 0.0f}, {side, 0.0f}, {side, side}, {0.0f, side}};
}

// A bubble whose ring (about the ship's position) takes part while charged.
class RingShield : public GameObject, public game::ShieldSource {
public:
    explicit RingShield(float ringRadius) {
        unitType = game::UNIT_SHIP_PART_SHIELD_EMITTER;
        std::vector<Point> ring;
        // 25 points in steps of 15 degrees: the last falls on the first, which closes the
        // polyline. A ring of 300 has a corner at (-300, 0), where the bullet test expects its
        // hit.
        for (int i = 0; i <= 24; ++i) {
            const double a = 6.283185307179586 * i / 24;
            ring.emplace_back(ringRadius * static_cast<float>(std::cos(a)), ringRadius * static_cast<float>(std::sin(a)));
        }
        rings_.push_back(ring);
    }
    GameObject* shieldObject() override { return this; }
    float shieldStrength() const override { return strength; }
    float shieldCharge() const override { return charge; }
    engine::Sprite* shieldSprite() const override { return nullptr; }
    const std::vector<std::vector<Point>>& shieldPolylines() const override { return rings_; }

    float strength = 100.0f;
    float charge = 1.0f;

private:
    std::vector<std::vector<Point>> rings_;
};

class CollisionQuadGridTest : public ::testing::Test {
protected:
    // objects_ owns the object, the grid the body it returns. addBody() also has to link the two,
    // since the tests reach the body through motionBody, which is not set here.
    GameObject* add(int32_t type, Point at, float side, Point velocity = {}) {
        objects_.push_back(std::make_unique<GameObject>());
        GameObject* object = objects_.back().get();
        object->unitType = type;
        MotionBody* body = grid_->addBody(object);
        body->setLocalOutline(square(side));
        body->position = at;
        body->heading = 0.0f;
        body->velocity = velocity;
        return object;
    }
    // The bubble gets no body of its own: the ship's body only points at it, and shields_ keeps it
    // alive. It is not in objects_ either, so pass() leaves its hitQueue as it is and tests clear
    // that queue by hand between passes.
    RingShield* shield(GameObject& ship, float ringRadius) {
        shields_.push_back(std::make_unique<RingShield>(ringRadius));
        ship.motionBody->shieldSources.push_back(shields_.back().get());
        ship.motionBody->hasShieldBubbles = true;
        return shields_.back().get();
    }
    // One physics pass without sub-steps: the copies, the outlines, the contacts.
    void pass(float battleClock = 1.0f) {
        // No sub-step runs, so bodies stay where the test put them. The contact pass needs the
        // outlines at their present places, so it comes last. The default clock of 1 second is
        // below the five at which planets spread to more cells.
        game::PhysicsMoment moment;
        moment.battleClock = battleClock;
        grid_->setMoment(moment);
        for (auto& object : objects_) {
            object->hitQueue.clear();
        }
        grid_->captureSpriteViews();
        grid_->updateCollisionOutlines();
        grid_->collisionPass();
    }
    // An empty grid; the old one's owners go too.
    void restart() {
        grid_ = std::make_unique<CollisionQuadGrid>(81920);
        objects_.clear();
    }

    std::unique_ptr<CollisionQuadGrid> grid_ = std::make_unique<CollisionQuadGrid>(81920);
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<RingShield>> shields_;
};

}  // namespace

TEST_F(CollisionQuadGridTest, OverlappingOutlinesOfDifferentTypesCollide) {
    struct Case {
        int32_t first;
        int32_t second;
        bool contact;
    };
    // The squares cover 900 to 1100 by 900 to 1100 and 1000 to 1200 by 950 to 1150, so they
    // overlap in all four cases and only the pair of types decides: equal types and two kinds of
    // bullet give no contact.
    for (const Case& c : {Case{game::UNIT_FRIGATE_SHIP, game::UNIT_ENEMY_RECON_SHIP, true},
                          Case{game::UNIT_ENEMY_RECON_SHIP, game::UNIT_ENEMY_RECON_SHIP, false},
                          Case{game::UNIT_FRIENDLY_BULLET, game::UNIT_ENEMY_BULLET, false},
                          Case{game::UNIT_MOTHER_SHIP, game::UNIT_PLANET, true}}) {
        restart();
        GameObject* a = add(c.first, Point(1000.0f, 1000.0f), 200.0f, Point(1.0f, 0.0f));
        GameObject* b = add(c.second, Point(1100.0f, 1050.0f), 200.0f, Point(1.0f, 0.0f));
        pass();
        EXPECT_EQ(a->hitQueue.size(), c.contact ? 1u : 0u) << c.first << " " << c.second;
        EXPECT_EQ(b->hitQueue.size(), c.contact ? 1u : 0u) << c.first << " " << c.second;
    }
}

TEST_F(CollisionQuadGridTest, BodiesSharingFourCellsMeetOnceWithOnePoint) {
    // Both boxes cover the four cells around the origin.
    GameObject* a = add(game::UNIT_FRIGATE_SHIP, Point(0.0f, 0.0f), 2000.0f);
    // With cells of 2560, a reaches from -1000 to 1000 on both axes and b from -700 to 1300 by
    // -1200 to 800; each box crosses both axes and so lies in four cells.
    GameObject* b = add(game::UNIT_ENEMY_RECON_SHIP, Point(300.0f, -200.0f), 2000.0f);
    GameObject* far = add(game::UNIT_ENEMY_QUEEN, Point(30000.0f, 0.0f), 2000.0f);
    pass();
    EXPECT_EQ(a->motionBody->passCells, 4);
    EXPECT_EQ(b->motionBody->passCells, 4);
    ASSERT_EQ(a->hitQueue.size(), 1u);
    ASSERT_EQ(b->hitQueue.size(), 1u);
    EXPECT_EQ(a->hitQueue.front(), b);
    EXPECT_EQ(b->hitQueue.front(), a);
    EXPECT_EQ(a->lastHitPoint, b->lastHitPoint);
    EXPECT_TRUE(far->hitQueue.empty());
    EXPECT_EQ(grid_->lastPass().contacts, 1);
    EXPECT_EQ(grid_->lastPass().pairsTested, 1) << "once, though they share four quads";

    // A killed (skipped) body takes no part; a freed one is gone from the map.
    b->motionBody->isSkipped = true;
    pass();
    EXPECT_TRUE(a->hitQueue.empty());
    // The id is read while the body exists. The flag below only asks for the release, which
    // happens in freeRequestedBodies(), and the body must not be touched after that.
    const int64_t id = b->motionBody->bodyId;
    EXPECT_EQ(grid_->findBody(id), b->motionBody);
    b->motionBody->freeRequested = true;
    grid_->freeRequestedBodies();
    EXPECT_EQ(grid_->findBody(id), nullptr);
}

TEST_F(CollisionQuadGridTest, BulletHitsWhereItsLastFlightCrossesTheOutline) {
    // The hull spans -100..100 on both axes; bullets fly along +x.
    GameObject* hull = add(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 0.0f), 200.0f);
    // Now at x = 0 the bullet is inside the hull, so the hit is placed where its path crossed the
    // left edge, at (-100, 50). The other bullet stays at y = 150, clear of the edge at 100.
    GameObject* across = add(game::UNIT_FRIENDLY_BULLET, Point(0.0f, 50.0f), 4.0f, Point(2000.0f, 0.0f));
    GameObject* alongside = add(game::UNIT_FRIENDLY_BULLET, Point(50.0f, 150.0f), 4.0f, Point(2000.0f, 0.0f));
    pass();
    ASSERT_EQ(across->hitQueue.size(), 1u);
    EXPECT_EQ(across->hitQueue.front(), hull);
    EXPECT_NEAR(across->lastHitPoint.x, -100.0f, 1e-3f);
    EXPECT_NEAR(across->lastHitPoint.y, 50.0f, 1e-3f);
    EXPECT_TRUE(alongside->hitQueue.empty()) << "flying beside the edge is no hit";
    EXPECT_EQ(hull->hitQueue.size(), 1u);

    // Collision switches of either side are honoured.
    across->ignoreCollisionWith[game::UNIT_ENEMY_RECON_SHIP] = 1;
    // The switch was set on the bullet alone; the hull's own is untouched, so one side is enough
    // to drop the pair.
    pass();
    EXPECT_TRUE(across->hitQueue.empty());
}

TEST_F(CollisionQuadGridTest, ShieldsTakeBulletsWhileChargedAndBodiesWhileStrong) {
    GameObject* ship = add(game::UNIT_MOTHER_SHIP, Point(0.0f, 0.0f), 200.0f);
    RingShield* bubble = shield(*ship, 300.0f);
    // Its last 200 units cross the ring (at x = -300) and the hull.
    GameObject* bullet = add(game::UNIT_ENEMY_BULLET, Point(-150.0f, 0.0f), 4.0f, Point(1.0f, 0.0f));
    bullet->motionBody->position = Point(-150.0f, 0.0f);
    bullet->motionBody->velocity = Point(1.0f, 0.0f);
    pass();
    ASSERT_EQ(bullet->hitQueue.size(), 1u);
    // The ring at 300 lies outside the hull, whose edges are at 100, and a hit on it is booked to
    // the bubble, not to the ship that carries it.
    EXPECT_EQ(bullet->hitQueue.front(), bubble);
    EXPECT_EQ(bubble->hitQueue.size(), 1u);
    EXPECT_TRUE(ship->hitQueue.empty());
    EXPECT_NEAR(bullet->lastHitPoint.x, -300.0f, 1.0f);

    // An empty bubble lets bullets through to the hull.
    bubble->charge = 0.0f;
    bubble->hitQueue.clear();
    bullet->motionBody->position = Point(-50.0f, 0.0f);
    pass();
    ASSERT_EQ(bullet->hitQueue.size(), 1u);
    EXPECT_EQ(bullet->hitQueue.front(), ship);

    // A ship touching the ring meets the bubble while it has strength.
    bullet->motionBody->isSkipped = true;
    bubble->hitQueue.clear();
    // This square covers y from 270 to 370: it crosses the ring at 300 but is far from the hull's
    // edge at 100, so the bubble is the only thing it can meet. The charge is still 0 here;
    // against bodies the strength decides.
    GameObject* rammer = add(game::UNIT_ENEMY_RECON_SHIP, Point(0.0f, 320.0f), 100.0f);
    pass();
    ASSERT_EQ(rammer->hitQueue.size(), 1u);
    EXPECT_EQ(rammer->hitQueue.front(), bubble);
    bubble->strength = 0.0f;
    bubble->hitQueue.clear();
    pass();
    EXPECT_TRUE(rammer->hitQueue.empty());
}

TEST_F(CollisionQuadGridTest, PlanetsJoinTheCellsAroundThemAfterFiveSeconds) {
    GameObject* planet = add(game::UNIT_PLANET, Point(10000.0f, 10000.0f), 100.0f);
    planet->radius = 3000.0f;
    // At 4 seconds the planet counts by its 100-unit outline, 9950 to 10050, inside the cell from
    // 7680 to 10240.
    pass(4.0f);
    EXPECT_EQ(planet->motionBody->passCells, 1);
    // Past five seconds the radius counts: 7000 to 13000 on each axis, which touches four columns
    // of cells.
    pass(5.5f);
    EXPECT_GT(planet->motionBody->passCells, 4);
    // A ship in one of those cells is tested against the planet.
    add(game::UNIT_FRIGATE_SHIP, Point(12500.0f, 10000.0f), 100.0f);
    // The ship stands in the cell next to the planet's own, x from 10240 to 12800. The pair is
    // tested although the two 100-unit outlines lie 2400 apart.
    pass(6.0f);
    EXPECT_EQ(grid_->lastPass().pairsTested, 1);
}

TEST_F(CollisionQuadGridTest, AFullCellRefusesFurtherBodiesWithALogLine) {
    // Stacked on one spot, the bodies all go to one cell, and being of one type they give no
    // contacts, so only the cell's capacity matters. The six over the limit are the refused ones.
    for (int i = 0; i < CollisionQuadGrid::maxBodiesPerQuad + 6; ++i) {
        add(game::UNIT_ENEMY_RECON_SHIP, Point(100.0f, 100.0f), 10.0f);
    }
    const testing_support::LogCapture log;
    pass();
    EXPECT_EQ(grid_->lastPass().refused, 6);
    const game::CollisionQuad* quad = grid_->getActiveQuads().front();
    EXPECT_EQ(quad->bodyCount(), CollisionQuadGrid::maxBodiesPerQuad);
    const std::vector<Point> corners = quad->corners();
    EXPECT_EQ(corners.front(), Point(0.0f, 0.0f));
    EXPECT_EQ(corners[2], Point(2560.0f, 2560.0f));
    EXPECT_TRUE(log.contains("COLLISION QUAD FULL"));
}

TEST_F(CollisionQuadGridTest, BodiesWiderThanTheWorldAreLeftOutLoggedOnceAndCounted) {
    // A design outline scaled by 1e7 would cover some 1e12 cells, and a
    // planet of that radius as many around it.
    GameObject* huge = add(game::UNIT_MOTHER_SHIP, Point(0.0f, 0.0f), 2.0e9f);
    GameObject* planet = add(game::UNIT_PLANET, Point(-6000.0f, 1000.0f), 100.0f);
    planet->radius = 1.0e9f;
    GameObject* a = add(game::UNIT_FRIGATE_SHIP, Point(1000.0f, 1000.0f), 200.0f);
    GameObject* b = add(game::UNIT_ENEMY_RECON_SHIP, Point(1100.0f, 1050.0f), 200.0f);
    const testing_support::LogCapture log;
    // Both passes lie after the five seconds, so the planet's radius comes into play each time.
    // Two passes also tell the counter from the log: tooLarge is 1 for the latest pass alone,
    // while the line is written once for both.
    pass(6.0f);
    pass(7.0f);
    EXPECT_EQ(grid_->lastPass().tooLarge, 1);
    EXPECT_EQ(log.count("IS LARGER THAN THE WORLD"), 1) << "once a battle, not once a pass";
    EXPECT_EQ(huge->motionBody->passCells, 0);
    EXPECT_TRUE(huge->hitQueue.empty());
    EXPECT_EQ(planet->motionBody->passCells, 1) << "a planet larger than the world keeps to its own box";
    // Everything else goes on as before.
    EXPECT_EQ(a->hitQueue.size(), 1u);
    EXPECT_EQ(b->hitQueue.size(), 1u);
}

TEST_F(CollisionQuadGridTest, BeamsHitTheNearestOutlineOrNothing) {
    GameObject* nearOne = add(game::UNIT_ENEMY_RECON_SHIP, Point(2000.0f, 0.0f), 200.0f);
    GameObject* farOne = add(game::UNIT_ENEMY_QUEEN, Point(5000.0f, 0.0f), 200.0f);
    GameObject* ship = add(game::UNIT_FRIGATE_SHIP, Point(0.0f, 3000.0f), 200.0f);
    RingShield* bubble = shield(*ship, 400.0f);
    pass();
    Point hit;
    // An empty type list lets any outline count; the nearer ship's left edge is at 2000 - 100 =
    // 1900.
    EXPECT_EQ(grid_->queryBeam(Point(0.0f, 0.0f), Point(8000.0f, 0.0f), {}, hit), nearOne);
    EXPECT_NEAR(hit.x, 1900.0f, 1e-2f);
    EXPECT_EQ(grid_->queryBeam(Point(0.0f, 0.0f), Point(8000.0f, 0.0f),
                              {game::UNIT_ENEMY_QUEEN, game::UNIT_PLANET}, hit),
              farOne)
        << "with two or more types only those count";
    EXPECT_EQ(grid_->queryBeam(Point(0.0f, 500.0f), Point(8000.0f, 500.0f), {}, hit), nullptr);
    EXPECT_EQ(hit, Point(8000.0f, 500.0f)) << "a miss ends at the beam's end";
    EXPECT_EQ(grid_->queryBeam(Point(0.0f, 0.0f), Point(90000.0f, 0.0f), {}, hit), nullptr)
        << "longer than the map";
    EXPECT_EQ(grid_->queryBeam(Point(0.0f, 0.0f), Point(0.0f, 8000.0f), {}, hit), bubble);
    // 3000 - 400 = 2600: the ring comes before the hull's edge at 2900.
    EXPECT_NEAR(hit.y, 2600.0f, 1.0f);
}

// The compact copies steering reads: filled at the hand-off, following each
// body through the sub-steps, closed after them, and found only under the
// slot that still holds the object (slots renumber when bodies are freed).
TEST_F(CollisionQuadGridTest, PassCopiesFollowTheirBodiesAndAnswerOnlyForTheirSlot) {
    GameObject* first = add(game::UNIT_ENEMY_RECON_SHIP, {1000.0f, 1000.0f}, 40.0f);
    GameObject* mover = add(game::UNIT_ENEMY_RECON_SHIP, {2000.0f, 1000.0f}, 40.0f, {300.0f, 0.0f});
    GameObject* last = add(game::UNIT_ENEMY_RECON_SHIP, {3000.0f, 1000.0f}, 40.0f);
    mover->radius = 25.0f;
    MotionBody& moving = *mover->motionBody;
    moving.movementMode = MotionBody::modeMissile;
    moving.rampTo = 1000.0f;
    moving.rampDuration = 0.0f;

    grid_->captureSpriteViews();
    const game::PassBody* copy = grid_->passBody(moving.slot, mover);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position, moving.position);
    EXPECT_EQ(copy->radius, 25.0f);
    EXPECT_FALSE(copy->gone);
    // A slot number alone is not enough: the object must be the one that slot holds, or the answer
    // is null.
    EXPECT_EQ(grid_->passBody(moving.slot, first), nullptr);
    EXPECT_EQ(grid_->passBody(-1, mover), nullptr);

    grid_->physicsSubStep(0.03f, game::battleStateRunning);
    EXPECT_GT(moving.position.x, 2000.0f);
    EXPECT_EQ(copy->position, moving.position);
    EXPECT_EQ(copy->velocity, moving.velocity);
    grid_->closePassBodies();
    EXPECT_EQ(grid_->passBody(moving.slot, mover), nullptr);

    // A death shows at the next hand-off; a freed body moves the later
    // slots down, and the old slot no longer answers for the object.
    mover->isDead = true;
    // Kept for the lookup further down: removing the first body moves this one from slot 2 to slot
    // 1.
    const int32_t lastSlot = last->motionBody->slot;
    // Body and object are parted in both directions before the release, so neither keeps a pointer
    // to the other.
    first->motionBody->freeRequested = true;
    first->motionBody->owner = nullptr;
    first->motionBody = nullptr;
    grid_->freeRequestedBodies();
    for (std::size_t i = 0; i < grid_->getBodies().size(); ++i) {
        EXPECT_EQ(grid_->getBodies()[i]->slot, static_cast<int32_t>(i));
    }
    grid_->captureSpriteViews();
    EXPECT_EQ(grid_->passBody(lastSlot, last), nullptr);
    ASSERT_NE(grid_->passBody(last->motionBody->slot, last), nullptr);
    EXPECT_EQ(grid_->passBody(last->motionBody->slot, last)->position, Point(3000.0f, 1000.0f));
    EXPECT_TRUE(grid_->passBody(moving.slot, mover)->gone);

    // Without the scan shortcuts steering always reads the objects.
    game::battleScanShortcuts = false;
    grid_->captureSpriteViews();
    // The switch counts at the moment of capture, so the lookup below still answers null after it
    // is back on. It is a global, and leaving it off would carry over into later tests.
    game::battleScanShortcuts = true;
    EXPECT_EQ(grid_->passBody(moving.slot, mover), nullptr);
}

TEST(PairKeySetTest, PairKeysAreSymmetricAndUniqueAndTheSetCountsEachOnce) {
    game::PairKeySet set;
    std::vector<int64_t> keys;
    for (int64_t a = 1; a <= 60; ++a) {
        // 60 ids give 60 * 59 / 2 = 1770 pairs. insert() reports whether the key is new, so a key
        // shared by two pairs would fail here.
        for (int64_t b = a + 1; b <= 60; ++b) {
            const int64_t key = game::PairKeySet::pairKey(a, b);
            EXPECT_EQ(key, game::PairKeySet::pairKey(b, a));
            EXPECT_TRUE(set.insert(key)) << a << " " << b;
            keys.push_back(key);
        }
    }
    EXPECT_EQ(set.size(), keys.size());
    for (int64_t key : keys) {
        EXPECT_FALSE(set.insert(key));
    }
    set.clear();
    EXPECT_TRUE(set.insert(keys.front()));
    EXPECT_EQ(set.size(), 1u);
    const testing_support::LogCapture log;
    // An id this large yields -1 and a log line in place of a key, so -1 must not be taken for a
    // pair.
    EXPECT_EQ(game::PairKeySet::pairKey(INT64_MAX / 2, 4), -1);
    EXPECT_TRUE(log.contains("KEY ERROR!"));
}

TEST(CollisionQuadKeyTest, KeysJoinTheDigitsOfBothCoordinates) {
    // The second coordinate's digits go in front of the first's: (5120, 7680) gives 76805120. A
    // first coordinate of 0 shifts nothing, so (0, 2560) and (2560, 0) both give 2560, and a key
    // alone does not tell which cell it stands for.
    EXPECT_EQ(CollisionQuadGrid::quadKey(0, 0), 0);
    EXPECT_EQ(CollisionQuadGrid::quadKey(0, 2560), 2560);
    EXPECT_EQ(CollisionQuadGrid::quadKey(2560, 0), 2560) << "two cells, one key";
    EXPECT_EQ(CollisionQuadGrid::quadKey(5120, 7680), 5120 + 7680 * 10000);
}
