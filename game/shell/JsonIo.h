#pragma once
// The project's one way of reading and writing JSON files. Files are written
// in the styled layout (3-space indentation, members in key order, reals with
// 16 significant digits) through a temporary file renamed over the old one, so
// a failed write never destroys the previous file. Typed reads treat a member
// of the wrong type or out of range as missing, log it, and return the
// caller's default; they accept any value, of any type, as `object`, so a
// document of any shape can be read through them without a library exception.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace game {

// Reads and parses a file (comments allowed). False, with a logged reason,
// when the file is missing or is not valid JSON (nesting deeper than 1000
// levels included); `root` is then null.
bool readJsonFile(const std::string& path, Json::Value& root);
bool parseJson(const std::string& text, Json::Value& root, std::string* errors = nullptr);
// The styled text of a value, ending in a newline.
std::string writeJsonString(const Json::Value& root);
// Writes atomically; false (and logged) when the file could not be written.
bool writeJsonFile(const std::string& path, const Json::Value& root);

int jsonInt(const Json::Value& object, const char* key, int fallback = 0);
long long jsonInt64(const Json::Value& object, const char* key, long long fallback = 0);
unsigned jsonUInt(const Json::Value& object, const char* key, unsigned fallback = 0);
double jsonDouble(const Json::Value& object, const char* key, double fallback = 0.0);
float jsonFloat(const Json::Value& object, const char* key, float fallback = 0.0f);
bool jsonBool(const Json::Value& object, const char* key, bool fallback = false);
std::string jsonString(const Json::Value& object, const char* key, const std::string& fallback = "");
// A number held to [low, high], for values the game can only use within a
// range (game/shell/FileValueRanges.h): one outside it, an infinity too, is
// logged in one line and becomes the nearer end. Missing, null, NaN or not a
// number: `fallback`, as the reads above.
float jsonFloatWithin(const Json::Value& object, const char* key, float low, float high, float fallback = 0.0f);
int jsonIntWithin(const Json::Value& object, const char* key, int low, int high, int fallback = 0);
// The member when it is an object (or array), else a null value; logs a wrong type.
const Json::Value& jsonObject(const Json::Value& object, const char* key);
const Json::Value& jsonArray(const Json::Value& object, const char* key);

// A real member written from a single-precision value (widened to double,
// as every saved real is).
inline Json::Value jsonReal(float value) {
    return Json::Value(static_cast<double>(value));
}

// The points of a flat number array under `key` (x0, y0, x1, y1, ...), or
// nothing when the key is missing (or not an array, which is logged). A pair
// holding something other than a finite number is logged and its point left
// out; an odd last number pairs with y = 0.
std::optional<std::vector<engine::Point>> jsonPointPairs(const Json::Value& object, const char* key);
// jsonPointPairs with every coordinate held to [-limit, limit]; one log line
// for the array when any was.
std::optional<std::vector<engine::Point>> jsonPointPairsWithin(const Json::Value& object, const char* key,
                                                               float limit);
// A value held to [low, high] as above, for numbers read some other way;
// `what` names it in the log line.
float clampedFileValue(double value, float low, float high, const char* what);
// The same points as a flat array of reals.
Json::Value jsonFlatPoints(const std::vector<engine::Point>& points);

}  // namespace game
