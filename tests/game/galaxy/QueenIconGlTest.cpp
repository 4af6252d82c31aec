/*
 * Draws queen icons with the real graphics, reads the written PNG files back and checks their
 * pixels. The fixture sends the game folder to a temporary directory and registers the icon
 * renderer, so generating a queen also writes her icon into the profile's QUEEN_ICONS folder. The
 * tests compare that file with the layout computed from the same queen, load it as the map does,
 * and make the writing fail to see the fallback symbol. The last test puts ten icons on one sheet
 * to look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GuiGlFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "game/battle/EnemyStrain.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxySprites.h"
#include "game/galaxy/QueenGeneration.h"
#include "game/galaxy/QueenIcon.h"
#include "game/graphics/EnemyShapeLibrary.h"
#include "game/shell/ColorScheme.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using game::GalaxyQueen;

namespace {

const std::string assets = TESSARY_ASSETS_DIR;

// A decoded PNG, top row first, colours premultiplied by alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Channel c of the pixel at (x, y) counted from the bottom left, as the
    // icon's layout counts; 0 outside.
    uint8_t at(int x, int y, int c) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        // The data starts with the top row, so y is turned over: in a picture 50 high, y = 0 reads
        // row 49.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        return rgba[(row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)];
    }
};

// A file that cannot be decoded gives a picture of size 0, which the size checks of the callers
// then report.
Picture readPicture(const std::string& path) {
    Picture picture;
    auto* image = new engine::Image();
    if (image->initWithImageFile(path)) {
        picture.width = image->getWidth();
        picture.height = image->getHeight();
        // The pixels are copied because the image owns its buffer and is released right after.
        picture.rgba.assign(image->getData(), image->getData() + image->getDataLength());
    }
    image->release();
    return picture;
}

// Takes red from 217, green from 163 to 209 and blue below 60, nearly opaque. The doors' yellow
// has a green above 209 and so does not count as gold.
bool golden(const uint8_t* p) {
    return p[3] > 200 && std::abs(p[0] - 240) < 24 && std::abs(p[1] - 186) < 24 && p[2] < 60;
}

// A profile whose QUEEN_ICONS folder the icons go to, the shipped enemy
// ranges and shapes, and the icon graphics registered as at start-up.
class QueenIconGlTest : public gui_test::GuiGlTest {
protected:
    QueenIconGlTest() : shapes_(assets + "/enemy_shapes.shp") {}

    void SetUp() override {
        GuiGlTest::SetUp();
        // A return from the base SetUp does not end this one, so a skipped test has to be noticed
        // here before the global state is changed.
        if (IsSkipped()) {
            return;
        }
        folder_.write("PLAYERS/conf.cfg", "{}");
        engine::setGameFolder(folder_.path());
        engine::setHeadless(true);
        game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
        // The temporary folder is searched first, so a player's icon is found there, while shipped
        // files such as the queen symbol still come from the assets.
        engine::FileUtils::instance()->setSearchPaths({folder_.path() + "/", assets + "/"});
        savedRanges_ = game::enemyBalance();
        game::loadEnemyDifficultyRangesFrom(assets + "/BALANCE/DIFFICULTY.json");
        game::setStrainPartLookup([](int32_t) { return std::optional<game::StrainPartSpec>(); });
        game::setQueenTextureCounter(0);
        game::registerQueenIconGraphics();
        // The name is also the folder name under PLAYERS that iconPath builds on; the two must
        // stay the same.
        profile_ = std::make_unique<game::PlayerProfile>("IconTester", game::ColorScheme{});
        game::GameState::instance().profile = profile_.get();
    }
    void TearDown() override {
        // The global pointer is cleared before the profile is destroyed, so it never points at a
        // freed object.
        game::GameState::instance().profile = nullptr;
        profile_.reset();
        game::setQueenIconRenderer(nullptr);
        game::setGalaxySpriteLoader(nullptr);
        game::setStrainPartLookup(nullptr);
        game::enemyBalance() = savedRanges_;
        game::GameSettings::setExitHandler(nullptr);
        engine::setGameFolder("");
        GuiGlTest::TearDown();
    }

    // Generates (and so draws) a queen; each call advances the profile's count.
    std::unique_ptr<GalaxyQueen> generate(float score, int queenType, uint32_t seed) {
        auto queen = std::make_unique<GalaxyQueen>();
        queen->queenType = queenType;
        engine::RandomGenerator random(seed);
        game::generateGalaxyQueen(*queen, score, random, shapes_);
        // The texture id follows this count and the file name carries the id. Without the step
        // every queen would write to the same file.
        profile_->queensCreated += 1;
        drainPool();
        return queen;
    }

    std::string iconPath(const GalaxyQueen& queen) const {
        return folder_.file("PLAYERS/IconTester/QUEEN_ICONS/" + queen.spriteName);
    }

    testing_support::TempDir folder_;
    game::EnemyShapeLibrary shapes_;
    std::unique_ptr<game::PlayerProfile> profile_;

private:
    game::EnemyBalance savedRanges_;
};

}  // namespace

TEST_F(QueenIconGlTest, IconsShowTheHullTheDoorsAndTheBorderOfTheirType) {
    struct Case {
        float score;
        int type;
        int pixels;
    };
    // Each type appears once and the score alone sets the size, from 26 pixels at score 1 to 74 at
    // score 100.
    for (const Case& c : {Case{100.0f, 8, 74}, Case{1.0f, 5, 26}, Case{40.0f, 7, 45}, Case{50.0f, 6, 50}}) {
        SCOPED_TRACE(c.type);
        const auto queen = generate(c.score, c.type, 5);
        ASSERT_NE(queen->spriteName, "-");
        EXPECT_EQ(queen->spriteName, "QUEEN_ICON_" + std::to_string(queen->queenStrain->textureId) + ".png");
        const Picture picture = readPicture(iconPath(*queen));
        ASSERT_EQ(picture.width, c.pixels);
        ASSERT_EQ(picture.height, c.pixels);

        game::QueenIconLayout layout;
        // The layout counts from the bottom left, as Picture::at does, so its door positions can
        // be used as pixel positions without turning them over.
        ASSERT_TRUE(game::queenIconLayout(*queen, layout));
        // The margin stays clear; the hull's middle shows the strain colour.
        for (int i = 0; i < c.pixels; ++i) {
            EXPECT_EQ(picture.at(i, 0, 3), 0);
            EXPECT_EQ(picture.at(0, i, 3), 0);
        }
        const engine::RgbColor fill = queen->queenStrain->color;
        const int middle = c.pixels / 2;
        // The middle has to be opaque: only then do the premultiplied colours equal the strain's
        // colour. The tolerance of 2 allows for rounding.
        EXPECT_EQ(picture.at(middle, middle, 3), 255);
        EXPECT_NEAR(picture.at(middle, middle, 0), fill.r, 2);
        EXPECT_NEAR(picture.at(middle, middle, 1), fill.g, 2);
        // Every door in use shows yellow.
        for (const engine::Point& dot : layout.doorDots) {
            const int x = static_cast<int>(dot.x);
            const int y = static_cast<int>(dot.y);
            EXPECT_GT(picture.at(x, y, 0), 200) << dot.x << ", " << dot.y;
            EXPECT_GT(picture.at(x, y, 1), 200);
            EXPECT_LT(picture.at(x, y, 2), 80);
        }
        // Gold away from the dots (whose rims blend yellow into the fill).
        int gold = 0;
        for (int y = 0; y < c.pixels; ++y) {
            for (int x = 0; x < c.pixels; ++x) {
                // Pixels up to 2 beyond a dot's radius are left out as well, since the blended rim
                // could pass for gold.
                const bool nearDot = std::any_of(layout.doorDots.begin(), layout.doorDots.end(), [&](engine::Point d) {
                    return std::hypot(d.x - static_cast<float>(x), d.y - static_cast<float>(y)) <
                           layout.dotRadius + 2.0f;
                });
                const uint8_t pixel[4] = {picture.at(x, y, 0), picture.at(x, y, 1), picture.at(x, y, 2),
                                          picture.at(x, y, 3)};
                gold += !nearDot && golden(pixel) ? 1 : 0;
            }
        }
        // The border has to give more gold pixels than the icon is wide, so at least 75 in the
        // icon of 74; a few stray pixels are not enough. The other two types must show none at
        // all.
        if (c.type == 7 || c.type == 8) {
            EXPECT_GT(gold, c.pixels) << "a golden border runs round the hull";
        } else {
            EXPECT_EQ(gold, 0);
        }

        // The map loads the icon from the player's folder.
        ASSERT_TRUE(queen->loadIcon());
        EXPECT_EQ(queen->icon->getContentSize(),
                  engine::Size(static_cast<float>(c.pixels), static_cast<float>(c.pixels)));
        EXPECT_EQ(queen->icon->getAnchorPoint(), engine::Point(0.5f, 0.5f));
        queen->releaseIcon();
    }
}

TEST_F(QueenIconGlTest, AnIconThatCannotBeWrittenLeavesTheQueenOnTheSymbol) {
    // The icon folder is a file: nothing can be written into it.
    std::filesystem::remove_all(folder_.file("PLAYERS/IconTester/QUEEN_ICONS"));
    // A file now has the folder's name, so the folder cannot be made again at that path.
    folder_.write("PLAYERS/IconTester/QUEEN_ICONS", "not a folder");
    testing_support::LogCapture log;
    const auto queen = generate(60.0f, 6, 8);
    EXPECT_TRUE(log.contains("QUEEN ICON FOLDER"));
    EXPECT_EQ(queen->spriteName, "-") << "never the name of a missing file";
    EXPECT_EQ(queen->childStrains.size(), 4u) << "the queen itself is complete";
    // The map shows the shipped queen symbol in its place.
    ASSERT_TRUE(queen->loadIcon());
    EXPECT_EQ(queen->icon->getContentSize(), engine::Size(64.0f, 64.0f));
    queen->releaseIcon();

    // Without a profile there is no folder: no icon either.
    game::GameState::instance().profile = nullptr;
    // Only the global pointer was cleared; the fixture still owns the profile. The renderer is
    // called directly, with a queen that is already complete.
    EXPECT_EQ(game::renderQueenIcon(*queen), "");
    EXPECT_EQ(queen->spriteName, "-");
}

TEST_F(QueenIconGlTest, ContactSheetOfTenQueensAcrossTheScoreRange) {
    // Ten queens from score 1 to 100, all four types, drawn at their own size
    // on the galaxy map's dark backdrop and again four times larger below.
    constexpr int cell = 80;
    constexpr int zoom = 4;
    constexpr int count = 10;
    const int width = cell * zoom * 5;
    const int height = cell + cell * zoom * 2;
    // The sheet is 1600 by 720: a row of cells 80 high at the top, of which ten fill 800 pixels,
    // and below it two rows of five cells of 320.
    std::vector<uint8_t> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 8;
        sheet[i + 1] = 12;
        sheet[i + 2] = 24;
        sheet[i + 3] = 255;
    }
    // The source colours are already multiplied by alpha, so only the backdrop is scaled. A
    // channel of 100 with alpha 128 over 24 gives 100 + 24 * 127 / 255 = 111. No channel exceeds
    // its alpha, so the sum stays within 255. The position is not checked and must lie on the
    // sheet.
    auto blend = [&sheet, width](int x, int y, const uint8_t* p) {
        uint8_t* out =
            &sheet[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        for (int c = 0; c < 3; ++c) {
            out[c] = static_cast<uint8_t>(p[c] + out[c] * (255 - p[3]) / 255);
        }
    };
    int previousSize = 0;
    for (int i = 0; i < count; ++i) {
        // The scores run 1, 12, 23 up to 100 and the types go round from 5 to 8.
        const float score = 1.0f + 11.0f * static_cast<float>(i);
        const auto queen = generate(score, 5 + i % 4, 100 + static_cast<uint32_t>(i));
        ASSERT_NE(queen->spriteName, "-");
        const Picture picture = readPicture(iconPath(*queen));
        EXPECT_GE(picture.width, previousSize) << "stronger queens get larger icons";
        previousSize = picture.width;
        // Each icon is centred in its cell: one 26 wide starts 27 pixels in. Icons must not be
        // larger than 80, or the offset turns negative.
        const int nativeX = i * cell + (cell - picture.width) / 2;
        const int nativeY = (cell - picture.height) / 2;
        // Queen 7, for example, goes to column 2 of the second row, whose cell starts at (640,
        // 400).
        const int bigX = (i % 5) * cell * zoom + (cell * zoom - picture.width * zoom) / 2;
        const int bigY = cell + (i / 5) * cell * zoom + (cell * zoom - picture.height * zoom) / 2;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Read directly and not through at(), because the sheet's rows also run from the
                // top and must not be turned over.
                const uint8_t* p =
                    &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                   static_cast<std::size_t>(x)) *
                                  4];
                blend(nativeX + x, nativeY + y, p);
                // Each pixel becomes a block of 4 by 4 without smoothing, so single pixels can be
                // made out.
                for (int dy = 0; dy < zoom; ++dy) {
                    for (int dx = 0; dx < zoom; ++dx) {
                        blend(bigX + x * zoom + dx, bigY + y * zoom + dy, p);
                    }
                }
            }
        }
    }
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(sheet.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
    // The name is relative, so the sheet lands in the working directory of the test run. Its
    // pixels are not compared with anything.
    EXPECT_TRUE(image->writeToFile("queen_icons_sheet.png"));
    image->release();
}
