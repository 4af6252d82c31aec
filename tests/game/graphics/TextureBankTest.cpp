/*
 * Exercises the texture bank's unit records: how they are built from JSON shapes or outlines,
 * found through a map by unit type or texture id, and destroyed singly or all at once. The tests
 * compare that map with the bank's own record count, because the two can differ: a key may hold
 * null, and a record may have no key. The last test covers sprite sheet entries instead, where
 * dropping a duplicate frame name must also give back its sprite reference.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/UnitData.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using engine::Point;
using namespace game;

namespace {

// The bank starts each test empty and is left empty.
class TextureBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON shapes are keyed by type name while the tests ask by numeric type, so the names
        // are filled in before a record is built.
        GameState::instance().fillUnitTypeNames();
        TextureBank::instance().clearUnitData();
    }
    void TearDown() override { TextureBank::instance().clearUnitData(); }

    static Json::Value shapes(const std::string& text) {
        Json::Value root;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a parse failure is
        // recorded and the test still runs on.
        EXPECT_TRUE(parseJson(text, root));
        return root;
    }
};

}  // namespace

TEST_F(TextureBankTest, ShapesNeedThreePointsAndTheMissileKeepsItsQuad) {
    TextureBank& bank = TextureBank::instance();
    const Json::Value root = shapes(R"({
        "UNIT_FRIENDLY_BULLET": {"points": [0, 0, 10, 0, 10, 10], "symmetric": false, "color": [255, 145, 0],
                                 "line_width": 2, "gradient_width": 3, "glow": true, "glow_type": 1},
        "UNIT_ENEMY_BULLET": {"points": [0, 0, 10, 0]},
        "UNIT_MISSILE_FRIENDLY": {"points": [1, 2, 3], "symmetric": true}
    })");

    UnitData* bullet = bank.createUnitDataFromShape(UNIT_FRIENDLY_BULLET, root);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->outline.size(), 3u);
    EXPECT_EQ(bullet->unitType, UNIT_FRIENDLY_BULLET);
    EXPECT_EQ(bullet->color, (engine::RgbColor{255, 145, 0}));
    EXPECT_EQ(bullet->lineWidth, 2);
    EXPECT_EQ(bullet->gradientWidth, 3);
    EXPECT_TRUE(bullet->glow);
    EXPECT_EQ(bullet->glowType, 1);
    EXPECT_EQ(bullet->triangles.size(), 1u);
    // The extent is the greatest x and y reached from zero, not the span: the missile's quad below
    // runs from y -50 to 30 and gives 30, not 80.
    EXPECT_EQ(bullet->extent, engine::Size(10.0f, 10.0f));
    EXPECT_EQ(bank.unitData(UNIT_FRIENDLY_BULLET), bullet);

    EXPECT_EQ(bank.createUnitDataFromShape(UNIT_ENEMY_BULLET, root), nullptr);
    // A refused shape still leaves its key in the map, holding null, so finding a key does not
    // prove there is a record.
    ASSERT_EQ(bank.unitDataMap().count(UNIT_ENEMY_BULLET), 1u);
    EXPECT_EQ(bank.unitData(UNIT_ENEMY_BULLET), nullptr);

    UnitData* missile = bank.createUnitDataFromShape(UNIT_MISSILE_FRIENDLY, root);
    ASSERT_NE(missile, nullptr);
    // The three numbers and the symmetric flag given for the missile leave no trace: its outline
    // is a fixed quad, unmirrored.
    EXPECT_EQ(missile->outline, (std::vector<Point>{Point(-50, -50), Point(-50, 30), Point(-30, 30), Point(-30, -50)}));
    EXPECT_EQ(missile->extent, engine::Size(0.0f, 30.0f));  // all x negative: 0 wide
    // Three keys are in the map by now, but the refused bullet made no record.
    EXPECT_EQ(bank.recordCount(), 2u);
}

TEST_F(TextureBankTest, SymmetricShapesAreMirroredAndOddPointListsEndOnTheAxis) {
    const Json::Value root = shapes(R"({
        "UNIT_ENEMY_BULLET": {"points": [0, 10, 4, 20, 8], "symmetric": true}
    })");
    // Each mirrored x is 2 * 8 - x, so 4 becomes 12 and 0 becomes 16, taken in reverse order to
    // carry the outline on round.
    UnitData* bullet = TextureBank::instance().createUnitDataFromShape(UNIT_ENEMY_BULLET, root);
    ASSERT_NE(bullet, nullptr);
    // (0,10) (4,20) (8,0): the odd last number pairs with y = 0; then the
    // mirror about x = 8 without the point where the halves meet.
    EXPECT_EQ(bullet->outline,
              (std::vector<Point>{Point(0, 10), Point(4, 20), Point(8, 0), Point(12, 20), Point(16, 10)}));
}

TEST_F(TextureBankTest, ClearingDestroysEveryRecordAndIdsKeepCounting) {
    TextureBank& bank = TextureBank::instance();
    {
        testing_support::LogCapture log;
        bank.clearUnitData();
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(log.contains("CLEARING OLD UNIT DATA TEXTURES"));
        EXPECT_TRUE(log.contains("UNIT_DATA COUNT: 0"));
    }
    const std::vector<Point> triangle = {Point(0, 0), Point(10, 0), Point(0, 10)};
    UnitData* first = UnitData::createFromOutline(triangle);
    UnitData* second = UnitData::createFromOutline(triangle);
    // Copied now, because clearing the bank destroys the record it is read from.
    const int32_t lastId = second->id;
    EXPECT_EQ(lastId, first->id + 1);
    // Two strains with one texture id: the map keeps the later record.
    bank.unitDataMap()[9100] = first;
    // Overwriting the entry does not free the first record: the bank holds both from their
    // creation, hence the count of 2 below.
    bank.unitDataMap()[9100] = second;
    EXPECT_EQ(bank.unitData(9100), second);
    {
        testing_support::LogCapture log;
        bank.clearUnitData();
        EXPECT_TRUE(log.contains("UNIT_DATA COUNT: 2"));
        EXPECT_TRUE(log.contains("UNIT_DATA_DESTRCUTOR: " + std::to_string(lastId)));
    }
    EXPECT_EQ(bank.recordCount(), 0u);
    EXPECT_TRUE(bank.unitDataMap().empty());
    EXPECT_EQ(UnitData::createFromOutline(triangle)->id, lastId + 1);
}

TEST_F(TextureBankTest, DestroyingARecordEmptiesItsMapEntries) {
    TextureBank& bank = TextureBank::instance();
    UnitData* record = UnitData::createFromOutline({Point(0, 0), Point(10, 0), Point(0, 10)});
    bank.unitDataMap()[5023] = record;
    bank.destroyRecord(record);
    EXPECT_EQ(bank.recordCount(), 0u);
    EXPECT_EQ(bank.unitData(5023), nullptr);
    // The pointer dangles by now, so the bank may compare it with the records it holds but must
    // not read through it.
    bank.destroyRecord(record);  // no longer held: nothing happens
}

TEST_F(TextureBankTest, DuplicateFramesKeepTheFirstAndGiveBackTheRest) {
    auto* a = new engine::Sprite();
    auto* b = new engine::Sprite();
    auto* c = new engine::Sprite();
    std::vector<BatchEntry> list = {{"part.png", a, 1}, {"queen.png", b, -1}, {"part.png", c, 1}, {"queen.png", b, -1}};
    b->retain();  // the second "queen.png" entry holds its own reference
    int32_t balance = 2;
    // Dropping the second "part.png" gives back the only reference to c, which is why c is not
    // released at the end.
    const std::vector<BatchEntry> kept = removeDuplicateEntries(list, balance);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].sprite, a);
    EXPECT_EQ(kept[1].sprite, b);
    // The dropped "queen.png" carried -1 and leaves the balance alone, so 2 falls to 1 and not to
    // 0.
    EXPECT_EQ(balance, 1);  // one counted duplicate dropped
    EXPECT_EQ(b->referenceCount(), 1);
    a->release();
    b->release();
    engine::AutoreleasePoolStack::purge();
}
