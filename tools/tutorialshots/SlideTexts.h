#pragma once
// The words the tutorial shots draw into the slide pictures, read from one
// data file (slide_texts.json beside this tool) so they can be corrected
// without touching code. The file names every slide of every set, by the
// set's key ("battle", "galaxy", "designer", "waves") and the slide's name,
// with its picture and its notes. A note is a box of words at a place in the
// picture (picture pixels, y down), wrapped to a width when one is given,
// optionally with a pointer to what it explains: a point, or the name of a
// place the shot finds on the screen it drew (a button, a ship). In the
// words, [Key] draws a key cap and *words* are lit in the hint green. A
// battle note may instead point from one of the panel's own annotations
// (its index in the slide's table) to what that annotation names. A note
// pointing somewhere may also trace a circle through that point about a
// centre ("ringAround"), where the screen's own circle is too faint.

#include <optional>
#include <string>
#include <vector>

namespace tutorialshots {

enum class NoteAlign { Left, Centre, Right };

struct NoteTarget {
    std::string name;  // empty: the point below
    float x = 0.0f;
    float y = 0.0f;
    // Added to a named place (to point at its edge rather than its middle).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

struct SlideNote {
    std::string text;
    float x = 0.0f;  // the box's top edge at y, its left, centre or right at x
    float y = 0.0f;
    NoteAlign align = NoteAlign::Left;
    float width = 0.0f;  // wrap width of the words; 0: one line per line given
    bool large = false;
    std::optional<NoteTarget> target;
    // With a target: a ring about this point through the target is drawn
    // over the picture in the pointer's colour (to show a faint circle).
    std::optional<NoteTarget> ringCentre;
    int annotation = -1;
};

struct SlideText {
    int set = 0;  // TutorialSlideSet
    std::string name;
    std::string picture;  // file name under TUTORIAL/
    std::vector<SlideNote> notes;
};

struct SlideTexts {
    std::vector<SlideText> slides;
    // Null when the file names no slide with that picture.
    const SlideText* forPicture(const std::string& picture) const;
};

// The sets' keys in the file, by set number.
const char* slideSetKey(int set);
// Reads the file; false with the reasons in `problems` (one a line) when it
// cannot be read or a slide or note is malformed.
bool readSlideTexts(const std::string& path, SlideTexts& texts, std::string& problems);
// The file the tool reads: TESSARY_TUTORIAL_TEXTS, else the one in the source tree.
std::string slideTextsPath();

}  // namespace tutorialshots
