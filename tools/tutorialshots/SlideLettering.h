#pragma once
// Words drawn into a slide picture in the interface's own bitmap fonts (the
// build's futurism fonts, rendered from the Play typeface), glyph by glyph at
// whole pixels as the game draws its labels, and the notes built from them:
// a dark panel box with the cyan rim and cut corners of the interface's
// windows, white words, key caps for [Key], the hint green for *words*, and
// a green pointer with an arrowhead from the box to what it explains.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Canvas.h"
#include "SlideTexts.h"

namespace tutorialshots {

// A rectangle in picture pixels, y down.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool overlaps(const Box& other) const;
};

class BitmapFont {
public:
    // Reads a .fnt file and its page picture; false (told on stderr) when
    // either cannot be read.
    bool load(const std::string& fntPath);
    int lineHeight() const { return lineHeight_; }
    // The width of a run of text on one line.
    int advance(const std::string& text) const;
    // Draws the run with its line's top at `top`; characters the font lacks are skipped.
    void draw(guiart::Canvas& canvas, int x, int top, const std::string& text, const guiart::Color& color) const;
    bool hasCharacter(char c) const { return glyphs_.count(static_cast<unsigned char>(c)) != 0; }

private:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0, xAdvance = 0;
    };
    int lineHeight_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint32_t, int> kerning_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<std::uint8_t> alpha_;
};

// The two sizes the notes use: the plain pictures are drawn at scale 1 (16
// and 19 point), the battle pictures at 0.8 (19 and 24 point, so the words
// come out at the same size on screen).
struct NoteFonts {
    BitmapFont regular;
    BitmapFont large;
    // Loads the pair for pictures drawn at `scale` from the assets folder.
    bool load(const std::string& assets, float scale);
};

// Where the notes' pointers point: places the shot found, in picture pixels.
using Places = std::map<std::string, std::pair<float, float>>;

// The box a note's words take (the words laid out, the panel around them).
Box noteBox(const SlideNote& note, const NoteFonts& fonts);
// Draws the slide's notes over the picture: first every pointer (the
// annotations' ones from their boxes, `annotationBoxes`, in their colours,
// with a dark plate under the annotation), then every box with its words.
// Returns the boxes the words were written into; a pointer to a place not in
// `places` or an annotation the slide lacks is added to `problems`.
std::vector<Box> letterSlide(guiart::Canvas& picture, const SlideText& slide, const NoteFonts& fonts,
                             const Places& places, const std::vector<Box>& annotationBoxes,
                             const std::vector<guiart::Color>& annotationColors, std::string& problems);

// The share of the box's pixels that differ between the two pictures (by
// more than 6 of 255 in a channel): how much of a box the lettering wrote.
float changedShare(const guiart::Canvas& bare, const guiart::Canvas& lettered, const Box& box);

}  // namespace tutorialshots
