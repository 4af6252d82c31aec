/*
 * Checks how a player profile builds, loads, repairs and prices the ships in its fleet slots. The
 * fixture replaces the profile services with lambdas that hand out FakeDesign objects cast to
 * ShipDesign pointers, and it records loads, repairs and completed builds in vectors that a test
 * can compare. A design goes from a slot's file name through loadShips into the profile's
 * containers and comes back through the destroy hook. The hooks have to outlast the profile, since
 * freeing the profile returns its designs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;

namespace {

// Stands in for the designer's loaded designs: what was asked for, what is
// still alive, what was repaired.
struct FakeDesign {
    std::string file;
    int32_t objectId = 0;
};

class FleetSlotTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ProfileServices& services = profileServices();
        // A FakeDesign can pass for a ShipDesign because the hooks below cast it back before they
        // read it. Code that used the pointer as a real ShipDesign would read the wrong memory.
        services.loadShipDesign = [this](const std::string& file, int32_t id) {
            auto* design = new FakeDesign{file, id};
            alive.push_back(design);
            loads.push_back(file);
            return reinterpret_cast<ShipDesign*>(design);
        };
        services.destroyShipDesign = [this](ShipDesign* design) {
            auto* fake = reinterpret_cast<FakeDesign*>(design);
            std::erase(alive, fake);
            delete fake;
        };
        services.shipDesignIdString = [](const ShipDesign* design) {
            return "ID-" + reinterpret_cast<const FakeDesign*>(design)->file;
        };
        services.shipDesignPrice = [](const ShipDesign* design) {
            // A price of 100 per character can be worked out by hand: "mother_one" has 10
            // characters and costs 1000, "destroyer_b" has 11 and costs 1100.
            return static_cast<int32_t>(reinterpret_cast<const FakeDesign*>(design)->file.size() * 100);
        };
        services.repairShipDesign = [this](ShipDesign* design) {
            repaired.push_back(reinterpret_cast<FakeDesign*>(design)->objectId);
        };
        services.shipBuildComplete = [this](int32_t slot) { completed.push_back(slot); };
        profile = std::make_unique<PlayerProfile>("Ada", scheme());
    }
    void TearDown() override {
        // The profile goes first because its destruction gives the designs back through
        // destroyShipDesign. Checked any earlier, alive would still hold the loaded ones.
        profile.reset();
        EXPECT_TRUE(alive.empty()) << "every loaded design is freed";
        ProfileTest::TearDown();
    }

    // Searches with find, so a missing key gives null and adds no entry to the map.
    const FakeDesign* loaded(int32_t key) const {
        auto found = profile->fleetShips.find(key);
        return found == profile->fleetShips.end() ? nullptr : reinterpret_cast<const FakeDesign*>(found->second);
    }

    std::unique_ptr<PlayerProfile> profile;
    std::vector<FakeDesign*> alive;
    std::vector<std::string> loads;
    std::vector<int32_t> repaired;
    std::vector<int32_t> completed;
};

TEST_F(FleetSlotTest, ConstructionCountsDownOnceATurnAndTellsThePanel) {
    profile->turnCount = 10;
    profile->startSlotConstruction(2, 3, 450.0f);
    FleetSlot& slot = profile->fleetSlots.at(2);
    EXPECT_TRUE(profile->isSlotUnderConstruction(2));
    EXPECT_EQ(slot.healthRatio, 0.0f);
    EXPECT_EQ(slot.buildStartTurn, 10);
    EXPECT_EQ(slot.buildCost, 450.0f);

    LogCapture capture;
    // The duration starts at 3: two calls bring it to 1 with nothing reported, and the third
    // reaches 0 and finishes the ship.
    slot.advanceBuild();
    slot.advanceBuild();
    EXPECT_EQ(slot.buildDuration, 1);
    EXPECT_TRUE(completed.empty());
    slot.advanceBuild();
    EXPECT_TRUE(capture.contains("UPDATING BUILD_SLOT: 2 TURNS_LEFT: 0"));
    EXPECT_TRUE(capture.contains("SHIP BUILD COMPLET FOR SLOT: 2"));
    EXPECT_EQ(completed, (std::vector<int32_t>{2}));
    EXPECT_EQ(slot.healthRatio, 1.0f);
    // In the build fields -1 means that nothing is being built, so the finished slot must drop its
    // old turn 10 and cost 450.
    EXPECT_EQ(slot.buildStartTurn, -1);
    EXPECT_EQ(slot.buildDuration, -1);
    EXPECT_EQ(slot.buildCost, -1.0f);
    EXPECT_FALSE(profile->isSlotUnderConstruction(2));

    // A slot with nothing being built does not move.
    slot.advanceBuild();
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(slot.buildDuration, -1);
}

TEST_F(FleetSlotTest, NegativeSlotsMeanTheMothership) {
    profile->turnCount = 4;
    EXPECT_FALSE(profile->isSlotUnderConstruction(-3));
    profile->startSlotConstruction(-1, 2, 900.0f);
    EXPECT_TRUE(profile->isSlotUnderConstruction(-3));
    EXPECT_TRUE(profile->isSlotUnderConstruction(motherShipSlot));
    EXPECT_EQ(profile->fleetSlots.at(motherShipSlot).buildStartTurn, 4);
    // Slots -1 and -3 are mapped to motherShipSlot before the lookup. Used as keys themselves they
    // would add entries, and the map would grow beyond seven.
    EXPECT_EQ(profile->fleetSlots.size(), 7u);
}

TEST_F(FleetSlotTest, RepairsMakeShipsWholeAndRepairTheLoadedDesign) {
    profile->currentShipName = "mother_one";
    profile->fleetSlots.at(1).shipFileName = "destroyer_b";
    profile->loadShips();
    profile->fleetSlots.at(1).healthRatio = 0.25f;
    profile->startSlotConstruction(1, 2, 10.0f);
    profile->resetFleetSlot(1);
    const FleetSlot& slot = profile->fleetSlots.at(1);
    EXPECT_EQ(slot.healthRatio, 1.0f);
    EXPECT_FALSE(slot.isUnderConstruction());
    EXPECT_EQ(slot.buildCost, -1.0f);
    profile->resetFleetSlot(motherShipSlot);
    profile->resetFleetSlot(4);  // nothing loaded there
    // The list follows the order of the two resets that found a design. Slot 4 has none, so it
    // adds nothing, and slot 1 is known to the design by its object id, not by its slot number.
    EXPECT_EQ(repaired, (std::vector<int32_t>{1 + destroyerObjectIdBase, motherShipObjectId}));

    // Mothership damage is held both in hullSegments and in the slot's ratio, and
    // resetMotherShipSlot has to reset the two together.
    profile->hullSegments = {0.5f, 0.0f};
    profile->fleetSlots.at(motherShipSlot).healthRatio = 0.3f;
    profile->resetMotherShipSlot();
    EXPECT_TRUE(profile->hullSegments.empty());
    EXPECT_EQ(profile->fleetSlots.at(motherShipSlot).healthRatio, 1.0f);
}

TEST_F(FleetSlotTest, FrigateStatesRecordTheBattlesDestroyers) {
    // With no destroyers reported, each of the six slots still gets an entry, and -1 means that
    // the slot took no ship into the battle.
    profile->storeFrigateStates({});
    EXPECT_EQ(profile->frigateStates, (std::map<int32_t, float>{{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}}));

    // Each entry is slot, health and maximum health: 30 of 120 gives 0.25 and 80 of 80 gives 1.
    // For slot 5 the division by zero is avoided and 0 is stored.
    profile->storeFrigateStates({{1, 30.0f, 120.0f}, {4, 80.0f, 80.0f}, {5, 10.0f, 0.0f}});
    EXPECT_EQ(profile->frigateStates.at(0), -1.0f);
    EXPECT_EQ(profile->frigateStates.at(1), 0.25f);
    EXPECT_EQ(profile->frigateStates.at(4), 1.0f);
    EXPECT_EQ(profile->frigateStates.at(5), 0.0f) << "no maximum health counts as destroyed";
}

TEST_F(FleetSlotTest, LoadShipsReplacesTheFleetsDesigns) {
    profile->currentShipName = "-";
    profile->fleetSlots.at(0).shipFileName = "destroyer_a";
    profile->fleetSlots.at(1).shipFileName = "dd_1";         // shorter than 5: skipped
    profile->fleetSlots.at(3).shipFileName = "destroyer_c";  // closed: skipped
    LogCapture capture;
    profile->loadShips();
    EXPECT_TRUE(capture.contains("PLAYER HAS NO MOTHERSHIP!!"));
    EXPECT_EQ(loads, (std::vector<std::string>{"destroyer_a"}));
    // Destroyers are keyed by object id, which is 5003 plus the slot number, so slot 0 is 5003 and
    // slot 3 is 5006. The mothership is keyed by motherShipSlot instead, although its design
    // carries motherShipObjectId.
    ASSERT_NE(loaded(5003), nullptr);
    EXPECT_EQ(loaded(5003)->objectId, 5003);
    EXPECT_EQ(profile->fleetSlots.at(0).shipObjectId, 5003);
    EXPECT_EQ(profile->fleetShipList.size(), 1u);

    profile->currentShipName = "mother_one";
    profile->fleetSlots.at(3).open = true;
    profile->loadShips();
    EXPECT_TRUE(capture.contains("SHIP DATA ERASED: 5003"));
    // Three are alive: the mothership and the destroyers of slots 0 and 3. Had the first
    // destroyer_a not been freed before the reload, there would be four.
    EXPECT_EQ(alive.size(), 3u) << "the first set was freed";
    ASSERT_NE(loaded(motherShipSlot), nullptr);
    EXPECT_EQ(loaded(motherShipSlot)->objectId, motherShipObjectId);
    EXPECT_TRUE(capture.contains("LOADED MOTHERSHIP WITH NAME: mother_one   ID_STRING: ID-mother_one"));
    ASSERT_EQ(profile->fleetShipList.size(), 3u);
    EXPECT_EQ(reinterpret_cast<FakeDesign*>(profile->fleetShipList.front())->file, "mother_one");
    EXPECT_EQ(loaded(5006)->file, "destroyer_c");
}

TEST_F(FleetSlotTest, SlotShipPriceReadsTheDesignFile) {
    profile->currentShipName = "mother_one";
    profile->fleetSlots.at(2).shipFileName = "destroyer_b";
    struct Case {
        int kind;
        int32_t slot;
        float price;
    };
    // Kind 0 prices the mothership and kind 5 the destroyer in the given slot. The -1 cases are a
    // slot without a design, a kind that has no price, and a slot number that does not exist.
    for (const Case& c :
         {Case{0, 0, 1000.0f}, Case{5, 2, 1100.0f}, Case{5, 0, -1.0f}, Case{3, 0, -1.0f}, Case{5, 77, -1.0f}}) {
        SCOPED_TRACE(c.kind * 100 + c.slot);
        EXPECT_EQ(profile->slotShipPrice(c.kind, c.slot), c.price);
    }
    EXPECT_TRUE(alive.empty()) << "the priced design is freed at once";
    profile->currentShipName = "abcd";
    EXPECT_EQ(profile->slotShipPrice(0, 0), -1.0f) << "names of 4 characters or fewer are no design";
}

TEST_F(FleetSlotTest, DesignedShipsAreListedOnce) {
    // Repeats are dropped and the order of first appearance is kept, so 4, 9, 4, 2, 9 becomes 4,
    // 9, 2 and not a sorted list.
    for (int32_t id : {4, 9, 4, 2, 9}) {
        profile->addDesignedShip(id);
        profile->addDesignedMotherShip(id + 100);
    }
    EXPECT_EQ(profile->shipsDesigned, (std::vector<int32_t>{4, 9, 2}));
    EXPECT_EQ(profile->motherShipsDesigned, (std::vector<int32_t>{104, 109, 102}));
}

TEST(ShipFileNameTest, OnlyPlainBaseNamesPass) {
    for (const char* name : {"-", "destroyer_a", "Mother Ship 2", "x.y"}) {
        EXPECT_TRUE(isSafeShipFileName(name)) << name;
    }
    // Separators, a drive colon, control characters and two dots in a row are refused, since the
    // name becomes part of a file path. A single dot inside a name, as in "x.y", is allowed.
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "a\nb", "x..y"}) {
        EXPECT_FALSE(isSafeShipFileName(name)) << name;
    }
}

}  // namespace
