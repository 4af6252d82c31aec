#pragma once
// The layout every file the game writes has had: JsonCpp's classic styled
// writer (3-space indent, an object's brace on its key's line, arrays on one
// line while they fit a right margin of 74, members in key order) with reals
// printed as "%#.16g" and their trailing zeros cut to one. Later JsonCpp
// versions print 17 digits and open nested objects on a new line, which would
// change every saved file, so the layout is kept here.

#include <json/value.h>

#include <string>

namespace game {

std::string styledJsonText(const Json::Value& root);
// A real as the files print it: 50 -> "50.0", 0.01f -> "0.009999999776482582";
// an infinity or NaN as "null".
std::string styledJsonReal(double value);

}  // namespace game
