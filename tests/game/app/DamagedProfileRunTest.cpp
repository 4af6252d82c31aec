// The real program started into its test battle over a damaged profile.
// A profile of the test battle is written as the game writes it (the player
// file, a part catalogue, a mothership and a destroyer design, then one clean
// run adds the sprite sheets and queen icons; made once for every suite
// here), its files are damaged in the ways a disk, a crash or a hostile hand
// damages them, and the program runs its battle for 120 ticks over each
// damage: it must end by itself, without a sanitizer report, having logged
// the damage it met. Three suites (the player file; the unit files;
// conf.cfg), so that CTest runs them side by side; a fourth closes the window
// while a lost battle fades out.
#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/battle/ShipDesign.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/TechTree.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/FleetSlot.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/DesignFixture.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char* const player = "TEST_BATTLE";
// The battle's sheet phase and loading take some 60 to 80 frames before its ticks.
const char* const automation = "close:240";
constexpr int battleTicks = 120;

// ---- damage --------------------------------------------------------------

enum class Damage { Empty, Truncated, RandomBytes, WrongTypes, InfiniteNumbers, SixteenDigitReals };

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::Empty: return "empty";
        case Damage::Truncated: return "truncated";
        case Damage::RandomBytes: return "random bytes";
        case Damage::WrongTypes: return "wrong types";
        case Damage::InfiniteNumbers: return "1e999";
        case Damage::SixteenDigitReals: return "16-digit reals";
    }
    return "?";
}

// Every number of a JSON text replaced by `number` (strings, keys and the
// values of `spared` keys left alone); with `number` empty every value of
// another type instead: numbers become strings, strings and booleans numbers.
std::string replaceJsonValues(const std::string& text, const std::string& number,
                              const std::vector<std::string>& spared) {
    const auto isSpared = [&spared](const std::string& key) {
        return std::find(spared.begin(), spared.end(), key) != spared.end();
    };
    std::string out;
    std::string lastKey;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') {
                end += text[end] == '\\' ? 2 : 1;
            }
            const std::string token = text.substr(i, end + 1 - i);
            std::size_t next = end + 1;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) {
                ++next;
            }
            const bool key = next < text.size() && text[next] == ':';
            if (key) {
                lastKey = token.substr(1, token.size() - 2);
            }
            out += !key && number.empty() && !isSpared(lastKey) ? "12" : token;
            i = end + 1;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c)) || text.compare(i, 4, "true") == 0 ||
                   text.compare(i, 5, "false") == 0) {
            std::size_t end = i;
            while (end < text.size() && std::string("+-.0123456789eEtrufals").find(text[end]) != std::string::npos) {
                ++end;
            }
            const std::string token = text.substr(i, end - i);
            if (isSpared(lastKey)) {
                out += token;
            } else if (number.empty()) {
                out += "\"" + token + "\"";
            } else {
                out += std::isalpha(static_cast<unsigned char>(c)) ? token : number;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The same damage for a property list: real and integer values replaced,
// or every value's type swapped.
std::string replacePlistValues(const std::string& text, const std::string& number) {
    if (number.empty()) {
        std::string swapped = std::regex_replace(text, std::regex("<(real|integer)>([^<]*)</(real|integer)>"),
                                                 "<date>$2</date>");
        return std::regex_replace(swapped, std::regex("<string>([^<]*)</string>"), "<real>$1</real>");
    }
    return std::regex_replace(text, std::regex("<(real|integer)>[^<]*</(real|integer)>"), "<real>" + number + "</real>");
}

enum class Kind { Json, Plist, Picture };

// The damaged content of a file (`text` its sound content).
std::string damaged(const std::string& text, Kind kind, Damage damage, const std::vector<std::string>& spared) {
    switch (damage) {
        case Damage::Empty:
            return "";
        case Damage::Truncated:
            return text.substr(0, text.size() / 2);
        case Damage::RandomBytes: {
            std::mt19937 random(static_cast<unsigned>(text.size()));
            std::string bytes(std::max<std::size_t>(text.size(), 64), '\0');
            for (char& b : bytes) {
                b = static_cast<char>(random() & 0xff);
            }
            return bytes;
        }
        case Damage::WrongTypes:
        case Damage::InfiniteNumbers:
        case Damage::SixteenDigitReals: {
            const std::string number = damage == Damage::WrongTypes        ? ""
                                       : damage == Damage::InfiniteNumbers ? "1e999"
                                                                           : "1234567890123456.7";
            if (kind == Kind::Plist) {
                return replacePlistValues(text, number);
            }
            return kind == Kind::Json ? replaceJsonValues(text, number, spared) : text;
        }
    }
    return text;
}

// ---- the written profile -------------------------------------------------

// One part of each kind the fixture designs place, numbered as the designs
// expect (a reactor first, which takes number 0).
void writeCatalogue(game::TechTree& tree) {
    struct Entry {
        int32_t unitType;
        int32_t sizePixels;
        float range;
        float fov;
        Json::Value keys;
    };
    Json::Value shield(Json::objectValue);
    shield["shield_max_value"] = 200.0;
    shield["shield_recharge_rate"] = 5.0;
    shield["turret_scaled"] = 1.0;
    Json::Value gun(Json::objectValue);
    gun["projectile_damage"] = 30.0;
    gun["projectile_speed"] = 3000.0;
    gun["fire_rate"] = 1.0;
    gun["barrel_count"] = 1;
    Json::Value armour(Json::objectValue);
    armour["absorber_strenght"] = 100.0;
    Json::Value engine(Json::objectValue);
    engine["engine_thrust"] = 2000.0;
    const Entry entries[] = {
        {game::UNIT_SHIP_PART_REACTOR, 256, 0.0f, 0.0f, Json::Value(Json::objectValue)},
        {game::UNIT_SHIP_PART_DAMAGE_ABSORBER, 64, 0.0f, 0.0f, armour},
        {game::UNIT_SHIP_PART_TURRET_BASIC, 64, 900.0f, 60.0f, gun},
        {game::UNIT_SHIP_PART_TURRET_BASIC, 128, 2400.0f, 45.0f, gun},
        {game::UNIT_SHIP_PART_ENGINE, 128, 0.0f, 0.0f, engine},
        {game::UNIT_SHIP_PART_SHIELD_GENERATOR, 64, 300.0f, 90.0f, shield},
        {game::UNIT_SHIP_PART_REACTOR, 64, 0.0f, 0.0f, Json::Value(Json::objectValue)},
    };
    for (const Entry& entry : entries) {
        game::PartWriteRequest request;
        request.unitType = entry.unitType;
        request.sizePixels = entry.sizePixels;
        request.mass = 40.0f;
        request.powerDraw = entry.unitType == game::UNIT_SHIP_PART_REACTOR ? 0.0f : 5.0f;
        request.powerProduction = entry.unitType == game::UNIT_SHIP_PART_REACTOR ? 100.0f : 0.0f;
        request.partPrice = 50;
        request.range = entry.range;
        request.fov = entry.fov;
        request.partName = "PART";
        request.description = "a part of the written profile";
        game::GeneratedPart part;
        part.score = 10.0f;
        part.scoreMin = 1.0f;
        part.scoreCap = 20.0f;
        tree.writePartSpec(request, entry.keys, part);
    }
}

// The profile the game would have written before its first battle, in the
// game folder `folder`.
void writeProfile(const std::string& folder) {
    engine::setGameFolder(folder);
    engine::setHeadless(true);
    game::GameState& state = game::GameState::instance();
    state.searchPath = folder;
    game::loadDifficultyValuesFrom(folder + "/BALANCE/DIFFICULTY.json");
    {
        game::PlayerProfile profile(player, game::ColorSchemeTable::build()[1]);
        profile.techTreeProgress = 100;
        game::TechTree tree(profile);
        writeCatalogue(tree);
        ASSERT_TRUE(tree.save());
        profile.techTree = &tree;
        ASSERT_TRUE(design_fixture::fixtureMotherShip(tree)->saveToFile(&profile));
        ASSERT_TRUE(design_fixture::fixtureDestroyer(tree, 1)->saveToFile(&profile));
        profile.currentShipName = "mother_ship_1";
        game::FleetSlot& slot = profile.fleetSlots[0];
        slot.open = true;
        slot.slotNumber = 0;
        slot.healthRatio = 1.0f;
        slot.shipFileName = "frigate_ship_1";
        ASSERT_TRUE(profile.save());
        profile.techTree = nullptr;
    }
    engine::setGameFolder("");
    state.searchPath.clear();
}

// ---- runs ----------------------------------------------------------------


std::string readFile(const std::string& path) {
    std::string text;
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct GameRun {
    testing_support::ProgramRun result;
    int ticks = -1;
};

// A run is a whole start-up and 240 frames under the sanitizers on a software
// renderer: a minute or two on a quiet machine, several on a busy one. A hang
// is a run still going after ten minutes.
GameRun runGame(const std::string& folder) {
    GameRun run;
    run.result = testing_support::runProgram("cd '" + folder + "' && TESSARY_HEADLESS=1 TESSARY_AUTOMATION='" +
                                             automation + "' timeout 600 '" + TESSARY_BINARY + "'",
                                             folder);
    std::smatch ticks;
    if (std::regex_search(run.result.output, ticks, std::regex("AFTER (\\d+) BATTLE TICKS"))) {
        run.ticks = std::stoi(ticks[1].str());
    }
    return run;
}

// What a sanitizer says when it finds something.
bool sanitizerReported(const std::string& output) {
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"}) {
        if (output.find(report) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string profileFile(const std::string& name) {
    return std::string("PLAYERS/") + player + "/" + name;
}

// Files one run damages, all the same way. The values of the spared keys are
// left whole, so that what they lead to meets the damage too (the catalogue's
// part numbers, the designs' parts).
struct DamagedFile {
    std::string path;
    Kind kind;
    std::vector<std::string> spared;
};

bool unreadable(Damage d) {
    return d == Damage::Empty || d == Damage::Truncated || d == Damage::RandomBytes || d == Damage::InfiniteNumbers;
}

const Damage everyDamage[] = {Damage::Empty,      Damage::Truncated,       Damage::RandomBytes,
                              Damage::WrongTypes, Damage::InfiniteNumbers, Damage::SixteenDigitReals};

bool noDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display == nullptr || display[0] == '\0';
}

// A game folder of the build's assets with a profile of the test battle
// written as the game writes it, and one clean run over it, which adds the
// sprite sheets and the queen icons and must itself be sound.
void makeCleanProfile(const testing_support::TempDir& folder) {
    for (const auto& entry : fs::directory_iterator(TESSARY_ASSETS_DIR)) {
        if (entry.path().filename() != "PLAYERS") {
            fs::copy(entry.path(), fs::path(folder.path()) / entry.path().filename(), fs::copy_options::recursive);
        }
    }
    // Straight into the test battle, in a small window and with the
    // battle's effects off: every run draws its frames on the software
    // renderer, and a damaged size opens the window at the desktop's size
    // (the effects' cost is the effects benchmark's, not these runs').
    std::string conf = readFile(folder.file("conf_org.cfg"));
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"boot_to_game", "true"},
                                     {"res_w", "800"},
                                     {"res_h", "450"},
                                     {"multisample", "0"},
                                     {"render_glow", "false"},
                                     {"render_shadows", "false"},
                                     {"render_godrays", "false"},
                                     {"render_lens_flare", "false"},
                                     {"trail_quality", "0"}}) {
        conf = std::regex_replace(conf, std::regex("\"" + std::string(key) + "\" : [^,\n]*"),
                                  "\"" + std::string(key) + "\" : " + value);
    }
    folder.write("PLAYERS/conf.cfg", conf);

    writeProfile(folder.path());
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    const GameRun clean = runGame(folder.path());
    ASSERT_EQ(clean.result.exitCode, 0) << clean.result.output;
    ASSERT_FALSE(sanitizerReported(clean.result.output)) << clean.result.output;
    ASSERT_GE(clean.ticks, battleTicks) << clean.result.output;
    ASSERT_NE(clean.result.output.find("LOADED MOTHERSHIP WITH NAME: mother_ship_1"), std::string::npos)
        << clean.result.output;
    ASSERT_TRUE(fs::exists(folder.file(profileFile("BATCH.plist"))));
    ASSERT_FALSE(fs::is_empty(folder.file(profileFile("QUEEN_ICONS"))));
}

// The clean profile the suites share: the suite
// DamagedProfileCleanRunTest makes it into the build folder, and CTest runs
// that suite once before the others (a fixture, tests/game/app/CMakeLists.txt).
// It is stamped with the programs and the assets that made it; a suite run
// without it (by hand), or over one other programs made, makes its own.
const std::string sharedClean = TESSARY_DAMAGED_CLEAN_DIR;
const std::string sharedCleanStamp = sharedClean + ".stamp";

std::string cleanProfileStamp() {
    const auto timeOf = [](const fs::path& path) {
        std::error_code error;
        return std::to_string(fs::last_write_time(path, error).time_since_epoch().count());
    };
    std::string stamp = std::string(TESSARY_BINARY) + " " + timeOf(TESSARY_BINARY) + "\n";
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    stamp += self.string() + " " + timeOf(self) + "\n";
    for (const auto& entry : fs::recursive_directory_iterator(TESSARY_ASSETS_DIR)) {
        stamp += entry.path().string() + " " + timeOf(entry.path()) + "\n";
    }
    return stamp;
}

// The written profile and its clean run (shared, or made here); then the
// program over each damage of the files a test names.
class DamagedProfileRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (noDisplay()) {
            GTEST_SKIP() << "no DISPLAY: the program needs an X display (tools/test.sh starts Xvfb)";
        }
        if (fs::is_directory(sharedClean) && readFile(sharedCleanStamp) == cleanProfileStamp()) {
            fs::copy(sharedClean, written_.path(), fs::copy_options::recursive);
        } else {
            makeCleanProfile(written_);
            if (HasFatalFailure()) {
                return;
            }
        }
        for (const auto& entry : fs::directory_iterator(written_.file(profileFile("QUEEN_ICONS")))) {
            icons_.push_back(fs::relative(entry.path(), written_.path()).string());
        }
        ASSERT_FALSE(icons_.empty());
    }

    // The files damaged each way in a copy of the written profile, and the
    // program run over each copy, two at a time (each run is a whole start-up
    // under the sanitizers). `logged` gives the lines the log must hold for a
    // damage; none: the program refuses to run, which it must say, ending by
    // itself.
    void runOverEveryDamage(const std::vector<DamagedFile>& files,
                            const std::function<std::vector<std::string>(Damage)>& logged) {
        struct Case {
            const char* damage;
            std::unique_ptr<testing_support::TempDir> folder;
            std::vector<std::string> logged;
        };
        std::vector<Case> cases;
        for (const Damage damage : everyDamage) {
            Case c{nameOf(damage), std::make_unique<testing_support::TempDir>(), logged(damage)};
            fs::copy(written_.path(), c.folder->path(), fs::copy_options::recursive);
            for (const DamagedFile& file : files) {
                const std::string path = c.folder->file(file.path);
                writeFile(path, damaged(readFile(path), file.kind, damage, file.spared));
            }
            cases.push_back(std::move(c));
        }
        std::vector<GameRun> runs(cases.size());
        for (std::size_t first = 0; first < cases.size(); first += 2) {
            std::vector<std::future<GameRun>> pending;
            for (std::size_t i = first; i < std::min(first + 2, cases.size()); ++i) {
                pending.push_back(std::async(std::launch::async, runGame, cases[i].folder->path()));
            }
            for (std::size_t i = 0; i < pending.size(); ++i) {
                runs[first + i] = pending[i].get();
            }
        }

        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const GameRun& run = runs[i];
            SCOPED_TRACE(c.damage);
            const std::string& output = run.result.output;
            EXPECT_NE(run.result.exitCode, 124) << "the program hung:\n" << output;
            EXPECT_NE(run.result.exitCode, -1) << "the program did not end by itself:\n" << output;
            EXPECT_FALSE(sanitizerReported(output)) << output;
            if (c.logged.empty()) {
                // A conf.cfg that is no JSON: reported, and the program ends.
                EXPECT_NE(output.find("Your conf.cfg file is not valid JSON-file!"), std::string::npos) << output;
                continue;
            }
            EXPECT_EQ(run.result.exitCode, 0) << output;
            // A profile read back with its counts reset meets its "first" conquest
            // battle again: the battle slides open in start mode and hold the
            // battle until the player presses start, so it only has to have begun.
            // (Every battle builds its slides, showing the first: that is no opening.)
            if (output.find("TUTORIAL SLIDES OPENED: SET 0") == std::string::npos) {
                EXPECT_GE(run.ticks, battleTicks) << output;
            } else {
                EXPECT_GT(run.ticks, 0) << output;
                EXPECT_NE(output.find("GAME LAYER FIRST TICK DONE"), std::string::npos) << output;
            }
            for (const std::string& line : c.logged) {
                EXPECT_NE(output.find(line), std::string::npos) << "not logged: " << line << "\n" << output;
            }
            if (files.size() > 1) {
                // The sheets the battle built replace the damaged ones.
                const std::string sheet = readFile(c.folder->file(profileFile("BATCH.plist")));
                EXPECT_NE(sheet.find("<key>frames</key>"), std::string::npos) << sheet.substr(0, 200);
                for (const std::string& picture : {profileFile("BATCH.png"), profileFile("BATCH_ENEMY.png")}) {
                    EXPECT_EQ(readFile(c.folder->file(picture)).substr(0, 4), "\x89PNG") << picture;
                }
            }
        }
    }

    testing_support::TempDir written_;
    std::vector<std::string> icons_;
};

// The clean profile's own run, once for the suites below.
TEST(DamagedProfileCleanRunTest, TheTestBattleRunsSoundlyOverTheWrittenProfile) {
    if (noDisplay()) {
        GTEST_SKIP() << "no DISPLAY: the program needs an X display (tools/test.sh starts Xvfb)";
    }
    const testing_support::TempDir folder;
    makeCleanProfile(folder);
    if (HasFatalFailure()) {
        return;
    }
    // The stamp goes last: a folder copied halfway has none.
    fs::remove(sharedCleanStamp);
    fs::remove_all(sharedClean);
    fs::create_directories(fs::path(sharedClean).parent_path());
    fs::copy(folder.path(), sharedClean, fs::copy_options::recursive);
    writeFile(sharedCleanStamp, cleanProfileStamp());
}

// One suite each, so that CTest runs them side by side.
using DamagedPlayerFileRunTest = DamagedProfileRunTest;
using DamagedUnitFilesRunTest = DamagedProfileRunTest;
using DamagedSettingsRunTest = DamagedProfileRunTest;
using ClosedDuringTheLeavingFadeRunTest = DamagedProfileRunTest;

}  // namespace

TEST_F(DamagedPlayerFileRunTest, TheBattleStartsOverEveryDamageAndTheLoadLogsIt) {
    runOverEveryDamage({{profileFile("TEST_BATTLE.plr"), Kind::Json, {}}}, [](Damage d) -> std::vector<std::string> {
        if (unreadable(d)) {
            return {"ERROR IN LOADING PLAYER FILE!"};
        }
        return {"PLAYER FILE VALUE \"seed\" HAS THE WRONG TYPE OR RANGE"};
    });
}

// The catalogue, the designs, the sprite sheets and the queen icons, all at
// once. The battle rebuilds its sheets (their replacement is checked) and
// draws its queens and their icons anew: the damage of those files is never
// read at start.
TEST_F(DamagedUnitFilesRunTest, TheBattleStartsOverEveryDamageAndTheReadersLogIt) {
    std::vector<DamagedFile> files = {{profileFile("TECH_TREE.json"), Kind::Json, {"part_num"}},
                                      {profileFile("SHIPS/mother_ship_1.json"), Kind::Json, {"part_type"}},
                                      {profileFile("SHIPS/frigate_ship_1.json"), Kind::Json, {"part_type"}},
                                      {profileFile("BATCH.plist"), Kind::Plist, {}},
                                      {profileFile("BATCH_ENEMY.plist"), Kind::Plist, {}},
                                      {profileFile("BATCH.png"), Kind::Picture, {}},
                                      {profileFile("BATCH_ENEMY.png"), Kind::Picture, {}}};
    for (const std::string& icon : icons_) {
        files.push_back({icon, Kind::Picture, {}});
    }
    runOverEveryDamage(files, [](Damage d) -> std::vector<std::string> {
        if (unreadable(d)) {
            return {"ERROR IN PARSING PARTS SPEC JSON", "ERROR IN PARSING SHIP SHAPE JSON"};
        }
        if (d == Damage::WrongTypes) {
            return {"PART SIZE ENUM ERROR", "outline: POINT 0 IS NOT A PAIR OF NUMBERS"};
        }
        return {"VALUE \"mass\" 1.23457e+15 OUTSIDE 0 TO 1e+07: HELD TO 1e+07", "outline: 10 COORDINATES OUTSIDE",
                "VALUE \"part_rotation\" 1.23457e+15 OUTSIDE -3600 TO 3600"};
    });
}

TEST_F(DamagedSettingsRunTest, AnUnreadableFileStopsTheProgramWithAMessageOtherDamageIsLogged) {
    // The switch into the test battle is spared, so that the battle runs.
    runOverEveryDamage({{"PLAYERS/conf.cfg", Kind::Json, {"boot_to_game"}}}, [](Damage d) -> std::vector<std::string> {
        if (unreadable(d)) {
            return {};
        }
        return {"\"res_w\" IS NOT AN INTEGER"};
    });
}

// The window closed while a lost battle fades out to its score screen, on
// the fixed script clock (the same moment on any machine): the ending
// director purges the fade, and with it the battle scene, its layer and its
// workers. A fade cut short once kept both of its scenes for good, and the
// battle's workers ran on until the program's exit. The player file is
// damaged as the suite above damages it with wrong types: the profile read
// back has no ships for the battle, which is lost before it starts.
TEST_F(ClosedDuringTheLeavingFadeRunTest, TheBattleIsReleasedWithTheFade) {
    const testing_support::TempDir folder;
    fs::copy(written_.path(), folder.path(), fs::copy_options::recursive);
    const std::string playerFile = folder.file(profileFile("TEST_BATTLE.plr"));
    writeFile(playerFile, damaged(readFile(playerFile), Kind::Json, Damage::WrongTypes, {}));
    folder.write("leave.script",
                 "wait log \"PLAYER HAS NO SHIPS FOR THE BATTLE: DEFEAT\" 60\n"
                 "wait log \"SCORE SCREEN FOR A DEFEAT\" 60\n"
                 "pause 0.5\n"
                 "close\n");
    const testing_support::ProgramRun run = testing_support::runProgram(
        "cd '" + folder.path() + "' && TESSARY_HEADLESS=1 TESSARY_SCRIPT='" + folder.file("leave.script") +
            "' TESSARY_SCRIPT_CLOCK=fixed " +
            "timeout 600 '" + TESSARY_BINARY + "'",
        folder.path());
    const std::string& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_FALSE(sanitizerReported(output)) << output;
    const std::size_t closed = output.find("AUTOMATION STEP 4: close");
    ASSERT_NE(closed, std::string::npos) << output;
    EXPECT_EQ(output.find("SCORE SCREEN IN PLACE"), std::string::npos) << "the close came after the fade:\n" << output;
    const std::size_t released = output.find("GAMELAYER RELEASED AND DESTROYED", closed);
    EXPECT_NE(released, std::string::npos) << output;
    EXPECT_LT(released, output.find("GL CONTEXT DESTROYED", closed)) << "released with the scenes:\n" << output;
    EXPECT_EQ(output.find("BATTLE WORKERS STILL RUNNING"), std::string::npos) << output;
}
