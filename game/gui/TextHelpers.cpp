/*
 * Breaks texts into lines or words and makes random strings. wrapTextLines does the line breaking
 * against a width function passed in, so it needs no label itself; wrapTextToWidth supplies one
 * that measures with the label and then writes the joined lines back to it. The two word splitters
 * differ: streamWords swallows runs of white space, while splitWords keeps the empty fields
 * between blanks.
 */
#include "game/gui/TextHelpers.h"

#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/LabelBMFont.h"

namespace game {

namespace {

void addLine(std::vector<std::string>& lines, const std::string& line) {
    lines.push_back(line);
    engine::logMessage("ADDING LINE: %s", line.c_str());
}

// Stream extraction never yields an empty word, so an empty or all-blank text gives no words and,
// in wrapTextLines, no lines.
std::vector<std::string> streamWords(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

std::vector<std::string> wrapTextLines(const std::string& text, const TextMeasure& measure, float maxWidth) {
    std::vector<std::string> words = streamWords(text);
    std::vector<std::string> lines;
    // Each pass fills one line (two on a paragraph break) and drops the words
    // it consumed; every pass consumes at least one word, so the loop ends.
    while (!words.empty()) {
        std::string current;
        int lastConsumed = -1;
        for (int i = 0; i < static_cast<int>(words.size()); ++i) {
            const auto index = static_cast<std::size_t>(i);
            const std::string candidate = current + " " + words[index];
            const float widthBefore = measure(current);
            const float widthAfter = measure(candidate);
            bool forcedBreak = false;
            bool paragraphBreak = false;
            // The marker is removed here, so lastConsumed later covers just the words before it.
            // For "a # b" the list becomes "a b", the line "a" is added and lastConsumed = 0
            // leaves "b" for the next pass.
            if (words[index] == "#" || words[index] == "##") {
                forcedBreak = words[index] == "#";
                paragraphBreak = !forcedBreak;
                words.erase(words.begin() + i);
            }
            // Reaching maxWidth exactly already counts as too wide. If maxWidth is 0 or less, no
            // measured width lies below it, so only the markers break lines.
            const bool overflows = maxWidth > widthBefore && widthAfter >= maxWidth;
            // This branch has to come before those that read words[index]: after the erase that
            // slot holds the following word, or nothing if the marker was last.
            if (forcedBreak || paragraphBreak) {
                addLine(lines, current);
                if (paragraphBreak) {
                    lines.emplace_back();
                }
                lastConsumed = i - 1;
                break;
            }
            if (overflows && current.empty()) {
                // The word alone is wider than a line: it gets a line of its own
                // rather than an endless run of empty lines.
                addLine(lines, words[index]);
                lastConsumed = i;
                break;
            }
            // The word that did not fit stays in the list and opens the next line: if "aa bb" fits
            // but "aa bb cc" does not, lastConsumed = 1 and "cc" remains.
            if (overflows) {
                addLine(lines, current);
                lastConsumed = i - 1;
                break;
            }
            if (!current.empty()) {
                current += " ";
            }
            current += words[index];
            if (i == static_cast<int>(words.size()) - 1) {
                // The candidate, not current, is added: the two are equal except on a one-word
                // line, where the candidate keeps its leading blank.
                addLine(lines, candidate);
                lastConsumed = i;
                break;
            }
        }
        words.erase(words.begin(), words.begin() + (lastConsumed + 1));
    }
    return lines;
}

void wrapTextToWidth(const std::string& text, engine::LabelBMFont* label, float maxWidth) {
    if (label == nullptr) {
        return;
    }
    const TextMeasure measure = [label](const std::string& line) {
        label->setLabelText(line);
        return label->getContentSize().width;
    };
    std::string wrapped;
    for (const std::string& line : wrapTextLines(text, measure, maxWidth)) {
        wrapped += line;
        wrapped += "\n";
    }
    // Needed even for a single line, because the label still holds the last text that was
    // measured.
    label->setLabelText(wrapped);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string::size_type start = 0;
    // "a  b " gives "a", an empty word and "b"; the last blank moves start to the text's size,
    // which ends the loop.
    while (start < text.size()) {
        const std::string::size_type blank = text.find(' ', start);
        if (blank == std::string::npos) {
            words.push_back(text.substr(start));
            break;
        }
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

std::string randomBase36String(int length) {
    static constexpr char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    if (length > maxRandomStringLength) {
        engine::logMessage("RANDOM STRING LENGTH %d CUT TO %d", length, maxRandomStringLength);
        length = maxRandomStringLength;
    }
    std::string result;
    for (int i = 0; i < length; ++i) {
        // The unsigned cast keeps the remainder within 0 to 35 even for a negative number; 71, for
        // example, gives index 35, "z".
        const auto value = static_cast<unsigned int>(engine::gameRand());
        result += alphabet[value % 36u];
    }
    return result;
}

}  // namespace game
