/*
 * Tests reading and writing property lists as trees of Dictionary, Array and String objects, and
 * the parsing of points, sizes and rectangles from brace strings. Scalars written with their own
 * types come back as strings, so a file read and written again is not identical. The fixture
 * compares the number of live objects before and after each of its tests: trees returned by the
 * createFromFile and create...FromFile calls belong to the caller and must be released, while
 * objects from create() go with the autorelease pool.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GeometryStrings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// This opens the plist element without closing it, so each test appends its body and the closing
// tag, or leaves the tag out on purpose.
const char* plistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool itself is not a leak: make sure it exists before counting.
        if (AutoreleasePoolStack::instance()->currentPool() == nullptr) {
            AutoreleasePoolStack::instance()->push();
        }
        // Taken after the pool is known to exist, so that creating the pool is not counted as a
        // leaked object.
        liveAtStart_ = Object::liveObjectCount();
    }
    void TearDown() override {
        // The pool goes first because it still holds objects made with create(), and the FileUtils
        // instance goes before the count so that nothing it keeps is counted.
        AutoreleasePoolStack::instance()->pop();
        FileUtils::destroyInstance();
        EXPECT_EQ(Object::liveObjectCount(), liveAtStart_);
    }
    // The caller owns the returned dictionary and must release it, or the live count in TearDown
    // fails.
    Dictionary* readDictionary(const std::string& body) {
        return FileUtils::instance()->createDictionaryFromFile(dir_.write("t.plist", plistHead + body + "</plist>"));
    }
    // Meant for keys that are known to hold text; a test for a missing key uses objectForKey
    // instead.
    std::string text(Dictionary* d, const char* key) { return d->stringForKey(key)->text(); }

    TempDir dir_;
    int64_t liveAtStart_ = 0;
};

}  // namespace

TEST_F(PropertyListTest, ScalarsComeBackAsStrings) {
    Dictionary* d = readDictionary(
        "<dict><key>n</key><integer>42</integer><key>r</key><real>1.5</real>"
        "<key>t</key><true/><key>f</key><false/><key>s</key><string>a &amp; b</string>"
        "<key>d</key><date>2020</date><key>nested</key><dict><key>x</key><string>y</string></dict></dict>");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text(d, "n"), "42");
    // The integer element gives a String and not an Integer, so code that reads a sheet has to
    // convert the text itself.
    EXPECT_NE(dynamic_cast<String*>(d->objectForKey("n")), nullptr);
    EXPECT_EQ(text(d, "r"), "1.5");
    EXPECT_EQ(text(d, "t"), "1");
    EXPECT_EQ(text(d, "f"), "0");
    EXPECT_EQ(text(d, "s"), "a & b");
    // A date element is not turned into a value, so its key has no entry, and the nested
    // dictionary after it is still read under its own key.
    EXPECT_EQ(d->objectForKey("d"), nullptr);
    auto* nested = dynamic_cast<Dictionary*>(d->objectForKey("nested"));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(text(nested, "x"), "y");
    d->release();
}

TEST_F(PropertyListTest, SpriteSheetWrittenByTheWriterReadsBackWithTheSameKeys) {
    // The sheet is made with new and released at the end of the test. Its children come from
    // create() and are kept alive by the containers that hold them once the pool lets go.
    auto* sheet = new Dictionary();
    auto* frames = Dictionary::create();
    auto* frame = Dictionary::create();
    frame->setObjectForKey(String::create("{{0,0},{64,32}}"), "frame");
    frame->setObjectForKey(String::create("{0,0}"), "offset");
    // True, false and a number are stored as typed objects here. The file shows them as typed
    // elements, and reading it back gives the strings "1", "0" and "7".
    frame->setObjectForKey(Bool::create(true), "rotated");
    frame->setObjectForKey(Bool::create(false), "trimmed");
    frame->setObjectForKey(Integer::create(7), "order");
    frames->setObjectForKey(frame, "hull.png");
    auto* metadata = Dictionary::create();
    metadata->setObjectForKey(Integer::create(2), "format");
    metadata->setObjectForKey(String::create("BATCH.png"), "textureFileName");
    auto* aliases = Array::create();
    aliases->addObject(String::create("a"));
    aliases->addObject(Integer::create(3));
    metadata->setObjectForKey(aliases, "aliases");
    sheet->setObjectForKey(frames, "frames");
    sheet->setObjectForKey(metadata, "metadata");

    const std::string path = dir_.file("BATCH.plist");
    ASSERT_TRUE(sheet->writeToFile(path));
    const std::string written = dir_.read("BATCH.plist");
    EXPECT_NE(written.find("<!DOCTYPE plist PUBLIC"), std::string::npos);
    EXPECT_NE(written.find("<integer>7</integer>"), std::string::npos);
    EXPECT_NE(written.find("<false/>"), std::string::npos);

    Dictionary* back = Dictionary::createFromFile(path);
    ASSERT_NE(back, nullptr);
    auto* backFrames = dynamic_cast<Dictionary*>(back->objectForKey("frames"));
    ASSERT_NE(backFrames, nullptr);
    auto* backFrame = dynamic_cast<Dictionary*>(backFrames->objectForKey("hull.png"));
    ASSERT_NE(backFrame, nullptr);
    std::vector<std::string> keys;
    // Walking from first() along next gives the keys in the order they were inserted, so both the
    // writer and the parser must keep that order.
    for (DictionaryElement* e = backFrame->first(); e; e = e->next) {
        keys.push_back(e->textKey);
        EXPECT_NE(dynamic_cast<String*>(e->object), nullptr) << e->textKey;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "offset", "rotated", "trimmed", "order"}));
    EXPECT_EQ(text(backFrame, "rotated"), "1");
    EXPECT_EQ(text(backFrame, "trimmed"), "0");
    EXPECT_EQ(text(backFrame, "order"), "7");
    auto* backMetadata = dynamic_cast<Dictionary*>(back->objectForKey("metadata"));
    ASSERT_NE(backMetadata, nullptr);
    auto* backAliases = dynamic_cast<Array*>(backMetadata->objectForKey("aliases"));
    ASSERT_NE(backAliases, nullptr);
    ASSERT_EQ(backAliases->count(), 2u);
    // The number in the array comes back as a String too, which is what makes this cast valid.
    EXPECT_EQ(static_cast<String*>(backAliases->objectAt(1))->text(), "3");

    // Read and written again, the true value becomes a string holding 1.
    ASSERT_TRUE(back->writeToFile(path));
    // The expected text includes the line break and the indentation, so a change in the writer's
    // layout also fails here.
    EXPECT_NE(dir_.read("BATCH.plist").find("<key>rotated</key>\n                <string>1</string>"),
              std::string::npos)
        << dir_.read("BATCH.plist");
    back->release();
    sheet->release();
}

TEST_F(PropertyListTest, ArrayRootsAndTheFirstDictionaryInsideThem) {
    const std::string path = dir_.write("a.plist", std::string(plistHead) +
                                                       "<array><string>x</string><dict><key>k</key><string>v</string>"
                                                       "</dict><dict/></array></plist>");
    Array* array = FileUtils::instance()->createArrayFromFile(path);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 3u);
    array->release();

    // The file's root is an array, yet a dictionary is asked for: the first one inside it is
    // returned. It holds "k", while the later empty one is ignored.
    Dictionary* first = FileUtils::instance()->createDictionaryFromFile(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text(first, "k"), "v");
    first->release();

    // With no dictionary anywhere in the array the result is null, not an empty dictionary.
    const std::string noDict = dir_.write("b.plist", std::string(plistHead) + "<array><string>x</string></array></plist>");
    EXPECT_EQ(FileUtils::instance()->createDictionaryFromFile(noDict), nullptr);
}

TEST_F(PropertyListTest, MalformedTruncatedAndMissingFilesGiveLoggedNullsOrPartialTrees) {
    LogCapture capture;
    EXPECT_EQ(FileUtils::instance()->createDictionaryFromFile(dir_.file("none.plist")), nullptr);
    EXPECT_TRUE(capture.contains("Get data from file("));

    // Covers an empty file, plain text, input cut off inside a tag or a key, closing tags that do
    // not match or come too early, and raw bytes with a zero among them. The last case passes its
    // length of 4 so that the zero byte does not end the string.
    const std::string cases[] = {
        "",
        "not xml at all",
        std::string(plistHead) + "<dict><key>a</key><string>b</str",
        std::string(plistHead) + "<dict><key>a</key><dict><key>b</key></dict></array></plist>",
        std::string(plistHead) + "</dict></dict><array></plist>",
        "<dict><key>a",
        std::string("\xff\xfe\x00<", 4),
    };
    for (const std::string& body : cases) {
        const std::string path = dir_.write("bad.plist", body);
        // Either result is accepted, null or a partial tree. What matters is that parsing ends and
        // that the tree can be released; objects lost on an error path would show in the count in
        // TearDown.
        if (Dictionary* d = FileUtils::instance()->createDictionaryFromFile(path)) {
            d->release();
        }
        if (Array* a = FileUtils::instance()->createArrayFromFile(path)) {
            a->release();
        }
    }
    // Checked once after the loop, so it asks for a parse error from at least one case, not from
    // each of them.
    EXPECT_TRUE(capture.contains("PROPERTY LIST PARSE ERROR"));
}

TEST_F(PropertyListTest, ValueWithoutItsOwnKeyReplacesThePreviousKeysEntry) {
    Dictionary* d = readDictionary("<dict><key>a</key><string>1</string><string>2</string></dict>");
    ASSERT_NE(d, nullptr);
    // The second string has no key before it, so the last key is still in force: "a" first gets
    // "1", then "2" takes its place and the count stays 1.
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(text(d, "a"), "2");
    d->release();
}

TEST(GeometryStringsTest, BracePointsSizesAndRects) {
    struct PointCase {
        const char* text;
        Point expected;
    };
    // Spaces and signs are accepted, as "{ 3, -4}" shows. Text with a third number, a missing
    // number, nested braces or braces in the wrong order gives the default point and not the part
    // that could be read.
    const PointCase points[] = {
        {"{1.5,2}", {1.5f, 2}}, {"{ 3, -4}", {3, -4}}, {"{1,2,3}", {}}, {"{1,}", {}},
        {"{{1,2}}", {}},        {"}1,2{", {}},         {"", {}},        {"{}", {}},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(pointFromBraceString(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(sizeFromBraceString("{64,32}"), Size(64, 32));

    struct RectCase {
        const char* text;
        Rect expected;
    };
    // The outer braces and the comma between the two pairs are required. "{{0,0},{64}}" has a
    // readable origin but an incomplete size, and the whole rectangle falls back to the default.
    const RectCase rects[] = {
        {"{{0,0},{64,32}}", {0, 0, 64, 32}},
        {"{{1.5,2},{3,4}}", {1.5f, 2, 3, 4}},
        {"{0,0},{64,32}", {}},
        {"{{0,0}{64,32}}", {}},
        {"{{0,0},{64}}", {}},
        {"}}}", {}},
    };
    for (const RectCase& c : rects) {
        EXPECT_EQ(rectFromBraceString(c.text), c.expected) << c.text;
    }
}
