/*
 * Checks that part size names, numeric codes and pixel footprints agree with each other, and that
 * a kind with a generated pixel size maps to the right code. Names and codes must convert both
 * ways. Unknown input has a fixed answer in each direction: -1 for a name, an empty name and a
 * zero footprint for a code, and no value for a kind and pixel size that do not fit together.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/catalogue/PartSize.h"
#include "game/shell/UnitType.h"

using namespace game;

TEST(PartSizeTest, NamesCodesAndFootprintsAreOneTable) {
    struct Case {
        const char* name;
        int32_t code;
        float width;
        float height;
    };
    // Codes 1 and 4 have valid names but a footprint of 0 by 0, so a zero width alone does not
    // prove that a code is invalid.
    const Case cases[] = {
        {"PART_SIZE_ONE_SQUARE", 0, 64, 64},
        {"PART_SIZE_TWO_SQUARES_HORIZONTAL_LEFT", 1, 0, 0},
        {"PART_SIZE_TWO_SQUARES_VERTICAL_DOWN", 4, 0, 0},
        {"PART_SIZE_TWO_BY_TWO", 5, 128, 128},
        {"PART_SIZE_EIGHT_BY_EIGHT", 9, 512, 512},
        {"PART_SIZE_THREE_BY_FOUR", 10, 192, 256},
        {"PART_SIZE_ONE_BY_TWO", 12, 64, 128},
        {"PART_SIZE_THREE_BY_SIX", 13, 192, 384},
        {"PART_SIZE_TWO_SQUARES_HORIZONTAL_CENTER", 15, 128, 64},
        {"PART_SIZE_FOUR_SQUARES_HORIZONTAL_CENTER", 17, 256, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(partSizeFromName(c.name), c.code);
        EXPECT_EQ(partSizeName(c.code), c.name);
        EXPECT_EQ(partSizeToPixels(c.code).width, c.width);
        EXPECT_EQ(partSizeToPixels(c.code).height, c.height);
    }
    // Every code round-trips through its name.
    for (int32_t code = 0; code < PART_SIZE_MAX; ++code) {
        EXPECT_EQ(partSizeFromName(partSizeName(code)), code);
    }
    // The lookup is exact: the end marker is not a size, and neither another letter case nor a
    // trailing space is forgiven.
    for (const char* none : {"PART_SIZE_MAX", "", "part_size_one_square", "PART_SIZE_ONE_SQUARE "}) {
        EXPECT_EQ(partSizeFromName(none), -1) << '"' << none << '"';
    }
    for (int32_t code : {-1, 18, 1000}) {
        EXPECT_EQ(partSizeToPixels(code).width, 0.0f);
        EXPECT_TRUE(partSizeName(code).empty());
    }
}

TEST(PartSizeTest, GeneratedPixelSizesNameTheirSizeByKind) {
    // Engines are twice as long as wide.
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_ENGINE, 64), PART_SIZE_ONE_BY_TWO);
    // The pixel argument is the width: 128 is two squares of 64, and the doubled length makes
    // four.
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_ENGINE, 128), PART_SIZE_TWO_BY_FOUR);
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_ENGINE, 192), PART_SIZE_THREE_BY_SIX);
    EXPECT_FALSE(partSizeForPixels(UNIT_SHIP_PART_ENGINE, 256));
    // Everything else is square.
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_REACTOR, 512), PART_SIZE_EIGHT_BY_EIGHT);
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_TURRET_BASIC, 64), PART_SIZE_ONE_SQUARE);
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_TURRET_LASER, 384), PART_SIZE_SIX_BY_SIX);
    EXPECT_EQ(partSizeForPixels(UNIT_SHIP_PART_SHIELD_GENERATOR, 256), PART_SIZE_FOUR_BY_FOUR);
    // 192 is a good width for an engine but not for this turret, so the kind decides which sizes
    // exist.
    EXPECT_FALSE(partSizeForPixels(UNIT_SHIP_PART_TURRET_BASIC, 192));
    EXPECT_FALSE(partSizeForPixels(UNIT_SHIP_PART_REACTOR, 700));
}
