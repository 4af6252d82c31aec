// Save slots under kills and failures: whatever step a save or a restore stops
// at, the slot and the live profile each hold one whole save after the next
// start-up, never a mix of two and never a missing file.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>

#include "ProfileTestSupport.h"
#include "engine/platform/SafeFile.h"
#include "game/shell/SaveSlots.h"
#include "support/FileStepInjector.h"
#include "support/LogCapture.h"

using namespace game;
using profile_test::readFile;
namespace fs = std::filesystem;

namespace {

// writeGeneration writes each of these and wholeGeneration compares each, so a file added here is
// covered by both. The first name contains the player's name, which ties the helpers below to the
// profile "Ada".
const char* const saveFiles[] = {"Ada.plr", "GALAXY.glx", "QUEENS.json", "TECH_TREE.json", "DRONES.json",
                                 "RESOURCE_SHIPS.json"};

// What a save of that tag holds in a file: the player file is one a restore
// takes (JSON with a "player" object), the others any text.
std::string fileText(const std::string& tag, const std::string& file) {
    // The text names the file as well as the save, for example "generation 3 GALAXY.glx", so
    // contents that end up under the wrong file name are noticed too.
    const std::string text = tag + " " + file;
    return file == "Ada.plr" ? "{ \"player\" : { \"tag\" : \"" + text + "\" } }" : text;
}

using StepInjector = testing_support::FileStepInjector;
using testing_support::SimulatedKill;

// Each save is marked with a generation number that goes into every entry. Reading the folder back
// either yields that one number or shows that entries are missing or mixed, which is how the tests
// tell the old save from the new one.
class SaveSlotSwitchTest : public profile_test::ProfileTest {
protected:
    std::string profileFolder() const { return playerFolder("Ada"); }
    std::string slotFolder(int slot) const { return profileFolder() + "/SAVED_GAMES/SLOT_" + std::to_string(slot); }

    // A whole save of generation g in a folder: every file names g, and SHIPS
    // holds a design of that generation only beside a common one.
    void writeGeneration(const std::string& where, int g) const {
        const std::string tag = "generation " + std::to_string(g);
        std::error_code ignored;
        // Without this, designs would pile up: after generations 1 and 2 the folder would hold
        // design_1.json beside design_2.json, and wholeGeneration would take a good save for a
        // mix. The other entries keep their names and are simply overwritten.
        fs::remove_all(where + "/SHIPS", ignored);
        for (const char* file : saveFiles) {
            writeText(where + "/" + file, fileText(tag, file));
        }
        writeText(where + "/SHIPS/common.json", tag);
        writeText(where + "/SHIPS/design_" + std::to_string(g) + ".json", tag);
        writeText(where + "/QUEEN_ICONS/q1.png", tag);
    }
    static void writeText(const std::string& path, const std::string& text) {
        // Lets a save be written into a slot that does not exist yet. The temporary stream on the
        // next line is closed at the end of its statement, so the text has left the stream's
        // buffer before anything reads the file.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The generation of the whole save in the folder, or none when any entry
    // is missing or belongs to another save.
    static std::optional<int> wholeGeneration(const std::string& folder) {
        // This file sets the generation that all other entries are measured against. If it is
        // missing it reads as empty and fails the prefix check.
        const std::string common = readFile(folder + "/SHIPS/common.json");
        if (common.rfind("generation ", 0) != 0) {
            return std::nullopt;
        }
        const std::string tag = common;
        // The prefix "generation " is 11 characters long, so "generation 1007" leaves "1007" to
        // convert.
        const int g = std::stoi(tag.substr(11));
        for (const char* file : saveFiles) {
            // A missing file reads as empty text, which never equals the expected text, so absence
            // and foreign content are caught by the same comparison.
            if (readFile(folder + "/" + file) != fileText(tag, file)) {
                return std::nullopt;
            }
        }
        // Comparing whole sets of names catches a surplus design as well as a missing one,
        // whatever order the directory is listed in.
        std::set<std::string> designs;
        for (const auto& entry : fs::directory_iterator(folder + "/SHIPS")) {
            designs.insert(entry.path().filename().string());
        }
        const std::set<std::string> expected = {"common.json", "design_" + std::to_string(g) + ".json"};
        if (designs != expected || readFile(folder + "/QUEEN_ICONS/q1.png") != tag) {
            return std::nullopt;
        }
        return g;
    }

    // No staging, backup or journal is left in the save folder.
    void expectNoLeftovers() const {
        // SLOT_1 passes, while a name such as RESTORE.staging fails on both the prefix and the
        // dot. The iterator throws if SAVED_GAMES does not exist, so a slot must have been written
        // before this is called.
        for (const auto& entry : fs::directory_iterator(profileFolder() + "/SAVED_GAMES")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind("SLOT_", 0) == 0 && name.find('.') == std::string::npos) << name;
        }
    }

    // What the next start-up does first.
    void startUp() const { EXPECT_TRUE(recoverSaveSlotSwitches(profileFolder(), "Ada")); }

    // The steps of a save to (or restore from) slot 1 that runs through.
    static int stepsOf(bool save, PlayerProfile& profile) {
        // The tests number steps from 1, so asking for step 0 lets the run succeed and uses the
        // injector purely as a counter. The count sets the range of kill points for the callers'
        // loops.
        StepInjector counter(0, StepInjector::Mode::Fail);
        EXPECT_TRUE(save ? copyLiveGameToSlot(profile, 1) : restoreSaveSlot(1, profile));
        return counter.steps();
    }
};

}  // namespace

// Slot 1 starts with generation 0. Each round then writes a new live generation, stops the save at
// a chosen step, runs the recovery and reads the slot back.
TEST_F(SaveSlotSwitchTest, AKillAtAnyStepOfTwoHundredSavesLeavesTheOldOrTheNewSaveWhole) {
    PlayerProfile profile("Ada", scheme());
    writeGeneration(profileFolder(), 0);
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    const int steps = stepsOf(true, profile);
    // Guards the loop below: with only a few steps, the kills would fall on too few different
    // places.
    ASSERT_GT(steps, 10);

    // The generation the slot held after the previous round. It can lag behind by more than one,
    // since several killed saves in a row may all leave the same old save in place.
    int slotGeneration = 0;
    std::set<int> outcomes;
    for (int i = 1; i <= 200; ++i) {
        writeGeneration(profileFolder(), i);
        // With 12 steps, rounds 1 to 12 are killed at steps 1 to 12, round 13 gets step 13 and
        // completes, and round 14 starts again at step 1.
        const int killAt = 1 + (i - 1) % (steps + 1);  // steps + 1: the save runs through
        try {
            // The injector lives inside the try block, so it is destroyed during unwinding and the
            // recovery below starts without it.
            StepInjector kill(killAt, StepInjector::Mode::Kill);
            copyLiveGameToSlot(profile, 1);
        } catch (const SimulatedKill&) {
        }
        if (i % 9 == 0) {
            // Killed again while the start-up finishes the switch.
            try {
                // Only multiples of 9 get here, and they still reach all four values: rounds 9,
                // 18, 27 and 36 kill at steps 2, 3, 4 and 1.
                StepInjector kill(1 + i % 4, StepInjector::Mode::Kill);
                recoverSaveSlotSwitches(profileFolder(), "Ada");
            } catch (const SimulatedKill&) {
            }
        }
        startUp();
        const std::optional<int> slot = wholeGeneration(slotFolder(1));
        // An empty optional equals no number, so a damaged slot fails here and the test returns
        // before the value is dereferenced below.
        ASSERT_TRUE(slot == slotGeneration || slot == i) << "save " << i << " killed at step " << killAt;
        ASSERT_EQ(wholeGeneration(profileFolder()), i) << "the live game is only read by a save";
        expectNoLeftovers();
        outcomes.insert(*slot == i ? 1 : 0);
        slotGeneration = *slot;
    }
    EXPECT_EQ(outcomes.size(), 2u) << "both the old and the new save must have been seen";
}

// Live games use generations 1 to 200 and slots 1001 to 1200. The ranges do not overlap, so the
// number alone tells which side an entry came from.
TEST_F(SaveSlotSwitchTest, AKillAtAnyStepOfTwoHundredRestoresLeavesTheOldOrTheNewGameWhole) {
    PlayerProfile profile("Ada", scheme());
    writeGeneration(profileFolder(), 0);
    writeGeneration(slotFolder(1), 1000);
    const int restoreSteps = stepsOf(false, profile);
    ASSERT_GT(restoreSteps, 20);

    std::set<int> outcomes;
    for (int i = 1; i <= 200; ++i) {
        // Both sides are written anew each round, because a restore that went through has replaced
        // the live game with the slot's.
        writeGeneration(profileFolder(), i);
        writeGeneration(slotFolder(1), 1000 + i);
        const int killAt = 1 + (i - 1) % (restoreSteps + 1);
        try {
            StepInjector kill(killAt, StepInjector::Mode::Kill);
            restoreSaveSlot(1, profile);
        } catch (const SimulatedKill&) {
        }
        if (i % 7 == 0) {
            try {
                // Rounds 7, 14, 21, 28 and 35 kill the recovery at steps 3, 5, 2, 4 and 1, so all
                // five positions are visited.
                StepInjector kill(1 + i % 5, StepInjector::Mode::Kill);
                recoverSaveSlotSwitches(profileFolder(), "Ada");
            } catch (const SimulatedKill&) {
            }
        }
        startUp();
        const std::optional<int> game = wholeGeneration(profileFolder());
        ASSERT_TRUE(game == i || game == 1000 + i) << "restore " << i << " killed at step " << killAt;
        ASSERT_EQ(wholeGeneration(slotFolder(1)), 1000 + i) << "the slot is only read by a restore";
        expectNoLeftovers();
        outcomes.insert(*game == i ? 0 : 1);
    }
    EXPECT_EQ(outcomes.size(), 2u);
}

// Unlike a kill, a failing step lets the function return, so its result can be compared with what
// is on disk, first directly and then again after a recovery.
TEST_F(SaveSlotSwitchTest, AFailureAtAnyStepIsReportedAndLeavesOneWholeSaveWithoutARestart) {
    PlayerProfile profile("Ada", scheme());
    writeGeneration(profileFolder(), 1);
    writeGeneration(slotFolder(2), 2);
    for (const bool save : {true, false}) {
        // The lambda is called at once, which ends the counting injector before the loop sets up
        // its own.
        const int steps = [&] {
            StepInjector counter(0, StepInjector::Mode::Fail);
            EXPECT_TRUE(save ? copyLiveGameToSlot(profile, 2) : restoreSaveSlot(2, profile));
            return counter.steps();
        }();
        ASSERT_GT(steps, 10);
        for (int failAt = 1; failAt <= steps; ++failAt) {
            // For step 3 the live game is 31 and the slot 32. A successful save turns the slot
            // into 31 and a failed one leaves 32; a successful restore turns the live game into 32
            // and a failed one leaves 31.
            writeGeneration(profileFolder(), 10 * failAt + 1);
            writeGeneration(slotFolder(2), 10 * failAt + 2);
            bool done = false;
            {
                // The inner block ends the injection before the folders are checked and the
                // recovery runs.
                StepInjector fail(failAt, StepInjector::Mode::Fail);
                done = save ? copyLiveGameToSlot(profile, 2) : restoreSaveSlot(2, profile);
            }
            const std::string& changed = save ? slotFolder(2) : profileFolder();
            const int before = 10 * failAt + (save ? 2 : 1);
            const int after = 10 * failAt + (save ? 1 : 2);
            // Reported as it is: a success has the new save, a failure the old one.
            EXPECT_EQ(wholeGeneration(changed), done ? after : before)
                << (save ? "save" : "restore") << " failing at step " << failAt;
            // The recovery must not change an outcome that was already reported, for instance by
            // completing a save whose caller was told that it failed.
            startUp();
            EXPECT_EQ(wholeGeneration(changed), done ? after : before);
            expectNoLeftovers();
        }
    }
}

// Real child processes are killed here at arbitrary moments, so the kill can also land between the
// steps that the injector knows, such as in the middle of writing a file.
TEST_F(SaveSlotSwitchTest, RealKillsDuringSavesAndRestoresLeaveWholeSaves) {
    PlayerProfile profile("Ada", scheme());
    writeGeneration(profileFolder(), 0);
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    writeGeneration(slotFolder(2), 5000);
    // The fixed seed repeats the same series of delays, though the point each child has reached
    // still depends on scheduling.
    engine::RandomGenerator random(15);

    for (const bool save : {true, false}) {
        // The saving child writes the live files plainly, so a kill can leave
        // them half written: only what the slot code writes is checked.
        writeGeneration(profileFolder(), 0);
        for (int run = 0; run < 200; ++run) {
            // The child works on its own copy of the memory, so killing it leaves the parent's
            // profile untouched and only the files on disk are shared.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            // The loop has no exit, so the child never runs on into the parent's part of the test.
            // Only the signal ends it.
            if (child == 0) {
                // Saves (or restores) over and over until killed.
                for (int g = 1 + run * 100000;; ++g) {
                    if (save) {
                        // Each child starts from its own number: run 0 from 1, run 2 from 200001.
                        // Saves of different children therefore stay distinguishable.
                        writeGeneration(profileFolder(), g);
                        copyLiveGameToSlot(profile, 1);
                    } else {
                        // Odd numbers take slot 2 and even ones slot 1, so consecutive restores
                        // bring in different generations and a half-finished switch would show up
                        // as a mix.
                        restoreSaveSlot(g % 2 == 0 ? 1 : 2, profile);
                    }
                }
            }
            // A remainder of 0 waits 200 microseconds and one of 3999 waits 4199.
            usleep(static_cast<useconds_t>(200 + random.next() % 4000));
            kill(child, SIGKILL);
            int status = 0;
            // Waiting for the child makes sure it is gone before the recovery touches the same
            // files.
            ASSERT_EQ(waitpid(child, &status, 0), child);
            startUp();
            const std::string& written = save ? slotFolder(1) : profileFolder();
            // Any whole generation is accepted, since the parent cannot know how many rounds the
            // child completed.
            ASSERT_TRUE(wholeGeneration(written).has_value()) << (save ? "save" : "restore") << " killed, run " << run;
            expectNoLeftovers();
        }
    }
}

TEST_F(SaveSlotSwitchTest, AnInterruptedRestoreIsFinishedBeforeTheProfileReadsItsFile) {
    {
        PlayerProfile profile("Ada", scheme());
        writeGeneration(profileFolder(), 1);
        // Turn 12 goes into the slot and turn 40 into the live game, so the turn read after the
        // restart tells which player file was used.
        profile.turnCount = 12;
        ASSERT_TRUE(profile.save());
        ASSERT_TRUE(copyLiveGameToSlot(profile, 3));
        profile.turnCount = 40;
        ASSERT_TRUE(profile.save());
        // Killed right after the live player file was moved aside.
        int step = 0;
        try {
            // The name is compared first, so only "switch-place" steps are counted, and the third
            // of them throws. All other steps go on.
            engine::setFileStepHook([&](std::string_view name) {
                if (name == "switch-place" && ++step == 3) {
                    throw SimulatedKill{};
                }
                return true;
            });
            restoreSaveSlot(3, profile);
        } catch (const SimulatedKill&) {
        }
        // The hook refers to the local step counter and has to be gone before this block ends.
        engine::setFileStepHook(nullptr);
        // Confirms that the kill hit the moment without a live player file. Otherwise the turn
        // check below could pass without any recovery.
        ASSERT_FALSE(fs::exists(playerFile("Ada")));
    }
    // startUp is deliberately not called: constructing the profile has to finish the restore by
    // itself before it reads the turn.
    PlayerProfile restarted("Ada", scheme());
    EXPECT_EQ(restarted.turnCount, 12);
    expectNoLeftovers();
}

TEST_F(SaveSlotSwitchTest, AnInvalidPlayerNameNeverReachesAPath) {
    PlayerProfile profile("Ada", scheme());
    writeGeneration(profileFolder(), 1);
    // Slot 1 of the valid profile is filled first, so the refusals below cannot be explained by a
    // missing save.
    ASSERT_TRUE(copyLiveGameToSlot(profile, 1));
    // A profile whose name climbs out of the game folder.
    PlayerProfile outside("../Ada", scheme());
    testing_support::LogCapture capture;
    EXPECT_FALSE(copyLiveGameToSlot(outside, 1));
    EXPECT_FALSE(restoreSaveSlot(1, outside));
    EXPECT_FALSE(readSaveSlotInfo(outside, 1).exists);
    EXPECT_FALSE(recoverSaveSlotSwitches(profileFolder(), "../Ada"));
    EXPECT_TRUE(capture.contains("SAVE SLOTS REFUSED: THE PLAYER NAME IS NOT VALID"));
    // From PLAYERS, "../Ada" leads to a folder Ada directly in the game folder, which is where a
    // path built from that name would have appeared.
    EXPECT_FALSE(fs::exists(folder.file("Ada")));
    EXPECT_FALSE(fs::exists(folder.file("SAVED_GAMES")));
}

TEST_F(SaveSlotSwitchTest, SlotInformationOfHostilePlayerFiles) {
    PlayerProfile profile("Ada", scheme());
    struct Case {
        const char* text;
        bool readable;
        int turn;
        long long timeStamp;
    };
    // The first three texts are valid JSON without a "player" object, so the slot exists but is
    // not readable. In the others, 9223372036854775808 is one more than a signed 64-bit number can
    // hold and gives 0, true counts as turn 1, and 1e300 is too large for a turn and gives 0.
    const Case cases[] = {
        {"1", false, 0, 0},
        {"[]", false, 0, 0},
        {"{\"player\":[1]}", false, 0, 0},
        {"{\"player\":{\"turn_count\":3,\"time_stamp\":9223372036854775808}}", true, 3, 0},
        {"{\"player\":{\"turn_count\":true,\"time_stamp\":18446744073709551615}}", true, 1, 0},
        {"{\"player\":{\"turn_count\":1e300,\"time_stamp\":-1}}", true, 0, -1},
        {"{\"player\":{\"time_stamp\":4294967296}}", true, 0, 0},
    };
    for (const Case& c : cases) {
        // Only the player file is put into the slot, so the information has to come from that file
        // alone.
        folder.write("PLAYERS/Ada/SAVED_GAMES/SLOT_1/Ada.plr", c.text);
        const SaveSlotInfo info = readSaveSlotInfo(profile, 1);
        EXPECT_TRUE(info.exists) << c.text;
        EXPECT_EQ(info.readable, c.readable) << c.text;
        EXPECT_EQ(info.turn, c.turn) << c.text;
        EXPECT_EQ(info.timeStamp, c.timeStamp) << c.text;
    }
}
