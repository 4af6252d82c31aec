// The shipped example designs against a new commander's catalogue, and the
// list of designs the import panel may read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ImportCandidates.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
// Held as a std::string so that SetUp can join file names to it with +.
const std::string sourceAssets = TESSARY_SOURCE_ASSETS;

// Gives each test its own temporary game folder holding copies of four balance files, so the tests
// can write commanders and settings there without touching the source tree. Googletest builds a
// new fixture object for each test, and TearDown puts the process-wide state back.
class ExampleDesignsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before the loads below overwrite the global tables; TearDown assigns these copies
        // back.
        savedDifficulty_ = game::difficultyBalance();
        savedParts_ = game::partBalance();
        engine::setHeadless(true);
        // The shape library is asked for while the game folder is still the source tree, because
        // the temporary folder receives no shape files.
        engine::setGameFolder(sourceAssets);
        game::PartShapeLibrary::instance();
        // An empty JSON object serves as the settings file. It is also the target of the link in
        // the second test.
        folder_.write("PLAYERS/conf.cfg", "{}");
        fs::create_directories(folder_.file("BALANCE"));
        for (const char* file : {"SHIP_PART_SPECS.json", "DIFFICULTY.json", "EXAMPLE_MOTHERSHIP.json",
                                 "EXAMPLE_DESTROYER.json"}) {
            fs::copy_file(sourceAssets + "/BALANCE/" + file, folder_.file(std::string("BALANCE/") + file));
        }
        engine::setGameFolder(folder_.path());
        engine::setLogFolder(folder_.path());
        // Unusable settings are recorded as a test failure here.
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        game::loadDifficultyValuesFrom(folder_.file("BALANCE/DIFFICULTY.json"));
        game::loadPartBalanceFrom(folder_.file("BALANCE/SHIP_PART_SPECS.json"));
        // A fixed clock and a fixed seed keep the generated catalogue from varying between runs.
        game::TechTree::setClock([] { return int64_t{1700000000}; });
        engine::gameSrand(77u);
    }
    void TearDown() override {
        // Profiles made in a test body are already destroyed when TearDown runs, so the global
        // state must not keep a pointer to one.
        game::GameState::instance().profile = nullptr;
        game::TechTree::setClock(nullptr);
        game::GameSettings::setExitHandler(nullptr);
        game::difficultyBalance() = savedDifficulty_;
        game::partBalance() = savedParts_;
        engine::setGameFolder("");
        engine::setLogFolder("");
    }

    testing_support::TempDir folder_;

private:
    game::DifficultyBalance savedDifficulty_;
    game::PartBalance savedParts_;
};

TEST_F(ExampleDesignsTest, BothExamplesImportWholeIntoANewCatalogueAndAreValid) {
    game::PlayerProfile profile("Newcomer", game::ColorSchemeTable::build()[1]);
    game::TechTree tree(profile);
    // Stages are added until progress reaches 100; the cap of 40 ends the loop if progress stalls.
    for (int stage = 0; stage < 40 && profile.techTreeProgress < 100; ++stage) {
        ASSERT_TRUE(tree.generatePartStage(profile, profile.techTreeProgress, static_cast<float>(stage)));
    }
    profile.techTree = &tree;

    // Class 2 goes by frigate in the limit and the slot file names, but by destroyer in the listed
    // titles.
    const struct {
        int32_t shipClass;
        int32_t partLimit;
    } classes[] = {{0, profile.partCountLimitMother}, {2, profile.partCountLimitFrigate}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.shipClass);
        const std::vector<game::ImportCandidate> listed = game::listImportCandidates(c.shipClass);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.front().owner, "EXAMPLE");
        game::ShipDesign design;
        ASSERT_TRUE(design.loadFromFile(true, listed.front().path, &profile));
        // The loaded design keeps its JSON document, so comparing the two counts shows whether
        // loading dropped a part.
        const Json::Value& stored = design.document["ship"]["parts"];
        EXPECT_EQ(design.parts.size(), stored.size()) << "every part finds its match";
        EXPECT_LE(static_cast<int32_t>(design.parts.size()), c.partLimit);
        for (const std::unique_ptr<game::ShipDesignPart>& part : design.parts) {
            const game::PartSpec* entry = tree.findPartSpec(part->partId);
            ASSERT_NE(entry, nullptr);
            EXPECT_NE(entry->unlock_state, game::PartReserved) << part->partId;
        }

        game::DesignModelServices services;
        services.gameClock = [] { return 10.0f; };
        services.profile = &profile;
        const auto [columns, rows] = game::DesignModel::largestBuildArea();
        game::DesignModel model(columns, rows, services);
        // The call stands first, so it runs for both classes; a false result is accepted only for
        // class 0.
        ASSERT_TRUE(model.setShipClass(c.shipClass, true) || c.shipClass == 0);
        game::showShipDesign(model, design);
        EXPECT_EQ(model.parts().size(), design.parts.size());
        game::ValidationRules rules = game::ValidationRules::current(&profile, c.shipClass);
        // Switched on here so that the check does not depend on what current() chose.
        rules.enabled = true;
        game::ShipDesignValidator validator;
        validator.validate(model, true, rules, 10.0f);
        EXPECT_TRUE(validator.valid()) << ::testing::PrintToString(validator.errorLines());
        model.clearDesign();
    }
    // The tree is declared after the profile and so destroyed before it; the profile must not be
    // left pointing at it.
    profile.techTree = nullptr;
}

TEST_F(ExampleDesignsTest, OnlyTheSlotFilesOfValidCommandersAreListed) {
    // Ada's slots 2 and 6 and a slot 7; a folder and a link posing as slot
    // files; commanders whose names may not be paths.
    const char* const files[] = {"PLAYERS/Ada/SHIPS/mother_ship_2.json", "PLAYERS/Ada/SHIPS/mother_ship_6.json",
                                 "PLAYERS/Ada/SHIPS/mother_ship_7.json", "PLAYERS/Ada/SHIPS/frigate_ship_1.json",
                                 "PLAYERS/Bo/SHIPS/mother_ship_1.json",  "PLAYERS/a.b/SHIPS/mother_ship_1.json"};
    for (const char* file : files) {
        // The content is a bare object, yet some of these files are expected in the list, so
        // listing does not need a complete design.
        folder_.write(file, "{}");
    }
    fs::create_directories(folder_.file("PLAYERS/Cyd/SHIPS/mother_ship_1.json"));
    fs::create_directories(folder_.file("PLAYERS/Eve/SHIPS"));
    // The target is an existing regular file, so a missing target cannot be what keeps the link
    // out.
    ASSERT_EQ(::symlink(folder_.file("PLAYERS/conf.cfg").c_str(), folder_.file("PLAYERS/Eve/SHIPS/mother_ship_3.json").c_str()), 0);

    std::vector<std::string> titles;
    for (const game::ImportCandidate& candidate : game::listImportCandidates(0)) {
        titles.push_back(candidate.owner + ": " + candidate.title);
        EXPECT_FALSE(candidate.fileTime.empty());
        // C time functions such as ctime end their text with a newline, which must not reach the
        // list.
        EXPECT_NE(candidate.fileTime.back(), '\n');
    }
    // Comparing the whole vector checks the order and that nothing else slipped in: of Ada's slots
    // 2, 6 and 7 only 2 and 6 remain, and Bo, a.b, Cyd and Eve are absent.
    EXPECT_EQ(titles, (std::vector<std::string>{"EXAMPLE: example mothership", "Ada: mother 2", "Ada: mother 6"}));
    std::vector<std::string> destroyers;
    for (const game::ImportCandidate& candidate : game::listImportCandidates(2)) {
        destroyers.push_back(candidate.owner + ": " + candidate.title);
    }
    EXPECT_EQ(destroyers, (std::vector<std::string>{"EXAMPLE: example destroyer", "Ada: destroyer 1"}));
}

}  // namespace
