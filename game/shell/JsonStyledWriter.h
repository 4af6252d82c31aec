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
// A text quoted and escaped as the files have it: quote, backslash and
// control characters escaped (a zero character as \u0000, so the text is
// written whole), well-formed UTF-8 characters as \uXXXX (a surrogate pair
// past U+FFFF). A byte that is no part of a well-formed character is written
// as it is, alone: the reader gives it back unchanged, and the characters
// around it are never taken into it.
std::string quotedJsonText(const std::string& text);
// A real as the files print it: 50 -> "50.0", 0.01f -> "0.009999999776482582",
// 1e15 -> "1000000000000000.0"; the few largest reals, whose sixteen digits
// would round past the largest double, with seventeen; an infinity or NaN as
// "null". Whatever the value, the text reads back.
std::string styledJsonReal(double value);

}  // namespace game
