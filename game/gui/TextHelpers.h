#pragma once
// Text helpers of the panels: breaking a text into lines that fit a width
// (with "#" forcing a line break and "##" a paragraph break), splitting a
// string at single blanks, and random base-36 identifiers drawn from the game
// random generator (so they advance the same sequence seeded generation
// uses). Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class LabelBMFont;
}

namespace game {

// Width of a text as the label measuring it would lay it out.
using TextMeasure = std::function<float(const std::string& text)>;

// The lines of wrapTextToWidth, without their line feeds. Words are separated
// by any run of white space. A word goes to the next line when the line so far
// is narrower than maxWidth and adding " word" reaches it; "#" ends the line,
// "##" ends it and adds an empty line. A line that ends the text as a single
// word starts with a blank. A word too wide for a line of its own is put on
// one anyway. Each line is logged ("ADDING LINE: %s").
std::vector<std::string> wrapTextLines(const std::string& text, const TextMeasure& measure, float maxWidth);

// Sets the label's text to the wrapped text, every line (the last one too)
// followed by a line feed; an empty text gives an empty label. The label's
// font measures the lines, and its text is overwritten while measuring.
void wrapTextToWidth(const std::string& text, engine::LabelBMFont* label, float maxWidth);

// Fields each ended by one blank: two blanks in a row give an empty word, a
// trailing blank adds nothing, tabs and line ends stay inside words.
std::vector<std::string> splitWords(const std::string& text);

inline constexpr int maxRandomStringLength = 511;

// `length` characters of "0123456789abcdefghijklmnopqrstuvwxyz", each
// alphabet[gameRand() % 36]. A length of 0 or less gives an empty string; one
// above maxRandomStringLength is logged and cut to it.
std::string randomBase36String(int length);

}  // namespace game
