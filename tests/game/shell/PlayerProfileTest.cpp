/*
 * Opens, saves and destroys PlayerProfile objects in the fixture's folder and checks the effect on
 * disk, on process-wide values and on the objects a profile holds. Several tests keep the first
 * profile in an inner block, so that its destructor has run before files or counters are examined,
 * and some then open the same name again to see what was loaded. LogCapture shows steps that files
 * and fields alone would not reveal. The ownership test replaces the profile services with
 * counting hooks, which must be in place before the profile is constructed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "ProfileTestSupport.h"
#include "engine/scene/Node.h"
#include "game/shell/GalaxyLimits.h"
#include "game/shell/ShipDesignerValueRanges.h"
#include "support/LogCapture.h"

using namespace game;
using namespace profile_test;
using testing_support::LogCapture;
namespace fs = std::filesystem;

namespace {

// Paths are relative to root and use forward slashes, so they compare equal wherever the folder
// lies. The set also removes the iterator's unspecified order from the comparison.
std::set<std::string> treeBelow(const std::string& root) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        entries.insert(fs::relative(entry.path(), root).generic_string());
    }
    return entries;
}

using PlayerProfileTest = ProfileTest;

TEST_F(PlayerProfileTest, NewNameGetsItsFolderTreeAndAFirstPlayerFile) {
    // Starts before the inner block because the deletion message checked below is logged when the
    // profile leaves that block.
    LogCapture capture;
    {
        PlayerProfile profile("Ada", scheme());
        EXPECT_TRUE(profile.canSave());
        EXPECT_EQ(profile.partCountAtBuilderExit, 12);
    }
    const std::set<std::string> expected = {
        "PLAYERS",
        "PLAYERS/conf.cfg",
        "PLAYERS/Ada",
        "PLAYERS/Ada/Ada.plr",
        "PLAYERS/Ada/SHIPS",
        "PLAYERS/Ada/PART_ICONS",
        "PLAYERS/Ada/PART_SPRITES",
        "PLAYERS/Ada/QUEEN_ICONS",
        "PLAYERS/Ada/SAVED_GAMES",
        "PLAYERS/Ada/SAVED_GAMES/SLOT_1",
        "PLAYERS/Ada/SAVED_GAMES/SLOT_2",
        "PLAYERS/Ada/SAVED_GAMES/SLOT_3",
    };
    std::set<std::string> found = treeBelow(folder.path());
    // The log file is not part of the profile's tree. Erasing a name that is absent does nothing,
    // so this holds whether or not the log was written.
    found.erase("log.txt");
    EXPECT_EQ(found, expected);
    // Every initial value, the layout, member order and number format.
    const std::string written = readFile(playerFile("Ada"));
    EXPECT_EQ(written, fixture("new_profile.plr"));
    // The variable names a folder that receives the new text as a fixture. EXPECT_EQ above does
    // not end the test, so the file is written even when the comparison has just failed.
    if (const char* out = std::getenv("TESSARY_WRITE_GOLDEN")) {
        std::ofstream(std::string(out) + "/new_profile.plr", std::ios::binary) << written;
    }
    EXPECT_TRUE(capture.contains("PLAYER DATA DELETED: Ada"));
    EXPECT_TRUE(fs::exists(playerFile("Ada"))) << "deleting a profile leaves its file";
}

TEST_F(PlayerProfileTest, ExistingFolderLoadsItsPlayerFile) {
    {
        PlayerProfile first("Ada", scheme());
        first.seed = 77;
        first.turnCap = 90;
        first.partCountLimitMother = 17;
        first.resourceAmount = 2500.75f;
        ASSERT_TRUE(first.save());
    }
    // Begins after the first profile has saved and gone, so a SAVE TIME line here could only come
    // from the second opening.
    LogCapture capture;
    PlayerProfile again("Ada", scheme());
    EXPECT_EQ(again.seed, 77);
    EXPECT_EQ(again.turnCap, 90);
    // Loading takes this count from the saved mother ship limit, 17, which the first profile set.
    EXPECT_EQ(again.partCountAtBuilderExit, 17);
    // The fraction is cut, not rounded: 2500.75 is shown as 2500 in both entries.
    EXPECT_EQ(again.displayedResources, (std::array<int32_t, 2>{2500, 2500}));
    EXPECT_TRUE(capture.contains("player_load_path: "));
    EXPECT_FALSE(capture.contains("SAVE TIME")) << "loading writes nothing";
}

TEST_F(PlayerProfileTest, LeftoversOfInterruptedSavesGoWhenTheProfileOpens) {
    {
        PlayerProfile first("Ada", scheme());
        first.seed = 77;
        ASSERT_TRUE(first.save());
    }
    // A kill between the temporary file's write and its rename.
    const std::string player = folder.file("PLAYERS/Ada/");
    // Seed 5 in the half-written file differs from the saved 77, so the seed check below would
    // expose a load from the leftover.
    folder.write("PLAYERS/Ada/Ada.plr.tmp", "{ \"player\" : { \"seed\" : 5");
    folder.write("PLAYERS/Ada/TECH_TREE.json.tmp", "{");
    folder.write("PLAYERS/Ada/SHIPS/mother_ship_1.json.tmp", "{ \"ship\"");
    // A finished file next to its own leftover, to show that only the name ending in .tmp is
    // removed.
    folder.write("PLAYERS/Ada/SHIPS/mother_ship_1.json", "{}");
    folder.write("PLAYERS/Ada/QUEEN_ICONS/QUEEN_ICON_9000.png.tmp", "not one of ours");
    LogCapture capture;
    PlayerProfile again("Ada", scheme());
    EXPECT_EQ(again.seed, 77);
    for (const char* gone : {"Ada.plr.tmp", "TECH_TREE.json.tmp", "SHIPS/mother_ship_1.json.tmp"}) {
        EXPECT_FALSE(fs::exists(player + gone)) << gone;
    }
    EXPECT_TRUE(fs::exists(player + "SHIPS/mother_ship_1.json"));
    EXPECT_TRUE(fs::exists(player + "QUEEN_ICONS/QUEEN_ICON_9000.png.tmp")) << "no folder the saves do not write";
    EXPECT_EQ(capture.count("LEFTOVER OF AN INTERRUPTED WRITE REMOVED"), 3);
}

TEST_F(PlayerProfileTest, ModeFlagOpensEverySlotAndFillsTheTopMetalStorage) {
    GameSettings::instance().modeFlag = true;
    PlayerProfile profile("Ada", scheme());
    // The flag is process-wide, so it is lowered as soon as the constructor has read it. The
    // expectations then see values fixed at construction.
    GameSettings::instance().modeFlag = false;
    EXPECT_EQ(profile.shipSlotsOpen, 6);
    EXPECT_EQ(profile.resourceCap, 12000);
    EXPECT_EQ(profile.resourceAmount, 12000.0f);
    for (int32_t slot = 0; slot < 6; ++slot) {
        EXPECT_TRUE(profile.fleetSlots.at(slot).open) << slot;
    }
}

TEST_F(PlayerProfileTest, StartingSlotsFollowTheBalanceFleetSize) {
    PlayerProfile profile("Ada", scheme());
    ASSERT_EQ(profile.fleetSlots.size(), 7u);
    for (const auto& [number, slot] : profile.fleetSlots) {
        EXPECT_EQ(slot.slotNumber, number);
        // Slots 0 and 1 and the mother ship slot start open; the other four start closed.
        EXPECT_EQ(slot.open, number < 2 || number == motherShipSlot) << number;
        EXPECT_EQ(slot.healthRatio, -1.0f);
        EXPECT_EQ(slot.shipFileName, "-");
    }
    EXPECT_EQ(profile.resourceAmount, 1500.0f);
    EXPECT_EQ(profile.fuelAmount, 1000.0f);
}

TEST_F(PlayerProfileTest, EveryNewProfileResetsTheProcessWideValues) {
    PlayerProfile first("Ada", scheme());
    // Changed after the first profile was built, so only the second constructor can restore them,
    // and it does so while the first profile is still alive.
    difficultyRamp = 0.7f;
    maxQueenFleetClass = 3;
    maxQueensPerSystem = 9;
    shipDesignerValueRanges.motherShip = {1.0f, 2.0f};
    shipDesignerValueRanges.destroyer = {3.0f, 4.0f};
    PlayerProfile second("Bob", scheme());
    EXPECT_EQ(difficultyRamp, 0.0f);
    EXPECT_EQ(maxQueenFleetClass, 1);
    EXPECT_EQ(maxQueensPerSystem, 4);
    EXPECT_EQ(shipDesignerValueRanges.motherShip.low, 800.0f);
    EXPECT_EQ(shipDesignerValueRanges.motherShip.high, 1200.0f);
    EXPECT_EQ(shipDesignerValueRanges.destroyer.low, 800.0f);
    EXPECT_EQ(shipDesignerValueRanges.destroyer.high, 1200.0f);
}

TEST_F(PlayerProfileTest, RefusedNamesNeverTouchTheDisk) {
    // Compared with a second listing after all the names. The log file is left out of both, so its
    // appearance in between cannot fail the test.
    std::set<std::string> before = treeBelow(folder.path());
    before.erase("log.txt");
    for (const char* name : {"", "..", "../Victim", "a/b", "x\\y", "/abs", " lead", "name\nline"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so that every refusal has to log its own message.
        LogCapture capture;
        PlayerProfile profile(name, scheme());
        EXPECT_FALSE(profile.canSave());
        EXPECT_FALSE(profile.save());
        EXPECT_EQ(profile.turnCap, 50) << "the starting values stay";
        EXPECT_TRUE(capture.contains("INVALID PLAYER NAME"));
    }
    std::set<std::string> after = treeBelow(folder.path());
    after.erase("log.txt");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(folder.file("Victim")));
}

TEST_F(PlayerProfileTest, DestructionReleasesWhatTheProfileOwns) {
    int treesDestroyed = 0;
    int queensDestroyed = 0;
    int designsDestroyed = 0;
    // The node starts with one reference, held by the test. The profile adds a second and drops it
    // when destroyed, which leaves the last one for the release at the end.
    auto* marker = new engine::Node();
    ProfileServices& services = profileServices();
    services.createFleetMarkerSprite = [marker] { return marker; };
    // Made-up addresses serve as identities here; the hooks in this test count or return them and
    // do not dereference them.
    services.createTechTree = [](PlayerProfile&) { return reinterpret_cast<TechTree*>(0x1000); };
    services.destroyTechTree = [&](TechTree*) { ++treesDestroyed; };
    services.destroyGalaxyQueen = [&](GalaxyQueen*) { ++queensDestroyed; };
    services.loadShipDesign = [](const std::string&, int32_t id) { return reinterpret_cast<ShipDesign*>(0x2000 + id); };
    services.destroyShipDesign = [&](ShipDesign*) { ++designsDestroyed; };
    {
        PlayerProfile profile("Ada", scheme());
        EXPECT_EQ(profile.fleetMarkerSprite, marker);
        EXPECT_EQ(marker->referenceCount(), 2);
        profile.ensureTechTree();
        profile.ensureTechTree();
        // The null between two queens must be skipped: three entries, two destructions.
        profile.waveQueens = {reinterpret_cast<GalaxyQueen*>(0x3000), nullptr, reinterpret_cast<GalaxyQueen*>(0x3008)};
        profile.currentShipName = "mother_design";
        profile.loadShips();
        ASSERT_EQ(profile.fleetShips.size(), 1u);
    }
    EXPECT_EQ(marker->referenceCount(), 1);
    EXPECT_EQ(treesDestroyed, 1);
    EXPECT_EQ(queensDestroyed, 2);
    EXPECT_EQ(designsDestroyed, 1);
    marker->release();
}

}  // namespace
