/*
 * Parses brace notation by locating the braces as text and handing the inside to one shared
 * splitter. Points and sizes go through splitBracedPair directly; a rectangle is first cut into
 * its two inner pairs, each of which then takes the same route. A failed step gives a zero-valued
 * result rather than an error, so callers cannot tell malformed text from a real zero.
 */
#include "engine/platform/GeometryStrings.h"

#include <cstdlib>

namespace engine {

void splitByDelimiter(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    // Appends without clearing, and gives one piece more than there are delimiters: "a,,b" gives
    // "a", "" and "b", and empty text gives one empty piece.
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(delimiter, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return;
        }
        start = at + 1;
    }
}

bool splitBracedPair(const std::string& text, std::vector<std::string>& pieces) {
    pieces.clear();
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    if (text.empty() || open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    const std::string content = text.substr(open + 1, close - open - 1);
    // A nested brace means the text is not a plain pair: "{{1,2},{3,4}}" leaves "{1,2" here and is
    // refused.
    if (content.empty() || content.find_first_of("{}") != std::string::npos) {
        return false;
    }
    splitByDelimiter(content, ',', pieces);
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        pieces.clear();
        return false;
    }
    return true;
}

namespace {
// atof gives 0 for text that does not start with a number.
float number(const std::string& text) { return static_cast<float>(std::atof(text.c_str())); }
}  // namespace

Point pointFromBraceString(const std::string& text) {
    std::vector<std::string> pieces;
    if (!splitBracedPair(text, pieces)) {
        return {};
    }
    return {number(pieces[0]), number(pieces[1])};
}

Size sizeFromBraceString(const std::string& text) {
    Point point = pointFromBraceString(text);
    return {point.x, point.y};
}

Rect rectFromBraceString(const std::string& text) {
    const std::size_t open = text.find('{');
    if (open == std::string::npos) {
        return {};
    }
    // The third '}' closes the whole rectangle. In "{{1,2},{3,4}}" it sits at index 12, so the
    // content is "{1,2},{3,4}".
    std::size_t third = std::string::npos;
    std::size_t searchFrom = 0;
    for (int i = 0; i < 3; ++i) {
        third = text.find('}', searchFrom);
        if (third == std::string::npos) {
            return {};
        }
        searchFrom = third + 1;
    }
    if (third < open) {
        return {};
    }
    const std::string content = text.substr(open + 1, third - open - 1);
    const std::size_t brace = content.find('}');
    // The comma that divides the pairs is the first one after the first '}'; searching from the
    // start would find the one inside the origin.
    const std::size_t comma = brace == std::string::npos ? std::string::npos : content.find(',', brace);
    if (comma == std::string::npos) {
        return {};
    }
    std::vector<std::string> origin;
    std::vector<std::string> size;
    if (!splitBracedPair(content.substr(0, comma), origin) || !splitBracedPair(content.substr(comma + 1), size)) {
        return {};
    }
    return {number(origin[0]), number(origin[1]), number(size[0]), number(size[1])};
}

}  // namespace engine
