/*
 * Writes small sprite-sheet property lists into a temporary folder, loads them through
 * SpriteFrameCache and compares the frames found by name with the geometry in the text. The text
 * builders put the sheets together, and the fixture points FileUtils at the folder so that tests
 * can load by bare file name. The cache, the render hooks and FileUtils are shared by the whole
 * process, so the fixture resets them after a test. It then compares the count of live objects
 * with the one taken at the start, which makes a leaked reference fail the test that caused it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A sprite-sheet property list: `frames` is the inside of the "frames"
// dictionary; a negative format leaves the metadata out.
std::string sheet(const std::string& frames, int format) {
    // The frames text goes in verbatim between the inner dictionary tags, so callers pass complete
    // key and value pairs and can slip in faulty entries on purpose. The outer dictionary stays
    // open until the return, which leaves room for the metadata.
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n" +
        frames + "</dict>\n";
    if (format >= 0) {
        text += "<key>metadata</key>\n<dict>\n<key>format</key>\n<integer>" + std::to_string(format) +
                "</integer>\n<key>textureFileName</key>\n<string>sheet.png</string>\n</dict>\n";
    }
    return text + "</dict>\n</plist>\n";
}

// One entry in the key layout of format 2. The rectangle text is not checked, so a garbled one
// reaches the loader as it is. The source size is 64 x 48 whatever the rectangle, so a frame made
// from a smaller rectangle still reports that untrimmed size.
std::string format2Frame(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key>\n<dict>\n<key>frame</key><string>" + rect +
           "</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "\n<key>sourceSize</key><string>{64,48}</string>\n</dict>\n";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Autoreleased objects need a current pool. One is pushed only if none exists, and
        // TearDown pops it, so the next test starts by pushing a fresh one.
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        // The baseline is taken before the test body creates anything; objects made after this
        // point must be gone by the end of TearDown.
        startObjects_ = Object::liveObjectCount();
        FileUtils::instance()->setSearchPaths({dir_.path() + "/"});
    }
    // The order matters: the cache gives up its frames, the pool then releases what was
    // autoreleased, and the count is compared last. Compared any earlier, it would include objects
    // that are still rightly held. Resetting the hooks keeps a content scale set by one test out
    // of the next.
    void TearDown() override {
        SpriteFrameCache::releaseInstance();
        renderHooks() = RenderHooks();
        AutoreleasePoolStack::instance()->pop();
        FileUtils::destroyInstance();
        EXPECT_EQ(Object::liveObjectCount(), startObjects_);
    }

    TempDir dir_;
    int64_t startObjects_ = 0;
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFormat) {
    struct Case {
        const char* name;
        int format;
        std::string entry;
        Rect rect;
        bool rotated;
        Point offset;
        Size untrimmed;
    };
    // Format 0 uses loose numbers, and its originalWidth of -64 must come back as 64. Format 1 has
    // rotated set to true yet expects an upright frame, while the same key counts in format 2.
    // Format 3 takes only the origin from textureRect and the size from spriteSize, so the 99 x 99
    // in the text must not show up.
    const Case cases[] = {
        {"zero", 0,
         "<key>x</key><real>2</real><key>y</key><real>130</real><key>width</key><real>64</real>"
         "<key>height</key><real>48</real><key>offsetX</key><real>1.5</real><key>offsetY</key><real>-1</real>"
         "<key>originalWidth</key><integer>-64</integer><key>originalHeight</key><integer>48</integer>",
         Rect(2, 130, 64, 48), false, Point(1.5f, -1), Size(64, 48)},
        {"one", 1,
         "<key>frame</key><string>{{2,130},{64,48}}</string><key>offset</key><string>{3,4}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{70,50}</string>",
         Rect(2, 130, 64, 48), false, Point(3, 4), Size(70, 50)},
        {"two", 2,
         "<key>frame</key><string>{{2,130},{64,48}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{64,48}</string>",
         Rect(2, 130, 64, 48), true, Point(0, 0), Size(64, 48)},
        {"three", 3,
         "<key>spriteSize</key><string>{64,48}</string><key>spriteOffset</key><string>{1,2}</string>"
         "<key>spriteSourceSize</key><string>{66,52}</string><key>textureRect</key>"
         "<string>{{2,130},{99,99}}</string><key>textureRotated</key><false/>",
         Rect(2, 130, 64, 48), false, Point(1, 2), Size(66, 52)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".plist";
        dir_.write(file, sheet("<key>" + std::string(c.name) + "</key>\n<dict>" + c.entry + "</dict>\n", c.format));
        // No texture is passed and no sheet.png is written, so only the geometry is under test.
        // The cases share one cache, hence the distinct frame names: a name already present would
        // keep its old frame.
        SpriteFrameCache::instance()->addSpriteFramesWithFile(file, nullptr);
        SpriteFrame* frame = SpriteFrameCache::instance()->frameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRectInPixels(), c.rect);
        // With the default content scale points equal pixels, so both getters give the same
        // rectangle.
        EXPECT_EQ(frame->getRect(), c.rect);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffsetInPixels(), c.offset);
        EXPECT_EQ(frame->getOriginalSizeInPixels(), c.untrimmed);
    }
    // Without metadata the format is 0.
    dir_.write("bare.plist", sheet("<key>bare</key><dict><key>x</key><real>1</real><key>y</key><real>1</real>"
                                   "<key>width</key><real>5</real><key>height</key><real>6</real></dict>\n",
                                   -1));
    // This entry also lacks the offset and original size keys, and must still give a usable frame.
    SpriteFrameCache::instance()->addSpriteFramesWithFile("bare.plist", nullptr);
    ASSERT_NE(SpriteFrameCache::instance()->frameByName("bare"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance()->frameByName("bare")->getRect(), Rect(1, 1, 5, 6));
}

TEST_F(SpriteFrameCacheTest, AliasesAndNamesNeverOverwritten) {
    dir_.write("aliased.plist", sheet("<key>a</key><dict><key>spriteSize</key><string>{4,4}</string>"
                                      "<key>textureRect</key><string>{{0,0},{4,4}}</string><key>aliases</key>"
                                      "<array><string>b</string><string>c</string></array></dict>\n",
                                      3));
    SpriteFrameCache* cache = SpriteFrameCache::instance();
    cache->addSpriteFramesWithFile("aliased.plist", nullptr);
    SpriteFrame* a = cache->frameByName("a");
    ASSERT_NE(a, nullptr);
    // Pointers are compared because an alias has to lead to the same frame object, not to an equal
    // copy.
    EXPECT_EQ(cache->frameByName("c"), a);
    EXPECT_EQ(cache->frameByName("b"), a);
    EXPECT_EQ(cache->frameByName("d"), nullptr);

    dir_.write("first.plist",
               sheet(format2Frame("ship", "{{0,0},{10,10}}") + format2Frame("gun", "{{10,0},{4,4}}"), 2));
    dir_.write("second.plist", sheet(format2Frame("ship", "{{20,20},{30,30}}"), 2));
    cache->addSpriteFramesWithFile("first.plist", nullptr);
    SpriteFrame* ship = cache->frameByName("ship");
    // Neither loading the same sheet again nor a second sheet with another "ship" may raise this
    // count.
    const uint32_t count = cache->frameCount();
    cache->addSpriteFramesWithFile("first.plist", nullptr);
    cache->addSpriteFramesWithFile("second.plist", nullptr);
    EXPECT_EQ(cache->frameCount(), count);
    EXPECT_EQ(cache->frameByName("ship"), ship);
    // The first rectangle stands; {{20,20},{30,30}} from second.plist is dropped. Code holding the
    // old pointer therefore sees no change.
    EXPECT_EQ(ship->getRect(), Rect(0, 0, 10, 10));
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedFramesKeepsFramesHeldElsewhere) {
    dir_.write("sheet.plist", sheet(format2Frame("held", "{{0,0},{8,8}}") + format2Frame("loose", "{{8,0},{8,8}}") +
                                        format2Frame("other", "{{16,0},{8,8}}"),
                                    2));
    SpriteFrameCache* cache = SpriteFrameCache::instance();
    cache->addSpriteFramesWithFile("sheet.plist", nullptr);
    ASSERT_EQ(cache->frameCount(), 3u);
    // This adds a reference to the one the cache holds, which is what marks the frame as in use.
    // It is dropped when the test body ends, before TearDown counts objects.
    RefPtr<SpriteFrame> held(cache->frameByName("held"));
    cache->removeUnusedFrames();
    EXPECT_EQ(cache->frameCount(), 1u);
    EXPECT_EQ(cache->frameByName("held"), held.get());
    EXPECT_EQ(cache->frameByName("loose"), nullptr);
}

TEST_F(SpriteFrameCacheTest, PointsArePixelsOverTheContentScale) {
    // The hook has to be in place before the frame is loaded and its point values are read.
    renderHooks().contentScaleFactor = [] { return 2.0f; };
    dir_.write("sheet.plist", sheet(format2Frame("big", "{{2,130},{64,48}}"), 2));
    SpriteFrameCache::instance()->addSpriteFramesWithFile("sheet.plist", nullptr);
    SpriteFrame* frame = SpriteFrameCache::instance()->frameByName("big");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 130, 64, 48));
    // Pixels divided by 2: 2 gives 1, 130 gives 65, 64 gives 32 and 48 gives 24.
    EXPECT_EQ(frame->getRect(), Rect(1, 65, 32, 24));
    EXPECT_EQ(frame->getOriginalSize(), Size(32, 24));

    RefPtr<SpriteFrame> copy(frame->clone());
    // The clone arrives with a reference owned by the caller and RefPtr adds its own. Giving up
    // the first leaves RefPtr as sole owner; without this the leak check in TearDown would fail.
    copy->release();
    EXPECT_EQ(copy->getRect(), frame->getRect());
    EXPECT_EQ(copy->getOriginalSizeInPixels(), frame->getOriginalSizeInPixels());
}

TEST_F(SpriteFrameCacheTest, DamagedSheetsAddNoFrame) {
    const std::string good = format2Frame("good", "{{0,0},{8,8}}");
    const std::string whole = sheet(good, 2);
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // The truncated text breaks off inside the entry for "good", after its rectangle, so a loader
    // that added frames while still parsing would be caught. A frames key holding an array is
    // reported just like a missing one.
    const Case cases[] = {
        {"truncated.plist", whole.substr(0, whole.size() / 2 + 40), "SPRITE SHEET MALFORMED"},
        {"not-xml.plist", "frames = {good = {0,0,8,8}}", "SPRITE SHEET MALFORMED"},
        {"no-frames.plist",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>",
         "NO FRAMES DICTIONARY"},
        {"frames-array.plist",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><array/></dict></plist>",
         "NO FRAMES DICTIONARY"},
        {"format-5.plist", sheet(good, 5), "FORMAT 5 NOT SUPPORTED"},
        {"empty.plist", "", "SPRITE SHEET COULD NOT BE READ"},
    };
    SpriteFrameCache* cache = SpriteFrameCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write(c.name, c.text);
        // A fresh capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        cache->addSpriteFramesWithFile(c.name, nullptr);
        EXPECT_EQ(cache->frameCount(), 0u);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
    }
    LogCapture missing;
    // A file that does not exist gives the same message as an empty one, followed by its name.
    cache->addSpriteFramesWithFile("missing.plist", nullptr);
    EXPECT_TRUE(missing.contains("SPRITE SHEET COULD NOT BE READ: missing.plist"));

    // Bad entries are left out; the good ones of the same sheet stay.
    dir_.write("mixed.plist",
               sheet("<key>text</key><string>nothing</string>\n" + format2Frame("empty", "{{0,0},{0,8}}") +
                         format2Frame("garbled", "{{0,0},{eight}}") + good,
                     2));
    LogCapture log;
    cache->addSpriteFramesWithFile("mixed.plist", nullptr);
    // The count was still 0 before this sheet, so 1 means that just "good" was added. "text" is a
    // string instead of a dictionary, "empty" has a width of 0 and "garbled" has no readable size.
    EXPECT_EQ(cache->frameCount(), 1u);
    EXPECT_NE(cache->frameByName("good"), nullptr);
    EXPECT_TRUE(log.contains("NOT A DICTIONARY, SKIPPED: text"));
    EXPECT_TRUE(log.contains("WITHOUT A USABLE RECTANGLE SKIPPED: empty"));
    EXPECT_TRUE(log.contains("WITHOUT A USABLE RECTANGLE SKIPPED: garbled"));
}

}  // namespace
