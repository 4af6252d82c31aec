#pragma once
// The brace notation in which property lists store geometry: a point or size
// "{x,y}", a rectangle "{{x,y},{w,h}}". Malformed text parses as zero.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

Point pointFromBraceString(const std::string& text);
Size sizeFromBraceString(const std::string& text);
Rect rectFromBraceString(const std::string& text);

void splitByDelimiter(const std::string& text, char delimiter, std::vector<std::string>& pieces);
// The two non-empty pieces between the first '{' and the first '}'.
bool splitBracedPair(const std::string& text, std::vector<std::string>& pieces);

}  // namespace engine
