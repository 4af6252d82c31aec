// The shipyard of the campaign fleet on a profile whose designs are stand-ins
// priced by file name: build durations, the repair price and the current
// value, the ordered refusals of build and repair, payment to the exact
// metal, scuttling, the per-turn progress with its completion, waves mode and
// the "BUILDER" count.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/galaxy/FleetBuilding.h"
#include "game/galaxy/GalaxyServices.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/WindowClose.h"
#include "support/LogCapture.h"

using game::FleetCommandResult;
using game::FleetDesignOffer;
using game::FleetYard;
using testing_support::LogCapture;

namespace {

// The services set in SetUp hand this out behind a game::ShipDesign pointer and cast it back
// before use. Code that read such a pointer as a real ShipDesign would read memory that does not
// belong to one.
struct FakeDesign {
    std::string file;
    int32_t objectId = 0;
};

// One call of galaxyViewMessage, kept so that tests can check the text, the display time and the
// sound together.
struct Shown {
    std::string text;
    float seconds;
    int sound;
};

// Each test writes ships into the profile and offers into the design table, then drives the yard,
// whose services and host callbacks are answered from the maps and counters below. The yard learns
// of a changed profile through showSlot, so a test fills the slot first and shows it afterwards.
class FleetBuildingTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        game::registerGalaxyModelServices();
        game::ProfileServices& services = game::profileServices();
        // Loading passes ownership to the caller, who has to give the design back through
        // destroyShipDesign. The counter pairs the two calls, and TearDown expects it to be back
        // at zero.
        services.loadShipDesign = [this](const std::string& file, int32_t id) {
            alive += 1;
            return reinterpret_cast<game::ShipDesign*>(new FakeDesign{file, id});
        };
        // The cast back to FakeDesign is needed for the delete, because that is the type that was
        // allocated.
        services.destroyShipDesign = [this](game::ShipDesign* design) {
            alive -= 1;
            delete reinterpret_cast<FakeDesign*>(design);
        };
        // The price depends on the file name alone, and a file without an entry costs 0. A slot's
        // price therefore has to be in filePrices before the yard loads that slot.
        services.shipDesignPrice = [this](const game::ShipDesign* design) {
            auto found = filePrices.find(reinterpret_cast<const FakeDesign*>(design)->file);
            return found == filePrices.end() ? 0 : found->second;
        };
        // Nothing is repaired here; the id is only noted, so a test can tell which loaded design
        // was passed on and how often.
        services.repairShipDesign = [this](game::ShipDesign* design) {
            repaired.push_back(reinterpret_cast<FakeDesign*>(design)->objectId);
        };
        services.galaxyViewMessage = [this](const std::string& text, float seconds, int sound) {
            shown.push_back({text, seconds, sound});
        };
        // The store keeps its counters in the test's own folder. A failed init ends SetUp here,
        // before the player and the yard exist.
        ASSERT_TRUE(game::AchievementStore::instance().init(folder.file("PLAYERS/ACHIEVEMENTS.json")));

        player = std::make_unique<game::PlayerProfile>("Ada", scheme());
        game::GameState::instance().profile = player.get();
        // At 100 metal a turn the expected durations are easy to read: the price divided by 100
        // and rounded up, so 300 takes 3 turns and 301 takes 4.
        player->shipConstructSpeed = 100.0f;
        // The cap lies far above the amounts used in these tests, so the expected balances are
        // plain sums and differences.
        player->resourceCap = 100000;
        player->resourceAmount = 5000.0f;
        yard = std::make_unique<FleetYard>(*player);
        // A pair of kind and slot that was not offered yields nullopt, which is how an empty
        // design slot looks to the yard.
        yard->host.designOffer = [this](int32_t kind, int32_t slot) -> std::optional<FleetDesignOffer> {
            auto found = designs.find({kind, slot});
            return found == designs.end() ? std::nullopt : std::optional(found->second);
        };
        // The copies give the slot's files the design's price, as the real files would.
        yard->host.copyFrigateFiles = [this](int32_t designSlot, int32_t fileNumber) {
            // The attempt is noted before its outcome is known, so an empty list means that no
            // copy was even tried. The price below is also replaced when copiesWork is false.
            copies.push_back(fileNumber);
            filePrices["slot_ship_" + std::to_string(fileNumber)] = designs.at({5, designSlot}).price;
            return copiesWork;
        };
        // Unlike the destroyer copy, a failed mothership copy changes neither the name nor the
        // price. Setting currentShipName is what makes a mothership exist for the profile; until
        // then the name is "-".
        yard->host.copyMotherShipFiles = [this](int32_t designSlot) {
            copies.push_back(1000);
            if (copiesWork) {
                player->currentShipName = "players_ship";
                filePrices["players_ship"] = designs.at({0, designSlot}).price;
            }
            return copiesWork;
        };
        yard->host.cancelPlannedWarp = [this] { ++warpsCancelled; };
    }
    void TearDown() override {
        // The yard was built on the player, so it goes first. Both must be gone before the count
        // of live designs is checked, since either may still hold loaded ones.
        yard.reset();
        game::GameState::instance().profile = nullptr;
        player.reset();
        // The destroyers and the window services are global and would otherwise carry over into
        // the next test.
        game::GameState::setObjectDestroyers(nullptr, nullptr);
        game::windowCloseServices() = game::WindowCloseServices{};
        EXPECT_EQ(alive, 0) << "every loaded design is freed";
        ProfileTest::TearDown();
    }

    // A built mothership of that price and a destroyer in slot 0 of that
    // price and health, from design "D-<price>".
    void giveFleet(int32_t motherPrice, int32_t destroyerPrice, float destroyerHealth = 1.0f) {
        player->currentShipName = "players_ship";
        filePrices["players_ship"] = motherPrice;
        // The id has the same form as the one offer() builds, so an offer at the ship's own price
        // counts as the identical design and another price as a different one.
        player->fleetSlots[1000].shipIdString = "M-" + std::to_string(motherPrice);
        game::FleetSlot& slot = player->fleetSlots[0];
        slot.shipFileName = "slot_ship_1";
        slot.shipIdString = "D-" + std::to_string(destroyerPrice);
        slot.healthRatio = destroyerHealth;
        filePrices["slot_ship_1"] = destroyerPrice;
    }
    // Kind 0 is a mothership and kind 5 a destroyer. The price becomes part of the id: offer(5, 2,
    // 600) gives "D-600", which is what the slot carries after the build.
    void offer(int32_t kind, int32_t slot, int32_t price, bool valid = true) {
        designs[{kind, slot}] = {(kind == 0 ? "M-" : "D-") + std::to_string(price), price, valid};
    }
    // Returns an empty text when nothing was shown, so comparing with "" checks for silence.
    std::string lastText() const { return shown.empty() ? "" : shown.back().text; }

    std::unique_ptr<game::PlayerProfile> player;
    std::unique_ptr<FleetYard> yard;
    std::map<std::string, int32_t> filePrices;
    std::map<std::pair<int32_t, int32_t>, FleetDesignOffer> designs;
    std::vector<Shown> shown;
    std::vector<int32_t> copies;
    std::vector<int32_t> repaired;
    // Set to false to make both copy callbacks report failure.
    bool copiesWork = true;
    int warpsCancelled = 0;
    int alive = 0;
};

TEST_F(FleetBuildingTest, BuildTurnsFollowTheConstructionSpeedOnceAMothershipExists) {
    struct Case {
        float price;
        int32_t turns;
    };
    player->currentShipName = "players_ship";
    // The sign of the price does not matter, only its size: -250 and 250 both give 2.5, rounded up
    // to 3. Anything up to one turn's worth, 0 included, still takes one turn.
    for (const Case& c : {Case{-250.0f, 3}, Case{-300.0f, 3}, Case{-301.0f, 4}, Case{-50.0f, 1}, Case{0.0f, 1},
                          Case{250.0f, 3}}) {
        EXPECT_EQ(game::buildTurnsForPrice(*player, c.price), c.turns) << "price " << c.price;
    }
    // The name "-" means that there is no mothership yet. With one, 5000 metal at this speed would
    // take 50 turns.
    player->currentShipName = "-";
    EXPECT_EQ(game::buildTurnsForPrice(*player, -5000.0f), 1) << "the first mothership takes a turn";
    player->currentShipName = "players_ship";
    player->shipConstructSpeed = 0.0f;
    EXPECT_EQ(game::buildTurnsForPrice(*player, -5000.0f), 1) << "no speed never divides by zero";
}

TEST_F(FleetBuildingTest, RepairPriceAndCurrentValueFollowTheHealthRatio) {
    struct Case {
        float health;
        int32_t repair;
        int32_t value;
    };
    // A repair costs 30 percent of the price for the missing health: 1000 * 0.5 * 0.3 = 150, and
    // 1000 * 0.75 * 0.3 = 225. The current value is the price less that repair. A ratio of 0,
    // which a destroyer has while it is being built, costs no repair and keeps the full value.
    for (const Case& c : {Case{0.5f, 150, 850}, Case{1.0f, 0, 1000}, Case{0.0f, 0, 1000}, Case{0.25f, 225, 775}}) {
        SCOPED_TRACE(c.health);
        giveFleet(2000, 1000, c.health);
        yard->showSlot(0);
        EXPECT_EQ(yard->shipValue, 1000);
        EXPECT_EQ(yard->repairPrice, c.repair);
        EXPECT_EQ(yard->currentValue, c.value);
    }
    yard->showSlot(3);
    EXPECT_EQ(yard->shipValue, -1) << "an empty slot has no ship";
    EXPECT_EQ(yard->repairPrice, 0);
    EXPECT_EQ(yard->currentValue, 0);
    // Slot -1 asks for the mothership, which the profile keeps under key 1000.
    yard->showSlot(-1);
    EXPECT_EQ(yard->profileSlot(), 1000);
    EXPECT_EQ(yard->shipValue, 2000);
}

TEST_F(FleetBuildingTest, ABuildTakesTheDifferenceToTheExactMetalAndCountsDownItsTurns) {
    giveFleet(2000, 300);
    offer(5, 2, 600);
    // Only an open destroyer slot advances in updateShipBuilding, and this test counts the turns
    // down to completion.
    player->fleetSlots[0].open = true;
    player->resourceAmount = 300.0f;
    yard->showSlot(0);
    ASSERT_TRUE(yard->pointAtDesign(2));
    // The net price is the old ship's value less the new design's price, 300 - 600 = -300. A
    // negative figure is what the player pays, and its size gives the 3 turns.
    EXPECT_EQ(yard->netPrice, -300);
    EXPECT_EQ(yard->buildTurns, 3);

    // One metal short is refused, and the exact amount below is accepted and leaves 0.
    player->resourceAmount = 299.0f;
    EXPECT_EQ(yard->build(2), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "insufficient funds");
    EXPECT_FLOAT_EQ(player->resourceAmount, 299.0f);
    EXPECT_TRUE(copies.empty()) << "a refused build copies nothing";
    EXPECT_EQ(player->fleetSlots[0].shipIdString, "D-300");

    player->resourceAmount = 300.0f;
    EXPECT_EQ(game::AchievementStore::instance().counter("BUILDER"), 0);
    ASSERT_EQ(yard->build(2), FleetCommandResult::Done);
    EXPECT_FLOAT_EQ(player->resourceAmount, 0.0f);
    // This is a reference into the profile's map, so the checks after the later updates read the
    // current state of the slot.
    const game::FleetSlot& slot = player->fleetSlots[0];
    EXPECT_EQ(slot.shipFileName, "slot_ship_1");
    EXPECT_EQ(slot.shipIdString, "D-600");
    EXPECT_EQ(slot.buildDuration, 3);
    EXPECT_EQ(slot.buildCost, -300.0f);
    EXPECT_EQ(slot.healthRatio, 0.0f);
    EXPECT_TRUE(yard->underConstruction);
    EXPECT_EQ(yard->currentValue, 600) << "a ship being built is worth its design price";
    EXPECT_EQ(game::AchievementStore::instance().counter("BUILDER"), 1);

    // The slot now carries "D-600" as well, so this message also shows that the construction check
    // comes before the one for an identical design.
    EXPECT_EQ(yard->build(2), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "ship is under construction");

    // Cleared so that the empty list below proves that the first two of the three turns pass
    // without a message.
    shown.clear();
    game::updateShipBuilding(*player);
    game::updateShipBuilding(*player);
    EXPECT_TRUE(player->isSlotUnderConstruction(0));
    EXPECT_EQ(slot.buildDuration, 1);
    EXPECT_TRUE(shown.empty());
    const float built = player->statistics[game::StatShipsBuilt];
    game::updateShipBuilding(*player);
    EXPECT_FALSE(player->isSlotUnderConstruction(0));
    EXPECT_EQ(slot.healthRatio, 1.0f);
    ASSERT_EQ(shown.size(), 1u);
    // Messages count destroyers from one, so slot 0 is reported as ship 1.
    EXPECT_EQ(shown[0].text, "ship 1 complete");
    EXPECT_EQ(shown[0].seconds, 2.0f);
    EXPECT_EQ(shown[0].sound, 20);
    EXPECT_EQ(player->statistics[game::StatShipsBuilt], built + 1.0f);
}

TEST_F(FleetBuildingTest, BuildRefusalsComeInOrderAndChangeNothing) {
    struct Case {
        const char* name;
        int32_t shownSlot;
        int32_t designKind;
        bool valid;
        bool underConstruction;
        bool sameDesign;
        const char* text;
    };
    // A design kind of -1 leaves the design slot empty, and a shown slot of -1 is the mothership.
    // An empty text expects the command to be ignored without a message. The first two cases each
    // break two rules at once, so the text tells which rule is checked first.
    const Case cases[] = {
        {"busy slot before the empty design slot", 0, -1, true, true, false, "ship is under construction"},
        {"invalid design before the funds", 0, 5, false, false, false, "ship design is not valid"},
        {"same destroyer design", 0, 5, true, false, true, "identical ship design"},
        {"same mothership design", -1, 0, true, false, true, "already building this ship design"},
        {"empty design slot", 0, -1, true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        designs.clear();
        shown.clear();
        giveFleet(2000, 300);
        // A start turn of -1 means that nothing is being built. It is written on each pass because
        // giveFleet leaves the field as the previous case set it.
        player->fleetSlots[0].buildStartTurn = c.underConstruction ? 1 : -1;
        // The invalid design also meets an empty purse: it would cost 600 net, so a funds check
        // made first would answer "insufficient funds".
        player->resourceAmount = c.valid ? 5000.0f : 0.0f;
        if (c.designKind >= 0) {
            // The ship's own price reproduces its id, 2000 for the mothership and 300 for the
            // destroyer. 900 matches neither.
            const int32_t price = c.sameDesign ? (c.designKind == 0 ? 2000 : 300) : 900;
            offer(c.designKind, 1, price, c.valid);
        }
        // A full copy of the slots, so a change to any compared field of any slot would be
        // noticed.
        const std::map<int32_t, game::FleetSlot> before = player->fleetSlots;
        const float metal = player->resourceAmount;
        yard->showSlot(c.shownSlot);
        const FleetCommandResult result = yard->build(1);
        EXPECT_EQ(result, *c.text == '\0' ? FleetCommandResult::Ignored : FleetCommandResult::Refused);
        EXPECT_EQ(lastText(), c.text);
        EXPECT_EQ(player->fleetSlots, before);
        EXPECT_EQ(player->resourceAmount, metal);
        EXPECT_TRUE(copies.empty());
    }
}

TEST_F(FleetBuildingTest, ACheaperDesignPaysBackAndAFailedCopyTakesNothing) {
    giveFleet(2000, 800);
    offer(5, 4, 500);
    player->resourceAmount = 1000.0f;
    yard->showSlot(0);
    copiesWork = false;
    EXPECT_EQ(yard->build(4), FleetCommandResult::Refused);
    EXPECT_FLOAT_EQ(player->resourceAmount, 1000.0f);
    EXPECT_EQ(player->fleetSlots[0].shipIdString, "D-800");
    EXPECT_FALSE(player->isSlotUnderConstruction(0));

    copiesWork = true;
    ASSERT_EQ(yard->build(4), FleetCommandResult::Done);
    // The failed copy has already set the file's price to 500. A net price of 800 - 500 = 300
    // therefore shows that the yard still works with the value it read before that attempt.
    EXPECT_EQ(yard->netPrice, 300);
    EXPECT_FLOAT_EQ(player->resourceAmount, 1300.0f);
    // A refund of 300 does not lengthen the build, which takes one turn, whereas a repair costing
    // 150 takes two.
    EXPECT_EQ(player->fleetSlots[0].buildDuration, 1);
    EXPECT_EQ(player->fleetSlots[0].buildCost, 300.0f);
}

TEST_F(FleetBuildingTest, TheFirstMothershipTakesOneTurnAndTheNextFollowsTheSpeed) {
    offer(0, 1, 900);
    offer(0, 2, 1500);
    yard->showSlot(-1);
    EXPECT_EQ(yard->shipValue, -1);
    ASSERT_EQ(yard->build(1), FleetCommandResult::Done);
    const game::FleetSlot& mother = player->fleetSlots[1000];
    EXPECT_EQ(player->currentShipName, "players_ship");
    EXPECT_EQ(mother.buildDuration, 1);
    EXPECT_EQ(mother.healthRatio, 1.0f) << "the mothership keeps its health through a build";
    EXPECT_EQ(warpsCancelled, 1);
    // The full 900 is taken from 5000. The -1 that marks a missing ship does not enter the price,
    // or 4099 would be left.
    EXPECT_FLOAT_EQ(player->resourceAmount, 4100.0f);

    player->fleetSlots[1000].open = false;
    game::updateShipBuilding(*player);
    EXPECT_FALSE(player->isSlotUnderConstruction(1000)) << "the mothership advances whatever its flag";
    EXPECT_EQ(lastText(), "mothership complete");

    yard->showSlot(-1);
    ASSERT_EQ(yard->build(2), FleetCommandResult::Done);
    EXPECT_EQ(mother.buildDuration, 6) << "900 - 1500 at 100 a turn";
    EXPECT_EQ(mother.shipIdString, "M-1500");
}

TEST_F(FleetBuildingTest, ScuttlingPaysTheCurrentValueEvenMidBuild) {
    giveFleet(2000, 1000, 0.5f);
    player->resourceAmount = 0.0f;
    yard->showSlot(0);
    ASSERT_EQ(yard->scuttleShip(), FleetCommandResult::Done);
    // At half health the 150 for the repair is deducted from the price of 1000.
    EXPECT_FLOAT_EQ(player->resourceAmount, 850.0f);
    game::FleetSlot emptied = player->fleetSlots[0];
    EXPECT_EQ(emptied.healthRatio, -1.0f);
    EXPECT_EQ(emptied.shipFileName, "-");
    EXPECT_EQ(emptied.shipIdString, "-");
    EXPECT_EQ(yard->shipValue, -1) << "the manager shows the slot again, empty";

    offer(5, 1, 700);
    // The emptied slot has no old ship to set against the price, so the whole 700 is due and the
    // balance ends at exactly 0.
    player->resourceAmount = 700.0f;
    ASSERT_EQ(yard->build(1), FleetCommandResult::Done);
    EXPECT_FLOAT_EQ(player->resourceAmount, 0.0f);
    ASSERT_EQ(yard->scuttleShip(), FleetCommandResult::Done);
    EXPECT_FLOAT_EQ(player->resourceAmount, 700.0f) << "the full design price comes back";
    EXPECT_FALSE(player->isSlotUnderConstruction(0));

    // The mothership cannot be scuttled: the command is ignored and the ship keeps its name.
    yard->showSlot(-1);
    EXPECT_EQ(yard->scuttleShip(), FleetCommandResult::Ignored);
    EXPECT_EQ(player->currentShipName, "players_ship");
}

TEST_F(FleetBuildingTest, RepairsPayOnceAndRefuseInOrder) {
    giveFleet(2000, 1000, 0.5f);
    player->fleetSlots[0].open = true;
    player->resourceAmount = 149.0f;
    yard->showSlot(0);
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "not enough resources for repair");
    EXPECT_FLOAT_EQ(player->resourceAmount, 149.0f);

    player->resourceAmount = 150.0f;
    ASSERT_EQ(yard->repair(), FleetCommandResult::Done);
    EXPECT_EQ(lastText(), "repair started");
    EXPECT_EQ(shown.back().seconds, 1.5f);
    EXPECT_FLOAT_EQ(player->resourceAmount, 0.0f);
    // 150 metal at 100 a turn rounds up to 2 turns. The cost is stored as a positive number, while
    // a build that the player pays for stores a negative one.
    EXPECT_EQ(player->fleetSlots[0].buildDuration, 2);
    EXPECT_EQ(player->fleetSlots[0].buildCost, 150.0f);
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "ship already under construction");

    player->statistics[game::StatShipsBuilt] = 0.0f;
    game::updateShipBuilding(*player);
    game::updateShipBuilding(*player);
    EXPECT_EQ(player->fleetSlots[0].healthRatio, 1.0f);
    EXPECT_EQ(player->statistics[game::StatShipsBuilt], 1.0f) << "a repair counts as a ship built";
    // updateShipBuilding receives only the profile, so the slot is shown again for the yard to
    // take up the new health.
    yard->showSlot(0);
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "nothing to repair");
}

TEST_F(FleetBuildingTest, ADamagedMothershipIsRepairedOverTurnsAndItsLoadedDesignMadeWhole) {
    giveFleet(2000, 1000);
    player->fleetSlots[1000].healthRatio = 0.5f;
    player->resourceAmount = 1000.0f;
    // This design does not come from loadShipDesign, so it is not counted in alive and the test
    // has to delete it itself.
    auto* design = new FakeDesign{"players_ship", 1000};
    player->fleetShips[1000] = reinterpret_cast<game::ShipDesign*>(design);
    yard->showSlot(-1);
    // Half of 2000 is missing, and 30 percent of that is 300, which makes 3 turns.
    EXPECT_EQ(yard->repairPrice, 300);

    LogCapture log;
    ASSERT_EQ(yard->repair(), FleetCommandResult::Done);
    EXPECT_TRUE(log.contains("REPAIR STARTED FOR SLOT 1000: 300 METAL OVER 3 TURNS, 700 METAL LEFT"));
    EXPECT_FLOAT_EQ(player->resourceAmount, 700.0f);
    EXPECT_EQ(warpsCancelled, 1) << "the fleet stays while its mothership is repaired";
    EXPECT_TRUE(player->isSlotUnderConstruction(1000));
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "ship already under construction");
    EXPECT_FLOAT_EQ(player->resourceAmount, 700.0f);

    game::updateShipBuilding(*player);
    game::updateShipBuilding(*player);
    // After two of the three turns the loaded design is still untouched; it is repaired only with
    // the last one.
    EXPECT_TRUE(repaired.empty());
    game::updateShipBuilding(*player);
    // The entry is removed before the delete, so the profile is not left with a pointer to freed
    // memory.
    player->fleetShips.clear();
    delete design;
    EXPECT_FALSE(player->isSlotUnderConstruction(1000));
    EXPECT_EQ(player->fleetSlots[1000].healthRatio, 1.0f);
    EXPECT_EQ(repaired, std::vector<int32_t>{1000}) << "the design's armour is made whole with the slot";
    EXPECT_EQ(lastText(), "mothership complete");
    yard->showSlot(-1);
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused);
    EXPECT_EQ(lastText(), "nothing to repair");
}

TEST_F(FleetBuildingTest, ClosedSlotsWaitAndLoadedDesignsAreRepairedOnCompletion) {
    player->turnCount = 4;
    // One turn is left for both slots, so a single update would finish either of them and only the
    // open flag makes the difference.
    player->startSlotConstruction(1, 1, -100.0f);
    player->startSlotConstruction(2, 1, -100.0f);
    player->fleetSlots[1].open = true;
    player->fleetSlots[2].open = false;
    auto* design = new FakeDesign{"slot_ship_2", 5004};
    // Destroyers are entered under their slot number plus destroyerObjectIdBase, the mothership
    // directly under 1000. The callback records the id stored in the design, so 5004 in the result
    // shows that the pointer under this key was passed on.
    player->fleetShips[1 + game::destroyerObjectIdBase] = reinterpret_cast<game::ShipDesign*>(design);
    game::updateShipBuilding(*player);
    player->fleetShips.clear();
    delete design;
    EXPECT_FALSE(player->isSlotUnderConstruction(1));
    EXPECT_TRUE(player->isSlotUnderConstruction(2)) << "a closed slot does not advance";
    EXPECT_EQ(repaired, std::vector<int32_t>{5004});
    EXPECT_EQ(lastText(), "ship 2 complete");
}

TEST_F(FleetBuildingTest, WavesModeIsReadyAtOnceAndCountsNoBuilder) {
    game::GameMode = game::gameModeWaves;
    giveFleet(2000, 1000, 0.5f);
    offer(5, 3, 1200);
    yard->showSlot(0);
    ASSERT_EQ(yard->repair(), FleetCommandResult::Done);
    EXPECT_EQ(player->fleetSlots[0].healthRatio, 1.0f);
    EXPECT_FALSE(player->isSlotUnderConstruction(0));
    // The repair still costs its 150 out of 5000, although it takes no turns.
    EXPECT_FLOAT_EQ(player->resourceAmount, 4850.0f);
    EXPECT_EQ(yard->repair(), FleetCommandResult::Refused) << "a repaired ship is not charged twice";
    EXPECT_EQ(lastText(), "nothing to repair");

    ASSERT_EQ(yard->build(3), FleetCommandResult::Done);
    EXPECT_EQ(player->fleetSlots[0].healthRatio, 1.0f);
    EXPECT_FALSE(player->isSlotUnderConstruction(0));
    // The repaired ship counts with its full 1000 against the 1200 of the design, so 200 more are
    // paid.
    EXPECT_FLOAT_EQ(player->resourceAmount, 4650.0f);
    EXPECT_EQ(game::AchievementStore::instance().counter("BUILDER"), 0);
    EXPECT_EQ(warpsCancelled, 0);
}

TEST_F(FleetBuildingTest, TheBuilderCountSurvivesARestartAndUnlocksAtItsTarget) {
    game::difficultyBalance().ACHIEVEMENT_BUILDER_TARGET = 2;
    game::GameState::instance().steamAvailable = true;
    giveFleet(2000, 300);
    // Both offers cost less than the ship they replace, so neither build can fail for want of
    // metal.
    offer(5, 1, 100);
    offer(5, 2, 200);
    yard->showSlot(0);
    ASSERT_EQ(yard->build(1), FleetCommandResult::Done);
    game::AchievementStore& store = game::AchievementStore::instance();
    // A second init on the same file makes the store read back what was saved, as a restart would.
    ASSERT_TRUE(store.init(folder.file("PLAYERS/ACHIEVEMENTS.json")));
    EXPECT_EQ(store.counter("BUILDER"), 1);
    // Starts as the opposite of the expected answer, so a call that left it unwritten would fail
    // the check.
    bool achieved = true;
    ASSERT_TRUE(store.getAchievement("BUILDER", achieved));
    EXPECT_FALSE(achieved);

    // The first build pays back 200 and takes a single turn. One update therefore completes it;
    // without that, the next build would be refused because the slot is still under construction.
    game::updateShipBuilding(*player);
    LogCapture log;
    ASSERT_EQ(yard->build(2), FleetCommandResult::Done);
    EXPECT_TRUE(log.contains("BUILDER ACHIEVEMENT UNLCOKED"));
    ASSERT_TRUE(store.init(folder.file("PLAYERS/ACHIEVEMENTS.json")));
    EXPECT_EQ(store.counter("BUILDER"), 2);
    ASSERT_TRUE(store.getAchievement("BUILDER", achieved));
    EXPECT_TRUE(achieved);
    // GameState outlives the test, so the flag is switched off again for those that follow.
    game::GameState::instance().steamAvailable = false;
}

}  // namespace
