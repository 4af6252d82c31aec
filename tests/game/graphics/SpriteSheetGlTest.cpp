#include <gtest/gtest.h>

#include <filesystem>

#include "GraphicsGlSupport.h"
#include "SheetFixtures.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/EnemyStrain.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/StrainPictures.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureTools.h"
#include "game/graphics/UnitData.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"
#include "support/PixelDifference.h"
#include "support/TempDir.h"

using engine::Point;
using namespace game;
namespace fs = std::filesystem;

namespace {

const char* const fixedPlayerFrames[] = {"turret_recharge_dot_friendly.png", "friendly_bullet.png", "enemy_bullet.png",
                                         "friendly_missile.png", "bullet_big.png", "bullet_big_trail_0.png",
                                         "barrel_flame_small.png"};
const char* const fixedEnemyFrames[] = {
    "light_enemy_turret.png",   "turret_recharge_dot_queen.png", "queen_reactor_base.png",
    "queen_reactor_outer_core.png", "queen_reactor_inner_core.png", "queen_reactor_glow_effect.png",
    "queen_engine_flame.png",   "queen_spawn_point_base.png",    "spawn_glow_sprite.png",
    "queen_engine.png",         "enemy_engine.png",              "enemy_ship_engine.png",
    "engine_light_128.png"};

// The frame names of a written sheet's property list.
std::vector<std::string> framesOf(const std::string& plist) {
    std::vector<std::string> names;
    engine::Dictionary* sheet = engine::FileUtils::instance()->createDictionaryFromFile(plist);
    if (sheet == nullptr) {
        return names;
    }
    if (auto* frames = dynamic_cast<engine::Dictionary*>(sheet->objectForKey("frames"))) {
        for (auto* e = frames->first(); e != nullptr; e = e->next) {
            names.push_back(e->textKey);
        }
    }
    sheet->release();
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class SpriteSheetGlTest : public graphics_test::GraphicsGlTest {
protected:
    void SetUp() override {
        GraphicsGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        fs::copy_file(std::string(TESSARY_ASSETS_DIR) + "/enemy_shapes.shp", folder_.file("enemy_shapes.shp"));
        scenario_ = std::make_unique<graphics_test::SheetScenario>(folder_.path(), 1, 2);
    }
    void TearDown() override {
        scenario_.reset();
        GraphicsGlTest::TearDown();
    }

    // Steps the build until it is done; returns the calls it took.
    int runBuild(int32_t& state) {
        int calls = 0;
        while (state < BatchBuildDone && calls < 50) {
            TextureBank::instance().buildBatchSheets(state);
            ++calls;
        }
        return calls;
    }

    // The calls a build that draws every strain takes: eight steps, the
    // enemy step once more for each strain after the first.
    int wholeBuildCalls() const {
        int strains = 0;
        for (const QueenStrains& queen : scenario_->queens()) {
            strains += 1 + static_cast<int>(queen.children.size());
        }
        return 8 + strains - 1;
    }

    // Draws a queen, her ships, the mothership, a destroyer and bullets from
    // the two sheets (and one fixed picture beside its own file) into the
    // window, keeps the picture in the build folder and checks what shows.
    void drawUnitsFromSheets();

    std::unique_ptr<graphics_test::SheetScenario> scenario_;
};

void SpriteSheetGlTest::drawUnitsFromSheets() {
    TextureBank& bank = TextureBank::instance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::instance();

    engine::SpriteBatchNode* player = bank.playerSheetBatch();
    engine::SpriteBatchNode* enemy = bank.enemySheetBatch();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(enemy, nullptr);
    root_->addChild(enemy);
    root_->addChild(player);
    auto place = [cache](engine::SpriteBatchNode* batch, const std::string& frame, Point at, float scale) {
        engine::Sprite* sprite = engine::Sprite::createFromFrame(cache->frameByName(frame));
        if (sprite != nullptr) {
            sprite->setPosition(at);
            sprite->setScale(scale);
            batch->addChild(sprite);
        }
        return sprite;
    };
    const QueenStrains& queen = scenario_->queens().front();
    ASSERT_NE(place(enemy, queen.queen->textureFileName, Point(220.0f, 330.0f), 0.9f), nullptr);
    ASSERT_NE(place(enemy, queen.children[0]->textureFileName, Point(470.0f, 520.0f), 1.0f), nullptr);
    ASSERT_NE(place(enemy, queen.children[1]->textureFileName, Point(560.0f, 520.0f), 1.0f), nullptr);
    engine::Sprite* mother = place(player, "mother_ship_1.png", Point(600.0f, 300.0f), 0.8f);
    ASSERT_NE(mother, nullptr);
    ASSERT_NE(place(player, "A0DESTROYER.png", Point(620.0f, 110.0f), 0.8f), nullptr);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(place(player, "friendly_bullet.png", Point(430.0f + 12.0f * static_cast<float>(i), 300.0f + 9.0f * static_cast<float>(i)), 1.0f), nullptr);
    }
    ASSERT_NE(place(player, "bullet_big.png", Point(420.0f, 200.0f), 0.6f), nullptr);
    // The same picture from the sheet and from its own file, side by side.
    ASSERT_NE(place(enemy, "queen_engine.png", Point(100.0f, 60.0f), 1.0f), nullptr);
    engine::Sprite* direct = engine::Sprite::createFromFile("queen_engine.png");
    ASSERT_NE(direct, nullptr);
    direct->setPosition(Point(220.0f, 60.0f));
    root_->addChild(direct);

    drawFrame();
    saveScreenshot("sprite_sheet_battle");
    const std::vector<testing_support::Rgba8> pixels = window_->pixels();
    const auto pixel = [&pixels](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * windowWidth + static_cast<std::size_t>(x)];
    };
    const auto lit = [&pixel](int x, int y) {
        const testing_support::Rgba8 p = pixel(x, y);
        return p.r + p.g + p.b > 90;
    };
    EXPECT_TRUE(lit(220, 330));  // the queen's hull
    EXPECT_TRUE(lit(600, 300));  // the mothership's hull
    EXPECT_TRUE(lit(430, 300));  // a bolt
    EXPECT_TRUE(lit(420, 200));  // the plasma shell
    EXPECT_FALSE(lit(790, 590));
    // The sheet's copy matches the file's, pixel for pixel within rounding.
    int differing = 0;
    for (int y = 30; y < 90; ++y) {
        for (int x = -48; x < 48; ++x) {
            const testing_support::Rgba8 a = pixel(100 + x, y);
            const testing_support::Rgba8 b = pixel(220 + x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24 ? 1 : 0;
        }
    }
    EXPECT_LT(differing, 60);
}

}  // namespace

TEST_F(SpriteSheetGlTest, EightStepsWriteBothSheetsUnitsDrawFromThemAndTheReloadFindsTheSameFrames) {
    TextureBank& bank = TextureBank::instance();
    GameState::instance().createBatchSprites = true;
    int32_t state = BatchBuildStart;
    EXPECT_EQ(runBuild(state), wholeBuildCalls());
    EXPECT_TRUE(bank.playerSheetWritten);
    EXPECT_TRUE(bank.enemySheetWritten);
    EXPECT_EQ(bank.retainBalance, 0);
    EXPECT_TRUE(GameState::instance().createBatchSprites);
    const std::string folder = scenario_->profile().profileFolder();
    EXPECT_EQ(bank.lastPlayerPng, folder + "/BATCH.png");
    EXPECT_EQ(bank.lastEnemyPlist, folder + "/BATCH_ENEMY.plist");
    ASSERT_NE(bank.playerSheetBatch(), nullptr);
    ASSERT_NE(bank.enemySheetBatch(), nullptr);

    const std::vector<std::string> player = framesOf(bank.lastPlayerPlist);
    const std::vector<std::string> enemy = framesOf(bank.lastEnemyPlist);
    for (const std::string& name : scenario_->playerFrames()) {
        EXPECT_TRUE(contains(player, name)) << name;
    }
    for (const char* name : fixedPlayerFrames) {
        EXPECT_TRUE(contains(player, name)) << name;
    }
    for (const std::string& name : scenario_->enemyFrames()) {
        EXPECT_TRUE(contains(enemy, name)) << name;
    }
    for (const char* name : fixedEnemyFrames) {
        EXPECT_TRUE(contains(enemy, name)) << name;
    }
    // Each part picture once, however many parts use it.
    EXPECT_EQ(std::count(player.begin(), player.end(), scenario_->partSprites.at(5)[0]), 1);

    // Ship records gave their pictures to the sheet; bullets keep theirs.
    ASSERT_NE(bank.unitData(TextureBank::motherShipKey), nullptr);
    EXPECT_EQ(bank.unitData(TextureBank::motherShipKey)->getSprite(), nullptr);
    ASSERT_NE(bank.unitData(UNIT_FRIENDLY_BULLET), nullptr);
    EXPECT_NE(bank.unitData(UNIT_FRIENDLY_BULLET)->getSprite(), nullptr);
    ASSERT_NE(bank.unitData(UNIT_MISSILE_FRIENDLY), nullptr);
    EXPECT_EQ(bank.unitData(UNIT_MISSILE_FRIENDLY)->outline.size(), 4u);
    // The destroyer designs got their records; the open slot without one none.
    EXPECT_EQ(scenario_->designUnitData.count(0), 1u);
    EXPECT_EQ(scenario_->designUnitData.count(2), 1u);
    EXPECT_EQ(scenario_->designUnitData.count(1), 0u);

    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::instance();
    for (const std::string& name : player) {
        EXPECT_NE(cache->frameByName(name), nullptr) << name;
    }
    const uint32_t builtFrames = cache->frameCount();
    drawUnitsFromSheets();

    // The next battle without new sheets reloads them in one call.
    GameState::instance().createBatchSprites = false;
    state = BatchBuildStart;
    EXPECT_EQ(runBuild(state), 1);
    cache = engine::SpriteFrameCache::instance();
    EXPECT_EQ(cache->frameCount(), builtFrames);
    for (const std::string& name : enemy) {
        EXPECT_NE(cache->frameByName(name), nullptr) << name;
    }
    EXPECT_NE(bank.playerSheetBatch(), nullptr);
}

TEST_F(SpriteSheetGlTest, AReloadWithoutAFinishedBuildBuildsInstead) {
    TextureBank& bank = TextureBank::instance();
    bank.lastPlayerPng = bank.lastEnemyPng = bank.lastPlayerPlist = bank.lastEnemyPlist = "-";
    GameState::instance().createBatchSprites = false;
    testing_support::LogCapture log;
    int32_t state = BatchBuildStart;
    bank.buildBatchSheets(state);
    EXPECT_EQ(state, BatchBuildFixedShapes);  // the first call erased, as a build does
    EXPECT_TRUE(log.contains("NO SHEETS OF A FINISHED BUILD TO RELOAD"));
    EXPECT_TRUE(log.contains("ERASED OLD BATCH DATA"));
    EXPECT_TRUE(GameState::instance().createBatchSprites);
}

TEST_F(SpriteSheetGlTest, AnUnwritablePictureFailsTheSheetAndRegistersNoFrames) {
    TextureBank& bank = TextureBank::instance();
    GameState::instance().createBatchSprites = true;
    // A folder where the player sheet's picture should go: no write can replace it.
    fs::create_directories(scenario_->profile().profileFolder() + "/BATCH.png");
    testing_support::LogCapture log;
    int32_t state = BatchBuildStart;
    const int calls = runBuild(state);
    EXPECT_EQ(calls, wholeBuildCalls() + TextureBank::sheetAttempts - 1);
    EXPECT_TRUE(log.contains("SPRITE SHEET NOT WRITTEN"));
    EXPECT_TRUE(log.contains("SPRITE SHEET GIVEN UP"));
    EXPECT_FALSE(bank.playerSheetWritten);
    EXPECT_TRUE(bank.enemySheetWritten);
    EXPECT_EQ(bank.playerSheetBatch(), nullptr);
    EXPECT_NE(bank.enemySheetBatch(), nullptr);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::instance();
    EXPECT_EQ(cache->frameByName("mother_ship_1.png"), nullptr);
    EXPECT_EQ(cache->frameByName("friendly_bullet.png"), nullptr);
    EXPECT_NE(cache->frameByName(scenario_->queens().front().queen->textureFileName), nullptr);
    EXPECT_FALSE(fs::exists(bank.lastPlayerPlist));
}

TEST_F(SpriteSheetGlTest, PictureNamesLeadingOutOfTheGameFolderStayOutOfTheSheet) {
    // A real picture outside the game folder, named through "..": only the
    // name's check keeps it out.
    testing_support::TempDir outside;
    fs::copy_file(std::string(TESSARY_ASSETS_DIR) + "/queen_engine.png", outside.file("secret.png"));
    const std::string escape = fs::relative(outside.file("secret.png"), folder_.path()).string();
    ASSERT_EQ(escape.substr(0, 3), "../");
    auto* spec = const_cast<PartSpec*>(scenario_->profile().techTree->findPartSpec(2));
    ASSERT_NE(spec, nullptr);
    spec->part_sprite[3] = escape;
    GameState::instance().createBatchSprites = true;
    testing_support::LogCapture log;
    int32_t state = BatchBuildStart;
    runBuild(state);
    ASSERT_EQ(state, BatchBuildDone);
    const std::vector<std::string> frames = framesOf(TextureBank::instance().lastPlayerPlist);
    EXPECT_FALSE(contains(frames, escape));
    EXPECT_TRUE(contains(frames, spec->part_sprite[0])) << "the part's other pictures are there";
    EXPECT_TRUE(log.contains("PART SPRITE NAME OUTSIDE THE GAME FOLDER, LEFT OUT: " + escape));
}

TEST_F(SpriteSheetGlTest, LowMemoryQueensShowTheSymbol) {
    GameSettings& settings = GameSettings::instance();
    const bool saved = settings.lowVramMode;
    settings.lowVramMode = true;
    TextureBank& bank = TextureBank::instance();
    bank.clearUnitData();
    const QueenStrains& queen = scenario_->queens().front();
    UnitData* record = createUnitDataForEnemyShip(*queen.queen);
    settings.lowVramMode = saved;
    ASSERT_NE(record->getSprite(), nullptr);
    EXPECT_EQ(record->getSprite()->getTexture()->getPixelsWide(), 64u);  // the shipped symbol (the galaxy map's too)
    // No texture rendered: the overlay never ran, so no lines were made.
    EXPECT_TRUE(queen.queen->powerLines.empty());
}

TEST_F(SpriteSheetGlTest, FramesStoredTurnedComeBackUpright) {
    // Long pictures both ways round, each marked in one corner, so the packer
    // turns some of them and a frame read back wrong would show.
    std::vector<BatchEntry> entries;
    for (int i = 0; i < 6; ++i) {
        const bool wide = i % 2 == 0;
        const int width = wide ? 120 : 30;
        const int height = wide ? 30 : 120;
        engine::RenderTexture* canvas = makeCanvas(width, height);
        ASSERT_NE(canvas, nullptr);
        engine::DrawNode* marks = engine::DrawNode::create();
        const Point body[4] = {Point(0, 0), Point(0, static_cast<float>(height)),
                               Point(static_cast<float>(width), static_cast<float>(height)),
                               Point(static_cast<float>(width), 0)};
        marks->appendPolygon(body, 4, engine::RgbaColorF{0.1f, 0.3f, 0.9f, 1.0f}, 0.0f, engine::RgbaColorF{});
        const Point corner[4] = {Point(0, static_cast<float>(height) - 10), Point(0, static_cast<float>(height)),
                                 Point(10, static_cast<float>(height)), Point(10, static_cast<float>(height) - 10)};
        marks->appendPolygon(corner, 4, engine::RgbaColorF{1.0f, 0.2f, 0.1f, 1.0f}, 0.0f, engine::RgbaColorF{});
        captureNodes(canvas, {marks}, true);
        engine::Sprite* picture = engine::Sprite::createFromTexture(canvas->getTexture());
        picture->setVerticalFlip(true);  // upright, as unit pictures are handed over
        picture->retain();
        entries.push_back({"mark_" + std::to_string(i) + ".png", picture, -1});
    }
    std::vector<graphics_test::Pixels> upright;
    for (const BatchEntry& entry : entries) {
        upright.push_back(graphics_test::spritePixels(entry.sprite));
    }
    const std::string png = folder_.file("turned.png");
    const std::string plist = folder_.file("turned.plist");
    ASSERT_TRUE(TextureBank::instance().writeBatchSheet(entries, png, plist));
    for (BatchEntry& entry : entries) {
        entry.sprite->release();
    }

    engine::SpriteFrameCache::releaseInstance();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::instance();
    cache->addFramesFromFileWithTexture(plist, png);
    int turned = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::SpriteFrame* frame = cache->frameByName(entries[i].frameName);
        ASSERT_NE(frame, nullptr) << entries[i].frameName;
        turned += frame->isRotated() ? 1 : 0;
        const graphics_test::Pixels read = graphics_test::spritePixels(engine::Sprite::createFromFrame(frame));
        ASSERT_EQ(read.width, upright[i].width) << entries[i].frameName;
        ASSERT_EQ(read.height, upright[i].height) << entries[i].frameName;
        int differing = 0;
        for (int y = 0; y < read.height; ++y) {
            for (int x = 0; x < read.width; ++x) {
                differing += std::abs(read.at(x, y, 0) - upright[i].at(x, y, 0)) > 40 ? 1 : 0;
            }
        }
        EXPECT_LT(differing, 8) << entries[i].frameName << (frame->isRotated() ? " (turned)" : "");
    }
    EXPECT_GT(turned, 0);
}

namespace {

// The pixels of a written sheet, as the game reads it back.
std::vector<testing_support::Rgba8> sheetPixels(const std::string& path) {
    std::vector<testing_support::Rgba8> pixels;
    auto* image = new engine::Image();
    if (image->initWithImageFile(path) && image->hasAlpha()) {
        const unsigned char* data = image->getData();
        const std::size_t count = std::size_t{image->getWidth()} * image->getHeight();
        for (std::size_t i = 0; i < count; ++i) {
            pixels.push_back({data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]});
        }
    }
    image->release();
    return pixels;
}

}  // namespace

TEST_F(SpriteSheetGlTest, StrainsDrawnAPieceAtATimeAndKeptForTheNextBattleGiveTheSameSheet) {
    TextureBank& bank = TextureBank::instance();
    const QueenStrains& queen = scenario_->queens().front();
    const int strains = 1 + static_cast<int>(queen.children.size());
    // Builds with both switches as given; the calls it took (-1: unfinished).
    const auto build = [this](bool kept, bool onePerStep) {
        strainPicturesKept = kept;
        strainsDrawnOnePerStep = onePerStep;
        GameState::instance().createBatchSprites = true;
        int32_t state = BatchBuildStart;
        const int calls = runBuild(state);
        strainPicturesKept = true;
        strainsDrawnOnePerStep = true;
        return state == BatchBuildDone ? calls : -1;
    };
    const std::string reused = "STRAIN PICTURE OF THE LAST BATTLE USED AGAIN";

    // Every hull drawn in one step, nothing kept: the picture to match. The
    // build draws nothing from the game stream (the battle scene may run it
    // before the battle layer's set-up).
    const uint32_t stream = engine::threadRandom().state();
    ASSERT_EQ(build(false, false), 8);
    EXPECT_EQ(engine::threadRandom().state(), stream);
    EXPECT_EQ(StrainPictures::instance().size(), 0u);
    const std::vector<testing_support::Rgba8> drawn = sheetPixels(bank.lastEnemyPng);
    ASSERT_FALSE(drawn.empty());
    const std::vector<LineRecord> lines = queen.queen->powerLines;
    ASSERT_FALSE(lines.empty());

    // One strain a call, each kept; the sheet the same (the same textures
    // copied into the same packed places: no difference at all).
    ASSERT_EQ(build(true, true), wholeBuildCalls());
    EXPECT_EQ(StrainPictures::instance().size(), static_cast<std::size_t>(strains));
    EXPECT_EQ(testing_support::largestChannelDifference(drawn, sheetPixels(bank.lastEnemyPng)), 0);

    // The next battle takes them all in one call, the queen's power lines
    // with her picture.
    queen.queen->powerLines.clear();
    testing_support::LogCapture log;
    ASSERT_EQ(build(true, true), 8);
    EXPECT_EQ(log.count(reused), strains);
    EXPECT_EQ(testing_support::largestChannelDifference(drawn, sheetPixels(bank.lastEnemyPng)), 0);
    ASSERT_EQ(queen.queen->powerLines.size(), lines.size());
    EXPECT_EQ(queen.queen->powerLines.front().points, lines.front().points);

    // A queen that changed is drawn again (a call of her own), her children
    // still taken; what the build did not take is let go.
    queen.queen->color = engine::RgbColor{30, 200, 90};
    testing_support::LogCapture changed;
    ASSERT_EQ(build(true, true), 9);
    EXPECT_EQ(changed.count(reused), strains - 1);
    EXPECT_EQ(StrainPictures::instance().size(), static_cast<std::size_t>(strains));
    EXPECT_GT(testing_support::largestChannelDifference(drawn, sheetPixels(bank.lastEnemyPng)), 40);
}
