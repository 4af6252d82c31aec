// The rules behind the galaxy map's fortification and drone panels, on a
// small galaxy of plain systems: building forts (which kind where, the caps,
// exact prices, the extractor's resource ship and the CONQUEROR count),
// pricing, upgrading and dismantling them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProfileFolder.h"
#include "RecordingMapHost.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/FortificationRules.h"
#include "game/shell/AchievementStore.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameModes.h"
#include "game/shell/PlayerProfile.h"

namespace {

using namespace game;

// Sets up four systems, one per situation the rules tell apart, with prices and ranges fixed to
// round figures so that costs can be worked out by hand. The balance and GameMode are globals,
// saved in SetUp and restored in TearDown.
class FortificationRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBalance_ = difficultyBalance();
        DifficultyBalance& balance = difficultyBalance();
        // Defence strength runs to 100 for a full cost of 1000, so each point of strength is worth
        // 10 metal.
        balance.FORT_DEFENSE_MIN_VALUE = 10.0f;
        balance.FORT_DEFENSE_MAX_VALUE = 100.0f;
        balance.FORT_DEFENSE_MAX_COST = 1000.0f;
        balance.GALAXY_WEAPON_FORTIFY_DEFENSE_PRICE = 333.0f;
        // Extraction is kept as a percentage; at 800 for the full 100, each percent is worth 8
        // metal.
        balance.FORT_EXTRACTION_MIN_VALUE = 20.0f;
        balance.FORT_EXTRACTION_MAX_VALUE = 100.0f;
        balance.FORT_EXTRACTION_MAX_COST = 800.0f;
        balance.GALAXY_WEAPON_FORTIFY_EXTRACTION_PRICE = 400.0f;
        balance.ACHIEVEMENT_CONQUEROR_TARGET = 1000;
        savedMode_ = GameMode;
        GameMode = gameModeConquest;
        profile = &folder.profile();
        // Room for three forts, so the cap stays out of the way except in the test that lowers it.
        profile->maxFortifiedSystems = 3;
        home = addSystem();
        home->isStartSystem = true;
        metalSystem = addSystem();
        // A system with metal to extract counts as a resource system and refuses a defence fort;
        // the fuel system below accepts one.
        metalSystem->maxMetalExtraction = 50.0f;
        fuelSystem = addSystem();
        fuelSystem->maxFuelExtraction = 8.0f;
        plain = addSystem();
    }
    void TearDown() override {
        // The fixture owns the queens it made; the systems only point to them.
        for (GalaxyQueen* queen : queens_) {
            delete queen;
        }
        GameMode = savedMode_;
        difficultyBalance() = savedBalance_;
    }

    StarSystemData* addSystem() {
        auto* system = new StarSystemData();
        // Taken before the system is added, so the ids run from 1 to 4 in the order of the calls.
        system->systemId = static_cast<int32_t>(galaxy.systems.size()) + 1;
        galaxy.systems.push_back(system);
        return system;
    }
    // One queen in the system's list is enough for the rules to treat it as occupied.
    void occupy(StarSystemData& system) {
        queens_.push_back(new GalaxyQueen());
        system.queens.push_back(queens_.back());
    }
    // The fortified systems are counted afresh on each call, so the cap takes in the forts built
    // earlier in the same test.
    PanelAction fortify(int32_t kind, StarSystemData* system) {
        return fortifySystem(kind, system, galaxy, *profile, countFortifiedSystems(galaxy), 42.0f);
    }

    panels_test::ProfileFolder folder;
    GalaxyData galaxy;
    PlayerProfile* profile = nullptr;
    // No rule is handed this object, yet the extractor's ship request arrives in it, so it has to
    // live as long as the fixture.
    galaxy_test::RecordingMapHost map;
    StarSystemData* home = nullptr;
    StarSystemData* metalSystem = nullptr;
    StarSystemData* fuelSystem = nullptr;
    StarSystemData* plain = nullptr;

private:
    DifficultyBalance savedBalance_;
    int32_t savedMode_ = 0;
    std::vector<GalaxyQueen*> queens_;
};

TEST_F(FortificationRulesTest, FortsGoWhereTheyMayAndCostTheirPrice) {
    // Far above both prices, so no refusal below can come from lack of metal.
    profile->resourceAmount = 10000.0f;
    occupy(*plain);
    // Refusals change nothing.
    const struct {
        const char* name;
        int32_t kind;
        StarSystemData* system;
        const char* message;
    } refusals[] = {
        {"home", FortificationDefence, home, "can't fortify Home System"},
        {"occupied", FortificationDefence, plain, "can't fortify system that is occupied!"},
        {"defence on metal", FortificationDefence, metalSystem, "can't build defense fort on resource system!"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const PanelAction action = fortify(r.kind, r.system);
        EXPECT_FALSE(action.done);
        EXPECT_EQ(action.message, r.message);
        EXPECT_EQ(r.system->conquerState, 0);
        EXPECT_FLOAT_EQ(profile->resourceAmount, 10000.0f);
    }

    // A fuel system takes a defence fort.
    PanelAction action = fortify(FortificationDefence, fuelSystem);
    EXPECT_TRUE(action.done);
    EXPECT_EQ(action.message, "system fortified");
    EXPECT_EQ(fuelSystem->conquerState, 2);
    EXPECT_EQ(fuelSystem->fortificationType, FortificationDefence);
    // A new fort starts at the smallest strength, FORT_DEFENSE_MIN_VALUE.
    EXPECT_FLOAT_EQ(fuelSystem->attackState, 10.0f);
    EXPECT_EQ(fuelSystem->fortLevel, 1);
    EXPECT_FLOAT_EQ(profile->resourceAmount, 10000.0f - 333.0f);
    // A system holds one fort of either kind: asking for the other kind is refused too.
    EXPECT_EQ(fortify(FortificationExtraction, fuelSystem).message, "already fortified!");
    EXPECT_TRUE(map.shipsAskedFor.empty()) << "a defence fort sends no resource ship";
}

TEST_F(FortificationRulesTest, AnExtractorPaidWithExactMetalSendsItsShipAndCountsTowardsConqueror) {
    AchievementStore& store = AchievementStore::instance();
    // The store is shared by the whole process, so the count is compared with its value beforehand
    // and not with zero.
    const int before = store.counter("CONQUEROR");
    // Exactly the extraction price: having just enough must be accepted and leave zero.
    profile->resourceAmount = 400.0f;
    const PanelAction action = fortify(FortificationExtraction, metalSystem);
    EXPECT_TRUE(action.done);
    EXPECT_FLOAT_EQ(profile->resourceAmount, 0.0f);
    EXPECT_FLOAT_EQ(metalSystem->extractionState, 20.0f);
    ASSERT_EQ(map.shipsAskedFor.size(), 1u);
    EXPECT_EQ(map.shipsAskedFor[0], metalSystem);
    EXPECT_EQ(store.counter("CONQUEROR"), before + 1);
    EXPECT_FLOAT_EQ(profile->statistics[StatSystemsCaptured], 1.0f);

    // Not enough metal for the next, and no count in waves mode.
    EXPECT_EQ(fortify(FortificationExtraction, fuelSystem).message, "no funds!");
    // In waves mode the fort is still built and paid for, but the counter stays where the conquest
    // build left it.
    GameMode = gameModeWaves;
    profile->resourceAmount = 400.0f;
    EXPECT_TRUE(fortify(FortificationExtraction, fuelSystem).done);
    EXPECT_EQ(store.counter("CONQUEROR"), before + 1);
}

TEST_F(FortificationRulesTest, TheFortifiedSystemCapCountsHeldSystems) {
    profile->resourceAmount = 10000.0f;
    // The extractor alone fills a cap of one, so the defence fort is refused although the metal
    // would do.
    profile->maxFortifiedSystems = 1;
    ASSERT_TRUE(fortify(FortificationExtraction, metalSystem).done);
    const PanelAction action = fortify(FortificationDefence, fuelSystem);
    EXPECT_FALSE(action.done);
    EXPECT_EQ(action.message, "max number of fortified systems reached");
}

TEST_F(FortificationRulesTest, QuotesUpgradesAndRefunds) {
    // A defence fort at its starting strength.
    fuelSystem->fortificationType = FortificationDefence;
    // The fort is set up through its fields, with no build and no payment; 2 is the state that a
    // build leaves behind.
    fuelSystem->conquerState = 2;
    fuelSystem->attackState = 10.0f;
    // Strength 10 of 100 is already a share of 0.1, so asking for 0.1 costs nothing. The refund is
    // 85 % of 333, which is 283.05, cut to 283.
    FortificationQuote quote = quoteFortification(*fuelSystem, 0.1f);
    EXPECT_NEAR(quote.cost, 0.0f, 1e-3f);
    // 85 % of the price, cut to a whole number before and after.
    EXPECT_EQ(quote.refund, static_cast<int>(0.85f * 333.0f));
    profile->resourceAmount = 1000.0f;
    // Asking for the present share is refused in the same way as asking for less.
    EXPECT_EQ(upgradeFortification(*fuelSystem, *profile, 0.1f).message, "can't downgrade a fortification");
    EXPECT_EQ(upgradeFortification(*fuelSystem, *profile, 0.05f).message, "can't downgrade a fortification");

    quote = quoteFortification(*fuelSystem, 0.5f);
    // From a share of 0.1 to 0.5 is 0.4 of the full 1000, which makes 400.
    EXPECT_NEAR(quote.cost, 400.0f, 1e-3f);
    EXPECT_NEAR(quote.newStrength, 50.0f, 1e-4f);
    PanelAction action = upgradeFortification(*fuelSystem, *profile, 0.5f);
    EXPECT_TRUE(action.done);
    EXPECT_EQ(action.message, "fortification upgraded");
    EXPECT_FLOAT_EQ(fuelSystem->attackState, 50.0f);
    EXPECT_NEAR(profile->resourceAmount, 600.0f, 1e-3f);
    // Going from 0.5 to 0.9 would cost 400 and 600 is left, so it is the turn's limit that
    // refuses, not the price.
    EXPECT_EQ(upgradeFortification(*fuelSystem, *profile, 0.9f).message, "one upgrade per system per turn");

    // An extractor stores the share it charged for, as a percentage.
    metalSystem->fortificationType = FortificationExtraction;
    metalSystem->conquerState = 2;
    metalSystem->extractionState = 20.0f;
    quote = quoteFortification(*metalSystem, 0.75f);
    // The new share costs 600, less the 160 that the present 20 % is worth, which leaves 440.
    EXPECT_NEAR(quote.cost, 800.0f * 0.75f - 20.0f * 8.0f, 1e-3f);
    EXPECT_NEAR(quote.currentValue, 10.0f, 1e-4f) << "20 % of the system's 50";
    // Three quarters of the system's own maximum of 50, whereas the fort itself stores 75.
    EXPECT_NEAR(quote.newStrength, 37.5f, 1e-4f);
    profile->resourceAmount = 440.0f;
    EXPECT_TRUE(upgradeFortification(*metalSystem, *profile, 0.75f).done);
    EXPECT_FLOAT_EQ(metalSystem->extractionState, 75.0f);
    EXPECT_NEAR(profile->resourceAmount, 0.0f, 1e-3f);

    // Occupied systems are neither upgraded nor sold.
    occupy(*plain);
    plain->fortificationType = FortificationDefence;
    plain->attackState = 10.0f;
    // More than the upgrade could cost, so the occupation is what refuses it.
    profile->resourceAmount = 5000.0f;
    EXPECT_EQ(upgradeFortification(*plain, *profile, 0.9f).message, "can't upgrade system while it's occupied");
    EXPECT_EQ(dismantleFortification(*plain, *profile).message, "can't sell fortification mid-battle");
}

TEST_F(FortificationRulesTest, DismantlingPaysTheRefundAndLetsTheShipGo) {
    metalSystem->fortificationType = FortificationExtraction;
    metalSystem->conquerState = 2;
    metalSystem->extractionState = 60.0f;
    auto* ship = new GalaxyResourceShip();
    galaxy.resourceShips.push_back(ship);
    // The ship is listed in the galaxy and pointed to by its system. Dismantling only marks it as
    // removed, so it can still be read afterwards.
    metalSystem->resourceShip = ship;
    // Quoted before dismantling, because the refund is worked out from the fort's kind and
    // strength.
    const int32_t refund = quoteFortification(*metalSystem, 0.0f).refund;
    // (0.6 x 800 - 0.2 x 800 + 400) = 720; 85 % = 612.
    EXPECT_EQ(refund, 612);
    profile->resourceAmount = 0.0f;
    // Well above the refund, so the cap plays no part in what is paid.
    profile->resourceCap = 5000;
    const PanelAction action = dismantleFortification(*metalSystem, *profile);
    EXPECT_TRUE(action.done);
    EXPECT_EQ(action.message, "fortification dismantled");
    EXPECT_FLOAT_EQ(profile->resourceAmount, 612.0f);
    EXPECT_EQ(metalSystem->conquerState, 0);
    EXPECT_EQ(metalSystem->fortificationType, FortificationNone);
    EXPECT_TRUE(ship->removed);
    EXPECT_FLOAT_EQ(metalSystem->extractionState, 60.0f) << "the strength stays as it was";
}

}  // namespace
