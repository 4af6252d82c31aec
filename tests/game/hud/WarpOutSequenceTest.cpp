// The fleet's warp out of a battle on the set-up battle, without a window:
// the countdown's steps against battleClock (fade at 5 s, parking at 7 s, the
// retreat flag at 9 s), the countdown text, the refusals, the fleet list that
// follows ships joining the battle, and the battle ending as a retreat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/BattleGlobals.h"
#include "game/battle/BattleHud.h"
#include "game/battle/CollisionWorld.h"
#include "game/battle/GameLayer.h"
#include "game/battle/SpaceShip.h"
#include "game/hud/WarpOutSequence.h"
#include "game/shell/GameState.h"
#include "game/shell/UnitType.h"
#include "game/units/MotherShip.h"
#include "support/LogCapture.h"
#include "support/SetupBattle.h"

namespace {

using battle_fixture::SetupBattle;
using game::WarpOutSequence;

// Records what the sequence tells the HUD.
class RecordingHud : public game::BattleHud {
public:
    // The recorder has no layer of its own, so anything that asks layer().hud for one gets null in
    // these tests.
    engine::Layer* hudLayer() override { return nullptr; }
    void hideHud() override { ++hides; }
    // Every text is kept but only the latest duration, so messageSeconds belongs to the last entry
    // of messages.
    void showBattleMessage(const std::string& text, float seconds) override {
        messages.push_back(text);
        messageSeconds = seconds;
    }
    int hides = 0;
    std::vector<std::string> messages;
    float messageSeconds = 0.0f;
};

class RecordingHost : public game::WarpOutHost {
public:
    void hideBattleLabels() override { ++labelHides; }
    int labelHides = 0;
};

// Swaps the battle's HUD pointer for the recorder and leaves a started battle behind it. Each test
// then moves battleClock itself and builds its own WarpOutSequence.
class WarpOutSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The battle starts first, because the lines below read its layer and its player ships.
        battle_.start();
        savedHud_ = battle_.layer().hud;
        battle_.layer().hud = &hud_;
        // GameState is one instance shared by all tests. A testBattle flag left set by an earlier
        // test would make press() refuse here.
        game::GameState::instance().testBattle = false;
        // A headless battle samples no trails: every ship gets one to switch off.
        for (game::AIObject* unit : battle_.layer().playerShips) {
            // The cast skips player units that are not space ships. Without a trail of its own, a
            // ship would fail trailsDisabled even after the fade step.
            if (auto* ship = dynamic_cast<game::SpaceShip*>(unit); ship != nullptr && ship->trails.empty()) {
                ship->createEngineTrail(0.0f, 0.0f);
            }
        }
    }
    void TearDown() override {
        // The saved pointer goes back before hud_ is destroyed. Members are destroyed in reverse
        // order, so battle_ outlives hud_ and would otherwise hold a dangling HUD pointer.
        battle_.layer().hud = savedHud_;
        game::GameState::instance().testBattle = false;
    }

    // Frames of 1/120 s of battleClock up to `until`, the sequence updated
    // after each; the battle itself does not tick.
    void runClockTo(WarpOutSequence& sequence, float until) {
        // The last step is cut to end exactly on `until`, so a test can stop right on a threshold
        // such as 17.0. From 12.0 to 14.5 that makes about 300 updates. If the clock has already
        // reached `until`, no update runs at all.
        while (game::battleClock < until) {
            game::battleClock = std::min(until, game::battleClock + SetupBattle::tickStep);
            sequence.update();
        }
    }
    // The ships come in the order of layer().objects, so back() is the one nearest the end of that
    // list.
    std::vector<game::SpaceShip*> destroyers() const {
        std::vector<game::SpaceShip*> ships;
        for (game::GameObject* object : battle_.layer().objects) {
            if (object->unitType == game::UNIT_FRIGATE_SHIP) {
                ships.push_back(dynamic_cast<game::SpaceShip*>(object));
            }
        }
        return ships;
    }
    static bool trailsDisabled(const game::SpaceShip& ship) {
        // all_of is true for an empty range, so the check for emptiness keeps a ship without
        // trails from passing as switched off.
        return !ship.trails.empty() && std::all_of(ship.trails.begin(), ship.trails.end(),
                                                   [](const auto& trail) { return trail->disabled; });
    }

    SetupBattle battle_;
    RecordingHud hud_;
    // Lives as long as the test object, and so outlasts the sequences in the test bodies that are
    // given its address.
    RecordingHost host_;
    game::BattleHud* savedHud_ = nullptr;
};

// The press comes at clock 12, which puts the steps at 17, 19 and 21. Each one is approached to
// 0.01 s before its time and then hit exactly, so a step that comes early or late fails.
TEST_F(WarpOutSequenceTest, TheCountdownFadesParksAndRetreatsOnTheBattleClock) {
    game::MotherShip* mother = WarpOutSequence::motherShip();
    ASSERT_NE(mother, nullptr);
    const std::vector<game::SpaceShip*> ships = destroyers();
    ASSERT_EQ(ships.size(), 2u);
    // One selected ship with an order gives press() something to clear.
    ships[0]->selected = true;
    ships[0]->waypoints.push_back(engine::Point(1000.0f, 1000.0f));

    WarpOutSequence sequence(&host_);
    // Opened before the press, so that one capture holds both the activation line and the retreat
    // line nine seconds later.
    testing_support::LogCapture log;
    game::battleClock = 12.0f;
    ASSERT_EQ(sequence.press(), WarpOutSequence::Press::Started);
    EXPECT_TRUE(log.contains("ACTIVATE WARP OUT OF SYSTEM"));
    EXPECT_TRUE(ships[0]->waypoints.empty()) << "the selected ship's orders are cleared";
    EXPECT_EQ(sequence.countdownText(), "05:00");
    // After this update, with the clock still at 12, the fleet list must already be filled.
    sequence.update();
    // The fleet list: the destroyers, never the mothership.
    EXPECT_EQ(sequence.fleet().size(), 2u);
    EXPECT_EQ(std::count(sequence.fleet().begin(), sequence.fleet().end(), mother), 0);

    // A second press changes nothing.
    EXPECT_EQ(sequence.press(), WarpOutSequence::Press::AlreadyRunning);
    EXPECT_FLOAT_EQ(sequence.start(), 12.0f);

    runClockTo(sequence, 14.5f);
    // 17.0 - 14.5 leaves 2.50 s, written as seconds and hundredths.
    EXPECT_EQ(sequence.countdownText(), "02:50");
    // The fade falls in a straight line over the 7 s up to the parking: 2.5 s in, it stands at
    // about 0.643.
    EXPECT_NEAR(game::fleetFade, 1.0f - 2.5f / 7.0f, 1e-4f);
    EXPECT_FALSE(sequence.fadeStarted());

    runClockTo(sequence, 16.99f);
    EXPECT_FALSE(sequence.fadeStarted());
    EXPECT_FALSE(mother->holdFlag);
    runClockTo(sequence, 17.0f);
    EXPECT_EQ(sequence.countdownText(), "0.0");
    EXPECT_TRUE(sequence.fadeStarted());
    EXPECT_TRUE(mother->holdFlag);
    EXPECT_EQ(hud_.hides, 1);
    // The mothership loses her trails in the same step although she is not in the fleet list.
    EXPECT_TRUE(trailsDisabled(*mother));
    for (game::SpaceShip* ship : ships) {
        EXPECT_TRUE(trailsDisabled(*ship));
    }
    EXPECT_FALSE(sequence.parked());

    // Taken before the parking moves both ships. It is the formation that the parked positions are
    // compared with.
    const engine::Point offset = ships[1]->getPosition() - mother->getPosition();
    runClockTo(sequence, 18.99f);
    EXPECT_FALSE(sequence.parked());
    runClockTo(sequence, 19.0f);
    EXPECT_TRUE(sequence.parked());
    // The fade reaches 1 - 7/7 = 0 at the same moment as the fleet is moved, so the jump happens
    // while the ships are faded out.
    EXPECT_FLOAT_EQ(game::fleetFade, 0.0f);
    EXPECT_EQ(host_.labelHides, 1);
    const engine::Point parking = game::battleParkingPoint();
    EXPECT_NEAR(mother->getPosition().x, parking.x, 1.0f);
    EXPECT_NEAR(mother->getPosition().y, parking.y, 1.0f);
    EXPECT_NEAR(ships[1]->getPosition().x, parking.x + offset.x, 1.0f) << "the ship keeps its place beside the mothership";
    EXPECT_NEAR(ships[1]->getPosition().y, parking.y + offset.y, 1.0f);

    runClockTo(sequence, 20.99f);
    EXPECT_TRUE(sequence.isRunning());
    EXPECT_FALSE(mother->retreating);
    runClockTo(sequence, 21.0f);
    EXPECT_TRUE(log.contains("RETREATING!"));
    EXPECT_TRUE(mother->retreating);
    EXPECT_FALSE(sequence.isRunning());
    // The clock has run 4 s, about 480 updates, since the HUD was hidden, and the count is still
    // one.
    EXPECT_EQ(hud_.hides, 1) << "each step runs once";
    EXPECT_EQ(host_.labelHides, 1);
}

TEST_F(WarpOutSequenceTest, PressesThatAreRefused) {
    struct Case {
        const char* name;
        bool testBattle;
        float clock;
        WarpOutSequence::Press expected;
        // Null means that the refusal must stay silent.
        const char* message;
    };
    // Each row has a single reason to refuse: the first has a running clock, the second has no
    // test battle.
    const Case cases[] = {
        {"test battle", true, 12.0f, WarpOutSequence::Press::RefusedTestBattle, "can't retreat from test battle"},
        {"battle clock not running yet", false, 0.0f, WarpOutSequence::Press::RefusedClockNotRunning, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the rows, so old texts must go before the size is compared with 1.
        hud_.messages.clear();
        game::GameState::instance().testBattle = c.testBattle;
        game::battleClock = c.clock;
        WarpOutSequence sequence(&host_);
        EXPECT_EQ(sequence.press(), c.expected);
        EXPECT_FALSE(sequence.isRunning());
        if (c.message != nullptr) {
            ASSERT_EQ(hud_.messages.size(), 1u);
            EXPECT_EQ(hud_.messages[0], c.message);
            EXPECT_FLOAT_EQ(hud_.messageSeconds, 3.0f);
        } else {
            EXPECT_TRUE(hud_.messages.empty());
        }
        // Ten seconds lie beyond the last step at 9 s, so a sequence that had started in spite of
        // the refusal would show it in this one update.
        game::battleClock = c.clock + 10.0f;
        sequence.update();
        EXPECT_FALSE(sequence.fadeStarted());
        EXPECT_FALSE(WarpOutSequence::motherShip()->retreating);
    }
}

TEST_F(WarpOutSequenceTest, CountdownTextAndColour) {
    struct Case {
        float clock;
        const char* text;
    };
    // The part after the colon counts hundredths, not sixtieths: at 12.25 there are 4.75 s left,
    // giving "04:75". From 17.0 on the text changes its form to "0.0" and stays there.
    const Case cases[] = {{12.0f, "05:00"}, {12.25f, "04:75"}, {14.5f, "02:50"}, {16.5f, "00:50"},
                          {17.0f, "0.0"},   {20.0f, "0.0"}};
    game::battleClock = 12.0f;
    // No host is needed, because this test never calls update() and so never reaches the parking
    // step.
    WarpOutSequence sequence;
    ASSERT_EQ(sequence.press(), WarpOutSequence::Press::Started);
    for (const Case& c : cases) {
        game::battleClock = c.clock;
        EXPECT_EQ(sequence.countdownText(), c.text) << c.clock;
    }
    // The clock can be set back freely here: colour and scale are expected to follow battleClock
    // at the moment of the call.
    game::battleClock = 12.0f;
    const engine::RgbColor start = sequence.countdownColor();
    EXPECT_GT(start.g, 200);
    EXPECT_LT(start.r, 10);
    game::battleClock = 17.5f;
    const engine::RgbColor end = sequence.countdownColor();
    EXPECT_GT(end.r, 200);
    EXPECT_LT(end.g, 10);
    // The effect grows with the countdown and holds its size at its end.
    game::battleClock = 12.0f;
    // For a size of 400 the scale goes from 0 at the press to 4 after 5 s.
    EXPECT_FLOAT_EQ(sequence.effectScale(400.0f), 0.0f);
    game::battleClock = 17.0f;
    EXPECT_FLOAT_EQ(sequence.effectScale(400.0f), 4.0f);
    game::battleClock = 18.0f;
    EXPECT_FLOAT_EQ(sequence.effectScale(400.0f), 4.0f);
}

TEST_F(WarpOutSequenceTest, AShipJoiningDuringTheCountdownWarpsOutWithTheFleet) {
    std::vector<game::GameObject*>& objects = battle_.layer().objects;
    game::SpaceShip* late = destroyers().back();
    const auto at = std::find(objects.begin(), objects.end(), late);
    ASSERT_NE(at, objects.end());
    // The list holds plain pointers, so erasing takes the ship out of the battle without
    // destroying it, and `late` stays usable.
    objects.erase(at);

    WarpOutSequence sequence(&host_);
    game::battleClock = 12.0f;
    ASSERT_EQ(sequence.press(), WarpOutSequence::Press::Started);
    runClockTo(sequence, 13.0f);
    EXPECT_EQ(std::count(sequence.fleet().begin(), sequence.fleet().end(), late), 0);
    objects.push_back(late);
    // 1.1 s after the ship joined, which leaves the list a full second to pick it up.
    runClockTo(sequence, 14.1f);
    EXPECT_EQ(std::count(sequence.fleet().begin(), sequence.fleet().end(), late), 1) << "within a second";
    // Runs through both the fade and the parking, so the late ship must have taken part in each.
    runClockTo(sequence, 19.0f);
    EXPECT_TRUE(trailsDisabled(*late));
    // The ship keeps its offset from the mothership, so the wide margin only asks that it came
    // along to the parking area.
    EXPECT_NEAR(late->getPosition().x, game::battleParkingPoint().x, 20000.0f);
}

TEST_F(WarpOutSequenceTest, TheBattleEndsAsARetreat) {
    // The battle runs first because press() refuses while the clock still stands at 0.
    battle_.runUntil(1.0f);
    WarpOutSequence sequence(&host_);
    testing_support::LogCapture log;
    ASSERT_EQ(sequence.press(), WarpOutSequence::Press::Started);
    // The battle and the sequence run frame by frame, as the HUD drives it.
    for (int i = 0; i < 120 * 30 && game::battleOutcome != game::battleOutcomeRetreat; ++i) {
        // Here the battle's own ticks move the clock, and the sequence follows after each one. The
        // loop stops after 3600 frames, 30 s, so a retreat that never comes fails the test and
        // does not hang it.
        battle_.runTicks(1);
        sequence.update();
    }
    EXPECT_EQ(game::battleOutcome, game::battleOutcomeRetreat);
    EXPECT_TRUE(log.contains("PLAYER IS RETREATING FROM BATTLE!"));
}

}  // namespace
