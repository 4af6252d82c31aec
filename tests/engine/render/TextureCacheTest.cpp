/*
 * Tests the shared texture cache with small image files written to a temporary folder, which is
 * also the only search path. Synchronous loads are checked by comparing returned pointers, since a
 * second request for the same full path must give the same texture. Asynchronous loads are queued
 * to a loader thread and delivered only when the per-frame callback runs, which the tests call
 * themselves in place of a running game loop. The cache is a singleton, so each test ends by
 * releasing it and then comparing live object counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ImageFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
        FileUtils::instance()->setSearchPaths({dir_.path() + "/"});
        // Two rows of six bytes: two pixels of three 8-bit channels, with no alpha.
        png_ = makePng(2, 2, 8, 2, std::vector<std::string>(2, std::string(6, '\x40')));
        writeFile(dir_.file("ship.png"), png_);
        writeFile(dir_.file("ICON.PNG"), png_);
        writeFile(dir_.file("Mixed.Png"), png_);
        // A PNG signature and header chunk take 33 bytes, so 30 bytes break off inside the
        // header's checksum. The name still says PNG, so the failure comes from decoding.
        writeFile(dir_.file("broken.png"), Bytes(png_.begin(), png_.begin() + 30));
        writeFile(dir_.file("anim.gif"), Bytes{'G', 'I', 'F', '8', '9', 'a'});
        const unsigned char rgba[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
        writeFile(dir_.file("hull.webp"), makeWebp(rgba, 2, 2));
    }
    void TearDown() override {
        // The cache goes first, so that its textures and the targets held by pending requests are
        // released before the objects are counted.
        TextureCache::releaseInstance();
        // Hooks set by a test capture its local variables by reference and must not be called once
        // the test has ended.
        renderHooks() = RenderHooks();
        AutoreleasePoolStack::instance()->pop();
        ShaderCache::purge();
        Configuration::purge();
        FileUtils::destroyInstance();
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // Runs the per-frame callback until every asynchronous request is delivered.
    static void pumpUntilDelivered(TextureCache* cache) {
        // The bound makes a stuck loader fail the test after 5,000 frames, at least five seconds,
        // instead of hanging it.
        for (int frame = 0; frame < 5000 && cache->asyncRefCount() > 0; ++frame) {
            cache->addImageAsyncCallBack(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failing ASSERT leaves only this helper; the calling test carries on, so it checks the
        // results itself.
        ASSERT_EQ(cache->asyncRefCount(), 0) << "the loader did not deliver";
    }

    TempDir dir_;
    Bytes png_;
    int64_t startObjects_ = 0;
};

TEST_F(TextureCacheTest, AddImageSharesOneTexturePerFile) {
    TextureCache* cache = TextureCache::instance();
    Texture2D* first = cache->addImage("ship.png");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getName(), 0u);
    EXPECT_EQ(cache->addImage("ship.png"), first);
    // The relative name is resolved through the search path first, so both spellings reach the
    // same entry.
    EXPECT_EQ(cache->addImage(dir_.file("ship.png")), first) << "the full path is the key";
    EXPECT_EQ(cache->textureForKey(dir_.file("ship.png")), first);

    Texture2D* capitals = cache->addImage("ICON.PNG");
    ASSERT_NE(capitals, nullptr);
    EXPECT_NE(capitals, first);
    EXPECT_EQ(cache->textures()->count(), 2u);

    LogCapture log;
    EXPECT_EQ(cache->addImage("absent.png"), nullptr);
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache->addImage("anim.gif"), nullptr);
    // SetUp writes no such file.
    EXPECT_EQ(cache->addImage("hull.pkm"), nullptr);
    EXPECT_TRUE(log.contains("TEXTURE COULD NOT BE LOADED: " + dir_.file("broken.png")));
    // None of the four failed loads left an entry behind, so still only ship.png and ICON.PNG are
    // there.
    EXPECT_EQ(cache->textures()->count(), 2u);

    cache->removeAllTextures();
    EXPECT_EQ(cache->textures()->count(), 0u);
}

// The pictures of one folder (saved again under the same names) are
// forgotten and read anew; the others stay decoded, a sibling folder whose
// name starts alike too. The folder may be spelled with doubled separators,
// dots or a trailing separator, as the keys may be.
TEST_F(TextureCacheTest, TexturesOfOneFolderAreForgottenAndReadAgain) {
    std::filesystem::create_directories(dir_.file("PLAYERS/NOVA/SHIPS"));
    std::filesystem::create_directories(dir_.file("PLAYERS_OLD"));
    // Four pixels of three bytes make rows of 12. The width is what later tells the new picture
    // from the old one, which is 2 wide.
    const Bytes wide = makePng(4, 2, 8, 2, std::vector<std::string>(2, std::string(12, '\x40')));
    for (const char* spelling : {"PLAYERS", "PLAYERS/", "./PLAYERS", "PLAYERS//NOVA/.."}) {
        // Written anew for each spelling, because the pass before left the wide picture under this
        // name.
        writeFile(dir_.file("PLAYERS/NOVA/SHIPS/ship_1.png"), png_);
        writeFile(dir_.file("PLAYERS/NOVA/slot.png"), png_);
        writeFile(dir_.file("PLAYERS_OLD/ship_1.png"), png_);
        TextureCache* cache = TextureCache::instance();
        // Drops what the last pass cached; otherwise its wide ship_1.png would be returned below.
        cache->removeAllTextures();
        Texture2D* shipped = cache->addImage("ship.png");
        Texture2D* saved = cache->addImage("PLAYERS//NOVA//SHIPS//ship_1.png");
        Texture2D* slot = cache->addImage(dir_.file("PLAYERS/NOVA/slot.png"));
        Texture2D* sibling = cache->addImage("PLAYERS_OLD/ship_1.png");
        ASSERT_TRUE(shipped != nullptr && saved != nullptr && slot != nullptr && sibling != nullptr) << spelling;
        // Also keeps the old texture alive after it is forgotten. If it were freed, the new one
        // could get the same address and comparing the pointers would prove nothing.
        cache->keepTexture(saved, "drawn once");
        EXPECT_EQ(saved->getPixelsWide(), 2u);

        // The design is saved again: a wider picture under the same name.
        writeFile(dir_.file("PLAYERS/NOVA/SHIPS/ship_1.png"), wide);
        cache->removeTexturesInFolder(dir_.path() + "/" + spelling);
        // Of four entries, ship_1.png and slot.png lie under PLAYERS, one of them two folders
        // down; ship.png and the sibling's picture remain.
        EXPECT_EQ(cache->textures()->count(), 2u) << spelling;
        EXPECT_EQ(cache->addImage("ship.png"), shipped) << spelling;
        EXPECT_EQ(cache->addImage("PLAYERS_OLD/ship_1.png"), sibling) << spelling;
        EXPECT_EQ(cache->keptTexture("drawn once"), saved) << "kept textures stay";
        Texture2D* again = cache->addImage("PLAYERS//NOVA//SHIPS//ship_1.png");
        ASSERT_NE(again, nullptr) << spelling;
        EXPECT_NE(again, saved) << spelling;
        // Four pixels wide means the file was read again, not served from memory.
        EXPECT_EQ(again->getPixelsWide(), 4u) << spelling;
        EXPECT_NE(cache->addImage(dir_.file("PLAYERS/NOVA/slot.png")), nullptr);
        // Ends the extra hold, so the old texture does not stay alive into the next pass.
        cache->forgetKeptTexture("drawn once");
    }
    // An empty folder forgets nothing.
    TextureCache::instance()->removeTexturesInFolder("");
    // The last pass left ship.png, the sibling's picture and the two reloaded ones.
    EXPECT_EQ(TextureCache::instance()->textures()->count(), 4u);
}

TEST_F(TextureCacheTest, ImagesOverTheTextureLimitAreNotCached) {
    Configuration::instance()->gatherGpuInfo();
    // Lowered after the GPU values are gathered, since gathering them later could put the real
    // limit back. Any picture wider than one pixel is now too large.
    Configuration::instance()->maxTextureSize = 1;
    TextureCache* cache = TextureCache::instance();
    LogCapture log;
    Texture2D* texture = cache->addImage("ship.png");
    ASSERT_NE(texture, nullptr);
    // Too large an image still yields an object, but one with no GL texture behind it, so a null
    // check alone does not detect this failure.
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(cache->textures()->count(), 0u);
    EXPECT_TRUE(log.contains("IMAGE LARGER THAN THE MAXIMUM TEXTURE SIZE 1"));
}

TEST_F(TextureCacheTest, TexturesFromImagesWithAndWithoutKey) {
    RefPtr<Image> image(new Image());
    image->release();
    ASSERT_TRUE(image->initWithImageData(png_.data(), png_.size()));
    TextureCache* cache = TextureCache::instance();
    const std::string key = "generated/part_7.png";
    Texture2D* keyed = cache->addTextureFromImage(image.get(), &key);
    ASSERT_NE(keyed, nullptr);
    // The key is looked up before the image is needed, so a null image is fine when the key is
    // already cached.
    EXPECT_EQ(cache->addTextureFromImage(nullptr, &key), keyed);
    EXPECT_EQ(cache->textures()->count(), 1u);

    Texture2D* owned = cache->addTextureFromImage(image.get());
    EXPECT_NE(owned->getName(), 0u);
    // Without a key the cache keeps no reference: the caller holds the only one and has to release
    // it.
    EXPECT_EQ(owned->referenceCount(), 1);
    owned->release();
}

TEST_F(TextureCacheTest, AsyncTypeIsCaseSensitiveApartFromListedCapitals) {
    struct Case {
        // The fixture writes none of these paths; the answer comes from the name alone. Lower case
        // and full capitals pass, a mix such as Ship.Png does not, and tif is refused while TIFF
        // is accepted.
        const char* path;
        bool supported;
        Image::Format format;
    };
    const Case cases[] = {
        {"/a/ship.png", true, Image::PNG},   {"/a/SHIP.PNG", true, Image::PNG},
        {"/a/Ship.Png", false, Image::UNKNOWN}, {"/a/photo.jpeg", true, Image::JPG},
        {"/a/scan.tif", false, Image::UNKNOWN}, {"/a/scan.TIFF", true, Image::TIFF},
        {"/a/hull.webp", true, Image::WEBP}, {"/a/anim.gif", false, Image::UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Image::Format format = Image::UNKNOWN;
        EXPECT_EQ(TextureCache::asyncImageType(c.path, format), c.supported);
        EXPECT_EQ(format, c.format);
    }
}

TEST_F(TextureCacheTest, AsyncResultsArriveInOrderAndFailuresGetNull) {
    int scheduled = 0;
    int unscheduled = 0;
    // The hooks only count: one schedule call is expected however many requests are waiting, and
    // one unschedule call when the last is delivered.
    renderHooks().scheduleUpdate = [&scheduled](Object*) { ++scheduled; };
    renderHooks().unscheduleUpdate = [&unscheduled](Object*) { ++unscheduled; };
    TextureCache* cache = TextureCache::instance();
    RefPtr<Object> target(new Object());
    target->release();

    std::vector<std::pair<std::string, Texture2D*>> delivered;
    // Listening before the requests: the loader thread may log at once.
    LogCapture log;
    for (const char* file : {"ship.png", "broken.png", "anim.gif", "hull.webp", "Mixed.Png", "ship.png"}) {
        // The file pointer is captured by value, as the loop variable changes; it points to a
        // string literal and stays valid until delivery.
        cache->addImageAsync(file, target.get(), [&delivered, file](Texture2D* texture) {
            delivered.emplace_back(file, texture);
        });
    }
    // One reference from the RefPtr plus six requests. The unsupported anim.gif counts too, as its
    // failure is delivered in turn like the others.
    EXPECT_EQ(target->referenceCount(), 7) << "each outstanding request holds the target";
    EXPECT_EQ(scheduled, 1);
    pumpUntilDelivered(cache);
    EXPECT_EQ(unscheduled, 1);
    EXPECT_EQ(target->referenceCount(), 1);

    ASSERT_EQ(delivered.size(), 6u);
    const char* order[] = {"ship.png", "broken.png", "anim.gif", "hull.webp", "Mixed.Png", "ship.png"};
    // broken.png fails in decoding; anim.gif and Mixed.Png are refused by their names. The second
    // ship.png is loaded again because the first was not in the cache yet when it was requested.
    const bool loaded[] = {true, false, false, true, false, true};
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(delivered[i].first, order[i]);
        EXPECT_EQ(delivered[i].second != nullptr, loaded[i]);
    }
    EXPECT_TRUE(log.contains("TEXTURE FORMAT CANNOT BE LOADED ASYNCHRONOUSLY: " + dir_.file("anim.gif")));
    // The second load of ship.png replaced the first in the cache.
    EXPECT_EQ(cache->textureForKey(dir_.file("ship.png")), delivered[5].second);
    EXPECT_NE(delivered[0].second, delivered[5].second);

    // A cached file calls back at once and schedules nothing.
    Texture2D* immediate = nullptr;
    cache->addImageAsync("hull.webp", target.get(), [&immediate](Texture2D* texture) { immediate = texture; });
    EXPECT_EQ(immediate, cache->textureForKey(dir_.file("hull.webp")));
    // Still the one call from the first batch: a cached file needs no frame callback.
    EXPECT_EQ(scheduled, 1);
    EXPECT_EQ(cache->asyncRefCount(), 0);
}

TEST_F(TextureCacheTest, ReleasingWithQueuedRequestsWaitsAndDropsTheirTargets) {
    TextureCache* cache = TextureCache::instance();
    RefPtr<Object> target(new Object());
    target->release();
    int called = 0;
    // No frame callback runs in this test, so all eight requests are still undelivered when the
    // cache is released.
    for (int i = 0; i < 8; ++i) {
        cache->addImageAsync("ship.png", target.get(), [&called](Texture2D*) { ++called; });
    }
    TextureCache::releaseInstance();
    // The requests are dropped without calling back, yet each gives up its hold on the target,
    // which goes from nine references to one.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(target->referenceCount(), 1);
    // The loader finished the queue before it ended; the new cache starts empty.
    EXPECT_EQ(TextureCache::instance()->textures()->count(), 0u);
    EXPECT_EQ(TextureCache::instance()->asyncRefCount(), 0);
}

}  // namespace
