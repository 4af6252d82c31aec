/*
 * Checks that EnemyShapeLibrary reads hull pieces from a JSON file once and then serves them by
 * hull kind and piece. Each test writes small documents into a temporary directory, builds or
 * loads a library from there, and compares the sets with the captured log. The log shows whether a
 * file was read at all, which the sets alone could not tell. The shared library finds its file
 * through the game folder, so that folder has to be set before its first use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/GamePath.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::EnemyShapeLibrary;

namespace {

// Eleven members made of small triangles; enemy_wings_supply is the one left out. The counts
// differ, three queen tops against two heavy tops, so a size shows which member filled a set.
const char* const everyMember = R"({
    "queen_tops_attack": [[0, 0, 1, 0, 1, 1], [0, 0, 2, 0, 2, 2], [0, 0, 3, 0, 3, 3]],
    "queen_bottoms_attack": [[0, 0, 1, 0, 1, 1]], "queen_wings_attack": [[0, 0, 1, 0, 1, 1]],
    "enemy_hull_tops_light": [[0, 0, 1, 0, 1, 1]], "enemy_hull_bottoms_light": [[0, 0, 1, 0, 1, 1]],
    "enemy_wings_light": [[0, 0, 1, 0, 1, 1]], "enemy_hull_tops_heavy": [[0, 0, 1, 0, 1, 1], [0, 0, 5, 0, 5, 5]],
    "enemy_hull_bottoms_heavy": [[0, 0, 1, 0, 1, 1]], "enemy_wings_heavy": [[0, 0, 1, 0, 1, 1]],
    "enemy_hull_tops_supply": [[0, 0, 1, 0, 1, 1]], "enemy_hull_bottoms_supply": [[0, 0, 1, 0, 1, 1]]
})";

}  // namespace

TEST(EnemyShapeLibraryTest, FillsFifteenSetsFromTwelveMembers) {
    testing_support::TempDir dir;
    const std::string path = dir.write("enemy_shapes.shp", everyMember);
    // The capture must exist before the library, because the constructor already loads the file
    // and logs.
    testing_support::LogCapture log;
    EnemyShapeLibrary library(path);
    EXPECT_TRUE(log.contains("INIT ENEMY SHAPES FORM: " + path));
    EXPECT_TRUE(log.contains("VALID ENEMY SHAPES JSON"));
    // Both queen kinds get the same three tops.
    EXPECT_EQ(library.set(EnemyShapeLibrary::FirstQueen, EnemyShapeLibrary::Tops).size(), 3u);
    EXPECT_EQ(library.set(EnemyShapeLibrary::SecondQueen, EnemyShapeLibrary::Tops),
              library.set(EnemyShapeLibrary::FirstQueen, EnemyShapeLibrary::Tops));
    EXPECT_EQ(library.set(EnemyShapeLibrary::HeavyEnemy, EnemyShapeLibrary::Tops).size(), 2u);
    // The missing supply wings leave only that set empty.
    EXPECT_TRUE(library.set(EnemyShapeLibrary::SupplyEnemy, EnemyShapeLibrary::Wings).empty());
    EXPECT_EQ(library.set(EnemyShapeLibrary::SupplyEnemy, EnemyShapeLibrary::Bottoms).size(), 1u);
    EXPECT_STREQ(EnemyShapeLibrary::memberName(EnemyShapeLibrary::SupplyEnemy, EnemyShapeLibrary::Wings),
                 "enemy_wings_supply");

    // Loaded once with success: a later load reads nothing and changes nothing.
    const std::string other = dir.write("other.shp", R"({"enemy_hull_tops_heavy": [[9, 9, 9, 9]]})");
    testing_support::LogCapture again;
    EXPECT_EQ(library.load(other), 2);
    EXPECT_FALSE(again.contains("INIT ENEMY SHAPES"));
    // other.shp offers a single heavy top, so a size of 1 here would mean the second file had been
    // read.
    EXPECT_EQ(library.set(EnemyShapeLibrary::HeavyEnemy, EnemyShapeLibrary::Tops).size(), 2u);
}

TEST(EnemyShapeLibraryTest, MissingOrInvalidDocumentsLeaveEverySetEmpty) {
    testing_support::TempDir dir;
    // A file that does not exist, JSON cut off inside an array, and valid JSON whose root is an
    // array instead of an object.
    for (const std::string& path : {dir.file("none.shp"), dir.write("bad.shp", "{\"queen_tops_attack\": ["),
                                    dir.write("list.shp", "[1, 2]")}) {
        testing_support::LogCapture log;
        EnemyShapeLibrary library(path);
        EXPECT_TRUE(log.contains("ERROR IN PARSING ENEMY SHIP SHAPES")) << path;
        for (int kind = 0; kind < EnemyShapeLibrary::HullKindCount; ++kind) {
            for (int piece = 0; piece < EnemyShapeLibrary::PieceCount; ++piece) {
                EXPECT_TRUE(library
                                .set(static_cast<EnemyShapeLibrary::HullKind>(kind),
                                     static_cast<EnemyShapeLibrary::Piece>(piece))
                                .empty());
            }
        }
    }
}

// Expects the first load to be logged, so nothing else in the same process may have loaded the
// shared library before.
TEST(EnemyShapeLibraryTest, TheSharedLibraryIsReadOnceFromTheGameFolder) {
    testing_support::TempDir dir;
    dir.write("enemy_shapes.shp", everyMember);
    engine::setGameFolder(dir.path());
    testing_support::LogCapture log;
    game::ensureEnemyShapeLibrary();
    EXPECT_TRUE(log.contains("INIT ENEMY SHAPES FORM: " + dir.path() + "/enemy_shapes.shp"));
    const EnemyShapeLibrary* first = &game::enemyShapeLibrary();
    // The file now holds no members, so the three tops counted at the end can only come from the
    // first read.
    dir.write("enemy_shapes.shp", "{}");
    testing_support::LogCapture again;
    game::ensureEnemyShapeLibrary();
    EXPECT_EQ(&game::enemyShapeLibrary(), first);
    EXPECT_FALSE(again.contains("INIT ENEMY SHAPES"));
    EXPECT_EQ(first->set(EnemyShapeLibrary::FirstQueen, EnemyShapeLibrary::Tops).size(), 3u);
    engine::setGameFolder("");
}
