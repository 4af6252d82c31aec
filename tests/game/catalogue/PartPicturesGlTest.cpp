// The pictures of new parts on the test display: a whole new catalogue with
// its layer pictures and icons (and a contact sheet of the icons, kept in the
// build folder as part_icon_contact_sheet.png, each large icon followed by
// its small one), one gun drawn twice from one seed, the small icon the large
// one scaled (upright), and a part whose pictures cannot be written.

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <json/value.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CataloguePanelGlFixture.h"
#include "engine/base/Random.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/PartBuilders.h"
#include "game/catalogue/PartGenerators.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartSpriteFiles.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/KeptPartPictures.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/LineRendering.h"
#include "game/graphics/PartSpriteRenderer.h"
#include "game/shell/GameState.h"
#include "game/shell/JsonIo.h"
#include "game/shell/UnitType.h"
#include "support/LogCapture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class PartPicturesGlTest : public catalogue_test::CataloguePanelGlTest {
protected:
    void SetUp() override {
        CataloguePanelGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        setPartSpritePainter(savePartSprites);
        setPartIconRenderer([](const PartIconOrder& order) { renderPartIcons(order); });
    }
    void TearDown() override {
        setPartSpritePainter(nullptr);
        CataloguePanelGlTest::TearDown();
    }

    std::string gameFile(const std::string& name) const { return folder_.file(name); }
    // Where a generated picture's catalogue name ("PLAYERS//...") lies.
    static std::string generatedFile(const std::string& name) {
        return engine::formatGamePath("%s//%s", GameState::instance().searchPath.c_str(), name.c_str());
    }

    // The picture a catalogue key names: generated ones in the game folder.
    std::unique_ptr<engine::Image, void (*)(engine::Image*)> picture(const std::string& path) const {
        auto* image = new engine::Image();
        if (!image->initWithImageFile(path)) {
            image->release();
            image = nullptr;
        }
        return {image, [](engine::Image* held) {
                    if (held != nullptr) {
                        held->release();
                    }
                }};
    }
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How far two pictures of one size lie apart: the largest difference of any
// channel and the share of pixels with a channel more than `levels` apart.
struct PictureDifference {
    int largest = 0;
    double shareOver = 0.0;
};

PictureDifference differenceOf(const engine::Image& a, const engine::Image& b, int levels) {
    PictureDifference difference;
    const std::size_t bytes = a.getDataLength();
    const std::size_t channels = a.hasAlpha() ? 4 : 3;
    std::size_t over = 0;
    for (std::size_t i = 0; i < bytes; i += channels) {
        int pixel = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            pixel = std::max(pixel, std::abs(int{a.getData()[i + c]} - int{b.getData()[i + c]}));
        }
        difference.largest = std::max(difference.largest, pixel);
        over += pixel > levels ? 1 : 0;
    }
    difference.shareOver = bytes > 0 ? static_cast<double>(over) / static_cast<double>(bytes / channels) : 0.0;
    return difference;
}

// Every icon scaled (nearest pixel) into a tile of its own, on the panels'
// dark blue, in the order given, eight a row.
void writeContactSheet(const std::vector<engine::Image*>& icons, const std::string& file) {
    constexpr int tile = 136;
    constexpr int inner = 128;
    constexpr int columns = 8;
    const int rows = (static_cast<int>(icons.size()) + columns - 1) / columns;
    const int width = tile * columns;
    const int height = tile * std::max(rows, 1);
    std::vector<unsigned char> sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 0;
        sheet[i + 1] = 41;
        sheet[i + 2] = 71;
        sheet[i + 3] = 255;
    }
    for (std::size_t n = 0; n < icons.size(); ++n) {
        const engine::Image* icon = icons[n];
        const int channels = icon->hasAlpha() ? 4 : 3;
        const int side = std::max<int>(icon->getWidth(), icon->getHeight());
        const int left = static_cast<int>(n % columns) * tile + (tile - inner) / 2;
        const int top = static_cast<int>(n / columns) * tile + (tile - inner) / 2;
        for (int y = 0; y < inner; ++y) {
            for (int x = 0; x < inner; ++x) {
                const int sx = x * side / inner;
                const int sy = y * side / inner;
                if (sx >= icon->getWidth() || sy >= icon->getHeight()) {
                    continue;
                }
                const unsigned char* source =
                    icon->getData() + (static_cast<std::size_t>(sy) * icon->getWidth() + static_cast<std::size_t>(sx)) *
                                          static_cast<std::size_t>(channels);
                const int alpha = channels == 4 ? source[3] : 255;
                unsigned char* target =
                    sheet.data() + (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(left + x)) * 4;
                for (int c = 0; c < 3; ++c) {
                    target[c] = static_cast<unsigned char>((source[c] * alpha + target[c] * (255 - alpha)) / 255);
                }
            }
        }
    }
    auto* image = new engine::Image();
    if (image->initWithRawData(sheet.data(), static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
        image->savePng(file);
    }
    image->release();
}

}  // namespace

TEST_F(PartPicturesGlTest, ANewCatalogueHasEveryLayerPictureAndBothIconsOfEachPart) {
    engine::gameSrand(21);
    float clock = 0.0f;
    while (profile().techTreeProgress < 100) {
        ASSERT_TRUE(profile().advanceTechTreeGeneration(clock)) << "stage " << profile().techTreeProgress;
        clock += 0.05f;
        drainPool();
    }
    Json::Value root;
    ASSERT_TRUE(readJsonFile(gameFile("PLAYERS/Ada/TECH_TREE.json"), root));
    ASSERT_EQ(root["part_id_count"].asInt(), 19);

    std::vector<engine::Image*> icons;
    std::vector<std::unique_ptr<engine::Image, void (*)(engine::Image*)>> held;
    for (int number = 0; number < 19; ++number) {
        const std::string key = "SHIP_PART_" + std::to_string(number);
        const Json::Value& part = root["tech_tree"][key];
        ASSERT_TRUE(part.isObject()) << key;
        EXPECT_EQ(part["unlock_state"].asInt(), number < 5 ? PartReserved : PartUnlocked) << key;
        for (int slot = 0; slot < partSpriteLayerCount; ++slot) {
            const std::string layer = part["part_sprite_" + std::to_string(slot)].asString();
            if (layer.rfind("PLAYERS//", 0) == 0) {
                EXPECT_NE(picture(generatedFile(layer)), nullptr) << key << " slot " << slot << ": " << layer;
            }
        }
        auto large = picture(partIconPath("Ada", key, false));
        auto small = picture(partIconPath("Ada", key, true));
        ASSERT_NE(large, nullptr) << key;
        ASSERT_NE(small, nullptr) << key;
        EXPECT_EQ(large->getWidth(), large->getHeight()) << key;
        EXPECT_EQ(small->getWidth(), 64) << key;
        EXPECT_EQ(small->getHeight(), 64) << key;
        // The square icon is as large as the larger side of the base picture.
        const std::string base = part["part_sprite_0"].asString();
        if (base.rfind("PLAYERS//", 0) == 0) {
            auto basePicture = picture(generatedFile(base));
            ASSERT_NE(basePicture, nullptr);
            EXPECT_EQ(large->getWidth(), std::max(basePicture->getWidth(), basePicture->getHeight())) << key;
        }
        // Large and small side by side on the sheet: the small one must read the same way up.
        icons.push_back(large.get());
        icons.push_back(small.get());
        held.push_back(std::move(large));
        held.push_back(std::move(small));
    }
    writeContactSheet(icons, "part_icon_contact_sheet.png");
    EXPECT_TRUE(fs::exists("part_icon_contact_sheet.png"));
}

TEST_F(PartPicturesGlTest, AGunDrawsItsLayersInOrderAndTheSameSeedDrawsTheSameFiles) {
    const auto buildGun = [this](std::vector<std::string>& order) {
        engine::gameSrand(128);
        GeneratedPart gun = generateArtilleryTurret(128, 0.0f);
        const testing_support::LogCapture log;
        TechTree tree(profile());
        const int32_t number =
            buildArtilleryPart(gun, false, false, PartUnlocked, {255, 255, 255}, tree, profile(), 4000.0f);
        EXPECT_GE(number, 0);
        for (const std::string& line : log.lines()) {
            for (const char* step : {"SAVING BASE SPRITE", "SAVING GRADIEN TOP SPRITE", "SAVING BASE DECOR SPRITE",
                                     "SAVE TURRET", "SAVE BARREL", "SAVE CORE"}) {
                if (line.find(step) != std::string::npos) {
                    order.push_back(step);
                }
            }
        }
        drainPool();
        return gun;
    };
    std::vector<std::string> order;
    const GeneratedPart first = buildGun(order);
    EXPECT_EQ(order, (std::vector<std::string>{"SAVING BASE SPRITE", "SAVING GRADIEN TOP SPRITE",
                                               "SAVING BASE DECOR SPRITE", "SAVE TURRET", "SAVE BARREL"}));
    EXPECT_EQ(first.coreSprite, "-");
    EXPECT_EQ(first.coreTopSprite, "-");
    // The geometry stays moved into the pictures' margin.
    for (const auto* outline : {&first.shape, &first.turretShape, &first.barrelShape}) {
        ASSERT_FALSE(outline->empty());
        float lowX = 1e9f;
        float lowY = 1e9f;
        for (const engine::Point& point : *outline) {
            lowX = std::min(lowX, point.x);
            lowY = std::min(lowY, point.y);
        }
        EXPECT_FLOAT_EQ(lowX, 25.0f);
        EXPECT_FLOAT_EQ(lowY, 25.0f);
    }

    order.clear();
    const GeneratedPart second = buildGun(order);
    const std::string names[][2] = {{first.baseSprite, second.baseSprite},
                                    {first.gradientTopSprite, second.gradientTopSprite},
                                    {first.baseDecorSprite, second.baseDecorSprite},
                                    {first.turretSprite, second.turretSprite},
                                    {first.barrelSprite, second.barrelSprite}};
    for (const auto& pair : names) {
        ASSERT_EQ(pair[0].rfind("PLAYERS//Ada//PART_SPRITES//", 0), 0u) << pair[0];
        EXPECT_NE(pair[0], pair[1]) << "every picture has a name of its own";
        const std::string a = fileBytes(generatedFile(pair[0]));
        EXPECT_FALSE(a.empty()) << pair[0];
        EXPECT_EQ(a, fileBytes(generatedFile(pair[1]))) << pair[0] << " and " << pair[1];
    }
}

// The glows blurred at half size against full size, on a gun (base, top,
// turret and barrel outlines) and a reactor (its core rings too), each
// drawn both ways from one seed. The blur of six pixels hides the coarser
// source but for a few levels by the lines, where the half-size kernel,
// cut off a little further out, leaves a slightly different falloff.
TEST_F(PartPicturesGlTest, GlowsBlurredAtHalfSizeDrawTheSamePicturesWithinAFewLevels) {
    const auto layers = [](const GeneratedPart& part) {
        std::vector<std::string> names;
        for (const std::string* name : {&part.baseSprite, &part.gradientTopSprite, &part.turretSprite,
                                        &part.barrelSprite, &part.coreSprite, &part.coreTopSprite}) {
            if (*name != "-" && !name->empty()) {
                names.push_back(*name);
            }
        }
        return names;
    };
    const auto build = [this, &layers](bool reactor, bool half) {
        partGlowsAtHalfSize = half;
        engine::gameSrand(77);
        TechTree tree(profile());
        GeneratedPart part = reactor ? generateReactor(256, 0.0f) : generateArtilleryTurret(128, 0.0f);
        const int32_t number = reactor ? buildCataloguePart(UNIT_SHIP_PART_REACTOR, part, {}, tree, profile())
                                       : buildArtilleryPart(part, false, false, PartUnlocked, {255, 255, 255}, tree,
                                                            profile(), 4000.0f);
        partGlowsAtHalfSize = true;
        EXPECT_GE(number, 0);
        drainPool();
        return layers(part);
    };
    for (const bool reactor : {false, true}) {
        const std::vector<std::string> full = build(reactor, false);
        const std::vector<std::string> half = build(reactor, true);
        ASSERT_EQ(full.size(), half.size());
        ASSERT_GE(full.size(), reactor ? 3u : 4u);
        for (std::size_t i = 0; i < full.size(); ++i) {
            const auto a = picture(generatedFile(full[i]));
            const auto b = picture(generatedFile(half[i]));
            ASSERT_TRUE(a && b) << full[i];
            ASSERT_EQ(a->getWidth(), b->getWidth());
            ASSERT_EQ(a->getHeight(), b->getHeight());
            // Measured: at most 12 levels apart, under 2% of the pixels more
            // than 8 (the reactor's core bands, whose many rings glow
            // closest together).
            const PictureDifference difference = differenceOf(*a, *b, 8);
            EXPECT_LE(difference.largest, 16) << full[i];
            EXPECT_LT(difference.shareOver, 0.03) << full[i];
        }
    }
}

TEST_F(PartPicturesGlTest, APartWhosePicturesCannotBeWrittenIsRefusedAndLeavesNoName) {
    // A file where the pictures' folder should be (a new tree clears that
    // folder, so the file comes after it).
    TechTree tree(profile());
    fs::remove_all(gameFile("PLAYERS/Ada/PART_SPRITES"));
    fs::create_directories(gameFile("PLAYERS/Ada"));
    folder_.write("PLAYERS/Ada/PART_SPRITES", "not a folder");
    engine::gameSrand(5);
    GeneratedPart reactor = generateReactor(256, 0.0f);
    const testing_support::LogCapture log;
    EXPECT_EQ(buildReactorPart(reactor, false, PartUnlocked, tree, profile()), -1);
    EXPECT_EQ(tree.partIdCount(), 0);
    EXPECT_TRUE(log.contains("TRYING AGAIN (3 OF 3)"));
    EXPECT_TRUE(log.contains("NOT BUILT"));

    // Without a player the pictures go to the EMPTY_PLAYER folder, made when missing.
    PartBlueprint part = reactor;
    part.unitType = 18;
    engine::gameSrand(5);
    ASSERT_TRUE(buildPartOutlines(part));
    engine::RandomGenerator random(9);
    ASSERT_TRUE(savePartSprites(part, "", false, random));
    EXPECT_EQ(part.baseSprite.rfind("PLAYERS//EMPTY_PLAYER//PART_SPRITES//", 0), 0u);
    EXPECT_TRUE(fs::exists(generatedFile(part.coreSprite)));
    drainPool();
}

// A base picture lit only in its top quarter: the small icon shows it at the
// top too, pixel for pixel the large icon taken every second pixel.
TEST_F(PartPicturesGlTest, TheSmallIconIsTheLargeOneScaledNotFlipped) {
    constexpr int side = 128;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(side * side * 4), 0);
    for (int y = 0; y < side / 4; ++y) {
        for (int x = side / 8; x < side - side / 8; ++x) {
            unsigned char* p = &pixels[static_cast<std::size_t>((y * side + x) * 4)];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    fs::create_directories(gameFile("PLAYERS/Ada/PART_SPRITES"));
    {
        auto* base = new engine::Image();
        ASSERT_TRUE(base->initWithRawData(pixels.data(), side, side));
        EXPECT_TRUE(base->savePng(gameFile("PLAYERS/Ada/PART_SPRITES/upright_base.png")));
        base->release();
    }
    PartIconOrder order;
    order.sizePixels = side;
    order.unitType = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    order.profile = &profile();
    order.key = "SHIP_PART_77";
    order.layers.fill("-");
    order.layers[0] = "PLAYERS//Ada//PART_SPRITES//upright_base.png";
    ASSERT_TRUE(renderPartIcons(order));
    drainPool();

    auto large = picture(partIconPath("Ada", order.key, false));
    auto small = picture(partIconPath("Ada", order.key, true));
    ASSERT_NE(large, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(large->getWidth(), side);
    ASSERT_EQ(small->getWidth(), 64);
    const auto alpha = [](const engine::Image& image, int x, int y) {
        const std::size_t channels = image.hasAlpha() ? 4 : 3;
        const std::size_t at = static_cast<std::size_t>(y) * image.getWidth() + static_cast<std::size_t>(x);
        return static_cast<int>(image.getData()[at * channels + channels - 1]);
    };
    EXPECT_EQ(alpha(*large, side / 2, 4), 255) << "the large icon is upright";
    EXPECT_EQ(alpha(*large, side / 2, side - 4), 0);
    int differing = 0;
    for (int y = 0; y < 64; ++y) {
        // Rows and columns at the lit quarter's edges may round either way.
        if (std::abs(y - 16) <= 1) {
            continue;
        }
        for (int x = 0; x < 64; ++x) {
            if (std::abs(x - 8) <= 1 || std::abs(x - 56) <= 1) {
                continue;
            }
            differing += std::abs(alpha(*small, x, y) - alpha(*large, 2 * x, 2 * y)) > 16 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

namespace {

// A texture's pixels exactly as stored: copied into a target of its size
// without blending and read back the way part pictures are.
std::vector<unsigned char> storedPixels(engine::Texture2D* texture) {
    const auto width = static_cast<int>(texture->getPixelsWide());
    const auto height = static_cast<int>(texture->getPixelsHigh());
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(width, height);
    engine::Sprite* sprite = engine::Sprite::createFromTexture(texture);
    if (target == nullptr || sprite == nullptr) {
        return {};
    }
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    sprite->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ZERO});
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    sprite->visit();
    target->endCapture();
    engine::Image* image = target->readBackImage(true);
    if (image == nullptr) {
        return {};
    }
    std::vector<unsigned char> bytes(image->getData(), image->getData() + image->getDataLength());
    image->release();
    return bytes;
}

// The texture the file gives when decoded from the disk, not the cache's.
std::vector<unsigned char> filePixels(const std::string& path) {
    auto* image = new engine::Image();
    std::vector<unsigned char> bytes;
    if (image->initWithImageFile(path)) {
        engine::Texture2D* texture = engine::TextureCache::instance()->addTextureFromImage(image);
        bytes = storedPixels(texture);
        texture->release();
    }
    image->release();
    return bytes;
}

}  // namespace

// The pictures a part's generation saves are kept as the textures later
// loads of their files find, the same pixels as the files, through the
// texture cache's clearing: a gun's layers, an icon drawn again under its
// name (replaced, never the old one), one whose file cannot be written (let
// go), the switch off, and a file written over by something else.
TEST_F(PartPicturesGlTest, SavedPicturesAreTheTexturesTheirFilesLoadAsAndNeverStale) {
    engine::gameSrand(128);
    GeneratedPart gun = generateArtilleryTurret(128, 0.0f);
    TechTree tree(profile());
    ASSERT_GE(buildArtilleryPart(gun, false, false, PartUnlocked, {255, 255, 255}, tree, profile(), 4000.0f), 0);
    std::vector<std::string> kept;
    for (const std::string* name : {&gun.baseSprite, &gun.gradientTopSprite, &gun.baseDecorSprite, &gun.turretSprite,
                                    &gun.barrelSprite}) {
        kept.push_back(generatedFile(*name));
    }
    engine::TextureCache::instance()->removeAllTextures();
    for (const std::string& path : kept) {
        engine::Texture2D* texture = keptPartPicture(path);
        ASSERT_NE(texture, nullptr) << path;
        engine::Sprite* loaded = partPictureSprite(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getTexture(), texture) << "the load finds it: " << path;
        const std::vector<unsigned char> stored = storedPixels(texture);
        EXPECT_FALSE(stored.empty());
        EXPECT_EQ(stored, filePixels(path)) << path;
    }

    // Icons of one key drawn from two base pictures in turn.
    fs::create_directories(gameFile("PLAYERS/Ada/PART_SPRITES"));
    const auto writeBase = [this](const std::string& file, unsigned char level) {
        std::vector<unsigned char> pixels(64 * 64 * 4, 0);
        for (std::size_t i = 0; i < pixels.size() / 2; ++i) {
            pixels[i] = level;
        }
        auto* base = new engine::Image();
        ASSERT_TRUE(base->initWithRawData(pixels.data(), 64, 64));
        ASSERT_TRUE(base->savePng(gameFile("PLAYERS/Ada/PART_SPRITES/" + file)));
        base->release();
    };
    writeBase("dim.png", 90);
    writeBase("bright.png", 250);
    PartIconOrder order;
    order.sizePixels = 64;
    order.unitType = UNIT_SHIP_PART_DAMAGE_ABSORBER;
    order.profile = &profile();
    order.key = "SHIP_PART_78";
    order.layers.fill("-");
    const std::string icon = partIconPath("Ada", order.key, false);
    struct Case {
        const char* what;
        const char* base;
        bool keptSwitch;
        bool iconFolderBlocked;
        bool cached;
    };
    const Case cases[] = {
        {"drawn", "dim.png", true, false, true},
        {"drawn again from another base", "bright.png", true, false, true},
        {"not written", "dim.png", true, true, false},
        {"drawn with the switch off", "dim.png", false, false, false},
        {"drawn once more", "bright.png", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(gameFile("PLAYERS/Ada/PART_ICONS"));
        if (c.iconFolderBlocked) {
            folder_.write("PLAYERS/Ada/PART_ICONS", "not a folder");
        }
        savedPartPicturesKept = c.keptSwitch;
        order.layers[0] = std::string("PLAYERS//Ada//PART_SPRITES//") + c.base;
        const testing_support::LogCapture log;
        EXPECT_EQ(renderPartIcons(order), !c.iconFolderBlocked);
        savedPartPicturesKept = true;
        drainPool();
        engine::Texture2D* texture = keptPartPicture(icon);
        ASSERT_EQ(texture != nullptr, c.cached);
        if (texture != nullptr) {
            EXPECT_EQ(storedPixels(texture), filePixels(icon));
        }
    }
    // The kept icon's file replaced by another picture: decoded again.
    ASSERT_NE(keptPartPicture(icon), nullptr);
    auto* other = new engine::Image();
    std::vector<unsigned char> white(32 * 32 * 4, 255);
    ASSERT_TRUE(other->initWithRawData(white.data(), 32, 32));
    ASSERT_TRUE(other->savePng(icon));
    other->release();
    EXPECT_EQ(keptPartPicture(icon), nullptr);
    engine::Sprite* loaded = partPictureSprite(icon);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getTexture()->getPixelsWide(), 32u);
    forgetSavedPictures();
    EXPECT_EQ(keptPartPictureBytes(), 0u);
    fs::remove_all(gameFile("PLAYERS/Ada/PART_ICONS"));
}
