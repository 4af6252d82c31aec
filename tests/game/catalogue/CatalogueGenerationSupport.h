#pragma once
// Common ground of the tests that build catalogue parts: a profile "Ada" in
// a temporary game folder that holds the shipped part balance, the shipped
// part shape library (read once per test program, from the source tree), a
// fixed creation clock, and the sprite painter and the part balance restored
// after each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ProfileTestSupport.h"
#include "engine/platform/GamePath.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartShapeLibrary.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"

namespace catalogue_test {

// The process-wide shape library, read from the shipped file the first time.
inline void ensureShippedShapeLibrary() {
    const std::string gameFolder = engine::gameFolder();
    engine::setGameFolder(TESSARY_SOURCE_ASSETS);
    game::PartShapeLibrary::instance();
    engine::setGameFolder(gameFolder);
}

class CatalogueProfileTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ensureShippedShapeLibrary();
        ProfileTest::SetUp();
        savedBalance_ = game::partBalance();
        std::filesystem::create_directories(folder.file("BALANCE"));
        std::filesystem::copy_file(std::string(TESSARY_SOURCE_ASSETS) + "/BALANCE/SHIP_PART_SPECS.json",
                                   folder.file("BALANCE/SHIP_PART_SPECS.json"));
        game::TechTree::setClock([] { return int64_t{1700000000}; });
        profile = std::make_unique<game::PlayerProfile>("Ada", scheme());
    }
    void TearDown() override {
        tree.reset();
        profile.reset();
        game::setPartSpritePainter(nullptr);
        game::TechTree::setClock(nullptr);
        game::partBalance() = savedBalance_;
        ProfileTest::TearDown();
    }

    game::TechTree& newTree() {
        tree = std::make_unique<game::TechTree>(*profile);
        return *tree;
    }
    std::string treeFile() const { return folder.file("PLAYERS/Ada/TECH_TREE.json"); }

    std::unique_ptr<game::PlayerProfile> profile;
    std::unique_ptr<game::TechTree> tree;

private:
    game::PartBalance savedBalance_;
};

}  // namespace catalogue_test
