// The slide texts file and the lettering drawn from it: the file names every
// slide of every set as the game lists them, and every slide has words; each
// note's box lies inside its picture's frame, clear of the other boxes and of
// the panel's own annotations, in characters the fonts have; lettering a
// stand-in for the bare screenshot changes every box it writes, the same
// way twice; a malformed file or a pointer to a missing place is reported.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PanelAnnotations.h"
#include "SlideFraming.h"
#include "SlideLettering.h"
#include "SlideTexts.h"
#include "game/menus/TutorialSlideTable.h"
#include "support/TempDir.h"

namespace {

using tutorialshots::Box;
using tutorialshots::SlideNote;
using tutorialshots::SlideText;
using tutorialshots::SlideTexts;

// How far the frame's rim and cut corners reach into a picture.
constexpr float rim = 6.0f;
// The cut is a diagonal, so it is measured as the sum of the distances to the two edges. A box at
// (6, 6) clears the rim but has only 6 + 6 = 12 and lies in the corner; one at (13, 13) just
// clears it.
constexpr float cornerCut = 26.0f;

// Reads the texts file and the fonts once for the whole suite and shares them between the tests,
// which must therefore leave them unchanged. How the loading went is kept in static flags, and
// each test checks those before its body runs.
class SlideTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string problems;
        textsRead_ = tutorialshots::readSlideTexts(TESSARY_TUTORIAL_TEXTS, texts(), problems);
        readProblems_ = problems;
        // The chain stops at the first font that fails to load, so the fonts after it may be left
        // unloaded; fontsRead_ stands for all of them together.
        fontsRead_ = plain().load(TESSARY_ASSETS_DIR, 1.0f) && battle().load(TESSARY_ASSETS_DIR, 0.8f) &&
                     labelFont().load(std::string(TESSARY_ASSETS_DIR) + "/" + game::slideTextFont);
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with
        // half-read texts or missing fonts.
        ASSERT_TRUE(textsRead_) << readProblems_;
        ASSERT_TRUE(fontsRead_) << "the build's fonts in " << TESSARY_ASSETS_DIR;
    }

    // The object is made on the first call and is the same one ever after. The font functions
    // below work in the same way.
    static SlideTexts& texts() {
        static SlideTexts loaded;
        return loaded;
    }
    static tutorialshots::NoteFonts& plain() {
        static tutorialshots::NoteFonts fonts;
        return fonts;
    }
    static tutorialshots::NoteFonts& battle() {
        static tutorialshots::NoteFonts fonts;
        return fonts;
    }
    static tutorialshots::BitmapFont& labelFont() {
        static tutorialshots::BitmapFont font;
        return font;
    }
    static const tutorialshots::NoteFonts& fontsOf(const SlideText& slide) {
        // Battle slides are measured and lettered with their own fonts, loaded with 0.8 where the
        // other sets have 1.0.
        return slide.set == game::SlideSetBattle ? battle() : plain();
    }
    static std::vector<Box> annotationsOf(const SlideText& slide) {
        const game::TutorialSlideEntry* entry = tutorialshots::slideEntryFor(slide.set, slide.picture);
        // A picture that the game's table doesn't know gives an empty list rather than a failure;
        // the lettering test checks for the entry itself.
        return entry != nullptr ? tutorialshots::annotationBoxes(*entry, slide.set, labelFont()) : std::vector<Box>{};
    }

    static inline bool textsRead_ = false;
    static inline bool fontsRead_ = false;
    static inline std::string readProblems_;
};

TEST_F(SlideTextsTest, TheFileNamesEverySlideOfEverySetInTheGamesOrderWithWordsOnEach) {
    // Counts through the set numbers, so it relies on them being consecutive, with battle first
    // and waves last.
    for (int set = game::SlideSetBattle; set <= game::SlideSetWaves; ++set) {
        SCOPED_TRACE(tutorialshots::slideSetKey(set));
        // Points into the shared texts, which stay in place while the test runs. The slides keep
        // the order of the file, which is what gets compared with the table.
        std::vector<const SlideText*> written;
        for (const SlideText& slide : texts().slides) {
            if (slide.set == set) {
                written.push_back(&slide);
            }
        }
        const std::vector<game::TutorialSlideEntry>& table = game::tutorialSlideTable(set);
        // Must be fatal, because the loop below uses the table's index on both lists.
        ASSERT_EQ(written.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(written[i]->name, table[i].name);
            // The game's table names the image with its folder and the texts file without: "A.png"
            // there has to be "TUTORIAL/A.png" here.
            EXPECT_EQ("TUTORIAL/" + written[i]->picture, table[i].image) << table[i].name;
            int withWords = 0;
            for (const SlideNote& note : written[i]->notes) {
                // A note may carry no text, as one that only points from an annotation does, so
                // the number of notes alone would not prove that the slide has words.
                withWords += note.text.empty() ? 0 : 1;
            }
            EXPECT_GT(withWords, 0) << table[i].name << ": a slide without words";
        }
    }
}

TEST_F(SlideTextsTest, EveryNoteFitsInsideItsFrameClearOfTheOtherNotesInCharactersTheFontHas) {
    for (const SlideText& slide : texts().slides) {
        SCOPED_TRACE(std::string(tutorialshots::slideSetKey(slide.set)) + " " + slide.name);
        const auto w = static_cast<float>(tutorialshots::pictureWidth(slide.set));
        const auto h = static_cast<float>(tutorialshots::pictureHeight(slide.set));
        const std::vector<Box> annotations = annotationsOf(slide);
        std::vector<Box> boxes;
        for (const SlideNote& note : slide.notes) {
            // An index of 0 or more ties the note to one of the panel's own annotations. Such a
            // note has no box to measure; its index just has to exist. A negative index marks an
            // ordinary note.
            if (note.annotation >= 0) {
                EXPECT_LT(static_cast<std::size_t>(note.annotation), annotations.size()) << "no such annotation";
                continue;
            }
            SCOPED_TRACE(note.text);
            const tutorialshots::BitmapFont& font = note.large ? fontsOf(slide).large : fontsOf(slide).regular;
            for (const char c : note.text) {
                // Line feeds and the brackets of a key cap, as in [W], need no glyph of their own,
                // and the star is let through as well.
                EXPECT_TRUE(c == '\n' || c == '*' || c == '[' || c == ']' || font.hasCharacter(c))
                    << "the font lacks '" << c << "'";
            }
            const Box box = tutorialshots::noteBox(note, fontsOf(slide));
            EXPECT_GE(box.x, rim);
            EXPECT_GE(box.y, rim);
            EXPECT_LE(box.right(), w - rim);
            EXPECT_LE(box.bottom(), h - rim);
            // Clear of the frame's cut corners (the diagonal cuts c from each corner).
            EXPECT_GE(box.x + box.y, cornerCut) << "in the top-left corner";
            // Here the distances are taken from the right and bottom edges, so that the same sum
            // works for every corner.
            EXPECT_GE((w - box.right()) + (h - box.bottom()), cornerCut) << "in the bottom-right corner";
            EXPECT_GE((w - box.right()) + box.y, cornerCut) << "in the top-right corner";
            EXPECT_GE(box.x + (h - box.bottom()), cornerCut) << "in the bottom-left corner";
            if (note.width > 0.0f) {
                // The box may be up to 16 wider than the width its words wrap at: 176 for a wrap
                // at 160. A width of 0 means no wrapping, so there is nothing to hold it to.
                EXPECT_LE(box.width, note.width + 16.0f) << "wider than its wrap";
            }
            // Only the boxes of earlier notes are in the list, so each pair is compared once and
            // no box with itself.
            for (const Box& other : boxes) {
                EXPECT_FALSE(box.overlaps(other)) << "over another note";
            }
            for (const Box& label : annotations) {
                EXPECT_FALSE(box.overlaps(label)) << "over the panel's annotation";
            }
            boxes.push_back(box);
        }
    }
}

// A stand-in for a bare screenshot of the set's size: a dark map with
// bright specks, as the screens are (made once per size).
const guiart::Canvas& standInPicture(int set) {
    // The key is the width alone, so sets whose pictures are equally wide share one picture and
    // must be equally high too. References into a std::map stay valid when more entries are added,
    // so returning one is fine.
    static std::map<int, guiart::Canvas> pictures;
    const int w = tutorialshots::pictureWidth(set);
    auto found = pictures.find(w);
    if (found == pictures.end()) {
        guiart::Canvas picture(w, tutorialshots::pictureHeight(set));
        picture.paintField([](float x, float y) {
            // A fixed pattern instead of random specks, so each run letters the same picture. For
            // x = 2 and y = 3 the sum is 14 + 39 = 53, which gives a speck; for x = 3 and y = 3 it
            // is 60, which does not.
            const bool speck = (static_cast<int>(x) * 7 + static_cast<int>(y) * 13) % 53 == 0;
            return speck ? guiart::Color{0.8f, 0.9f, 1.0f, 1.0f} : guiart::Color{0.02f, 0.12f, 0.16f, 1.0f};
        });
        found = pictures.emplace(w, std::move(picture)).first;
    }
    return found->second;
}

// Every place a slide's notes name, in the picture's middle.
tutorialshots::Places placesFor(const SlideText& slide) {
    tutorialshots::Places places;
    const float middleX = static_cast<float>(tutorialshots::pictureWidth(slide.set)) / 2.0f;
    const float middleY = static_cast<float>(tutorialshots::pictureHeight(slide.set)) / 2.0f;
    for (const SlideNote& note : slide.notes) {
        for (const auto& target : {note.target, note.ringCentre}) {
            // A target without a name is a fixed point in the picture and needs no entry. A name
            // used by several notes just gets the same middle again.
            if (target && !target->name.empty()) {
                places[target->name] = {middleX, middleY};
            }
        }
    }
    return places;
}

TEST_F(SlideTextsTest, LetteringAStandInChangesEveryBoxItWritesAndTheSameTwice) {
    std::set<int> setsLetteredTwice;
    for (const SlideText& slide : texts().slides) {
        SCOPED_TRACE(std::string(tutorialshots::slideSetKey(slide.set)) + " " + slide.name);
        const guiart::Canvas& bare = standInPicture(slide.set);
        const tutorialshots::Places places = placesFor(slide);
        const game::TutorialSlideEntry* entry = tutorialshots::slideEntryFor(slide.set, slide.picture);
        // Fatal, as the entry is dereferenced on the next line.
        ASSERT_NE(entry, nullptr);
        const std::vector<guiart::Color> colors = tutorialshots::annotationColors(*entry);
        std::string problems;
        // The lettering is drawn into a copy, so that bare stays untouched for the comparison and
        // for the next slide of this size.
        guiart::Canvas once = bare;
        const std::vector<Box> boxes =
            tutorialshots::letterSlide(once, slide, fontsOf(slide), places, annotationsOf(slide), colors, problems);
        // placesFor supplies every name the notes use, so any problem reported here comes from the
        // slide's own text or its annotation index.
        EXPECT_EQ(problems, "");
        ASSERT_FALSE(boxes.empty()) << "no words written";
        for (const Box& box : boxes) {
            // More than half of the box has to differ from the bare picture, so a few stray pixels
            // don't count as words written.
            EXPECT_GT(tutorialshots::changedShare(bare, once, box), 0.5f) << "a box left as it was";
        }
        // The first slide of each set once more: the same bytes.
        if (setsLetteredTwice.insert(slide.set).second) {
            guiart::Canvas twice = bare;
            tutorialshots::letterSlide(twice, slide, fontsOf(slide), places, annotationsOf(slide), colors, problems);
            EXPECT_EQ(once.toBytes(), twice.toBytes()) << "lettered differently the second time";
        }
    }
}

// The slide is made by hand with two faults: a note that points to a place missing from the empty
// list of places, and one tied to annotation 2 when no annotations are given. Both must be
// reported in the same call.
TEST_F(SlideTextsTest, APointerToAPlaceTheShotDidNotFindIsReported) {
    SlideText slide;
    slide.name = "lost";
    SlideNote note;
    note.text = "there";
    note.x = 40.0f;
    note.y = 40.0f;
    note.target = tutorialshots::NoteTarget{"nowhere"};
    slide.notes.push_back(note);
    SlideNote annotation;
    annotation.annotation = 2;
    annotation.target = tutorialshots::NoteTarget{"", 10.0f, 10.0f};
    slide.notes.push_back(annotation);
    guiart::Canvas picture(640, 400);
    std::string problems;
    const std::vector<Box> boxes = tutorialshots::letterSlide(picture, slide, plain(), {}, {}, {}, problems);
    // The one box belongs to the first note; the note tied to an annotation writes no words.
    EXPECT_EQ(boxes.size(), 1u) << "the words are written all the same";
    EXPECT_NE(problems.find("no place \"nowhere\""), std::string::npos) << problems;
    EXPECT_NE(problems.find("no annotation 2"), std::string::npos) << problems;
}

TEST_F(SlideTextsTest, AMalformedFileIsRefusedWithItsReason) {
    testing_support::TempDir folder;
    struct Case {
        const char* what;
        const char* json;
        const char* reason;
    };
    // Each text has a single fault, and the reason needs to be only a part of the message, so the
    // wording around it may change.
    const Case cases[] = {
        {"not JSON", "{ \"battle\" : [", "not a readable JSON object"},
        {"a set is missing", R"({ "battle" : [], "galaxy" : [], "designer" : [] })", "no slides for the set \"waves\""},
        {"an unknown set", R"({ "battle" : [], "galaxy" : [], "designer" : [], "waves" : [], "map" : [] })",
         "unknown set \"map\""},
        {"a slide without a picture",
         R"({ "battle" : [ { "name" : "a" } ], "galaxy" : [], "designer" : [], "waves" : [] })",
         "needs a \"name\" and a \"picture\""},
        {"a note without a place",
         R"({ "battle" : [ { "name" : "a", "picture" : "A.png", "notes" : [ { "text" : "x" } ] } ],
              "galaxy" : [], "designer" : [], "waves" : [] })",
         "no \"at\""},
        {"a pointer that is neither name nor point",
         R"({ "battle" : [ { "name" : "a", "picture" : "A.png", "notes" : [ { "text" : "x", "at" : [ 1, 2 ], "to" : 3 } ] } ],
              "galaxy" : [], "designer" : [], "waves" : [] })",
         "\"to\" is neither"},
        {"an annotation pointing nowhere",
         R"({ "battle" : [ { "name" : "a", "picture" : "A.png", "notes" : [ { "annotation" : 0 } ] } ],
              "galaxy" : [], "designer" : [], "waves" : [] })",
         "points nowhere"},
        {"a bad alignment",
         R"({ "battle" : [ { "name" : "a", "picture" : "A.png", "notes" : [ { "text" : "x", "at" : [ 1, 2 ], "align" : "up" } ] } ],
              "galaxy" : [], "designer" : [], "waves" : [] })",
         "\"align\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlideTexts read;
        std::string problems;
        // Every case overwrites the same file but starts with empty texts and an empty message, so
        // no reason can be left over from the case before.
        EXPECT_FALSE(tutorialshots::readSlideTexts(folder.write("texts.json", c.json), read, problems));
        EXPECT_NE(problems.find(c.reason), std::string::npos) << problems;
    }
}

TEST_F(SlideTextsTest, WordsWrapAtTheirWidthAndKeyCapsStayWhole) {
    SlideNote note;
    note.text = "hold [Space] and move the mouse to drag the map, then let go";
    note.width = 160.0f;
    const Box wrapped = tutorialshots::noteBox(note, plain());
    // With a width of 0 the same words stay on one line, which gives the height to compare the
    // wrapped box with.
    note.width = 0.0f;
    const Box oneLine = tutorialshots::noteBox(note, plain());
    EXPECT_LE(wrapped.width, 160.0f + 16.0f);
    EXPECT_GT(wrapped.height, 2.0f * oneLine.height) << "three lines or more";
    // A key cap is wider than its letters alone.
    SlideNote key;
    key.text = "[W]";
    SlideNote letter;
    letter.text = "W";
    // The brackets aren't drawn as letters but become the cap around the W, which has to add more
    // than 6 to the width.
    EXPECT_GT(tutorialshots::noteBox(key, plain()).width, tutorialshots::noteBox(letter, plain()).width + 6.0f);
}

}  // namespace
