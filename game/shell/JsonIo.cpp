/*
 * Turns JSON text into values and back, and reads typed members out of them without letting a
 * badly shaped document throw. File reads go through parseJson, which leaves either a complete
 * document or null. The typed reads look a key up through member(), treat an absent key and an
 * explicit null alike without logging, and test type and range before they convert, because the
 * library's own conversions throw on a mismatch. The "Within" reads differ in holding a number
 * that is out of range to the nearer end instead of dropping it. The point functions build on
 * jsonArray and convert between flat number arrays and points.
 */
#include "game/shell/JsonIo.h"

#include "game/shell/JsonStyledWriter.h"

#include <json/reader.h>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

namespace game {

using engine::logMessage;

bool parseJson(const std::string& text, Json::Value& root, std::string* errors) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    // Comments are accepted but not kept, so a document that is read and written back loses them.
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string messages;
    root = Json::Value();
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &messages);
    } catch (const std::exception& error) {
        // The library throws, rather than reports, a document nested deeper
        // than its stack limit.
        messages = error.what();
        ok = false;
    }
    // A failed parse can leave part of the document in root; clearing it keeps callers from
    // reading half a file.
    if (!ok) {
        root = Json::Value();
    }
    // Written on success too, so text left from an earlier call does not linger.
    if (errors != nullptr) {
        *errors = messages;
    }
    return ok;
}

bool readJsonFile(const std::string& path, Json::Value& root) {
    // Cleared before the read, so a missing file cannot leave the caller with values from an
    // earlier document.
    root = Json::Value();
    std::string text;
    if (!engine::readWholeFile(path, text)) {
        logMessage("JSON FILE NOT FOUND: %s", path.c_str());
        return false;
    }
    std::string errors;
    if (!parseJson(text, root, &errors)) {
        logMessage("JSON FILE NOT VALID: %s: %s", path.c_str(), errors.c_str());
        return false;
    }
    return true;
}

std::string writeJsonString(const Json::Value& root) { return styledJsonText(root); }

bool writeJsonFile(const std::string& path, const Json::Value& root) {
    if (!engine::writeFileAtomically(path, writeJsonString(root))) {
        logMessage("FAILED TO WRITE JSON FILE: %s", path.c_str());
        return false;
    }
    return true;
}

namespace {
// Gives null when the key is absent or `object` is not an object; the type test comes first
// because find() throws on an array, string or number. A member that holds JSON null still gives a
// valid pointer, which is why callers test isNull() as well.
const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return nullptr;
    }
    const Json::Value* value = object.find(key, key + std::char_traits<char>::length(key));
    return value;
}

void logWrongType(const char* key, const char* wanted) {
    logMessage("JSON VALUE \"%s\" IS NOT %s; USING DEFAULT", key, wanted);
}
}  // namespace

int jsonInt(const Json::Value& object, const char* key, int fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isInt()) {
        return value->asInt();
    }
    // Reached by fractions and by numbers too large for an int. The range test must precede the
    // cast, which is undefined outside the range. 3.7 becomes 3 and -2.9 becomes -2, while
    // 3000000000 fails the test and gives the fallback.
    if (value->isDouble() && value->asDouble() >= -2147483648.0 && value->asDouble() <= 2147483647.0) {
        return static_cast<int>(value->asDouble());
    }
    if (value->isBool()) {
        return value->asBool() ? 1 : 0;
    }
    logWrongType(key, "AN INTEGER");
    return fallback;
}

long long jsonInt64(const Json::Value& object, const char* key, long long fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isInt64()) {
        return value->asInt64();
    }
    // 2^63 as a double is the first value past the range.
    if (value->isDouble() && std::isfinite(value->asDouble()) && value->asDouble() >= -9223372036854775808.0 &&
        value->asDouble() < 9223372036854775808.0) {
        return static_cast<long long>(value->asDouble());
    }
    if (value->isBool()) {
        return value->asBool() ? 1 : 0;
    }
    logWrongType(key, "A 64-BIT INTEGER");
    return fallback;
}

unsigned jsonUInt(const Json::Value& object, const char* key, unsigned fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isUInt()) {
        return value->asUInt();
    }
    // A negative number is refused, not wrapped: -1 gives the fallback. Unlike jsonInt, this read
    // does not take true or false as 1 or 0.
    if (value->isDouble() && value->asDouble() >= 0.0 && value->asDouble() <= 4294967295.0) {
        return static_cast<unsigned>(value->asDouble());
    }
    logWrongType(key, "AN UNSIGNED INTEGER");
    return fallback;
}

double jsonDouble(const Json::Value& object, const char* key, double fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isNumeric()) {
        return value->asDouble();
    }
    logWrongType(key, "A NUMBER");
    return fallback;
}

float jsonFloat(const Json::Value& object, const char* key, float fallback) {
    const double value = jsonDouble(object, key, fallback);
    // The largest float is the limit because a narrowing cast beyond it is undefined: 1e39 gives
    // the fallback, and so does an infinity.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        logWrongType(key, "A NUMBER IN THE RANGE OF A FLOAT");
        return fallback;
    }
    return static_cast<float>(value);
}

float clampedFileValue(double value, float low, float high, const char* what) {
    if (value >= static_cast<double>(low) && value <= static_cast<double>(high)) {
        return static_cast<float>(value);
    }
    const float held = value < static_cast<double>(low) ? low : high;
    logMessage("VALUE \"%s\" %g OUTSIDE %g TO %g: HELD TO %g", what, value, static_cast<double>(low),
               static_cast<double>(high), static_cast<double>(held));
    return held;
}

float jsonFloatWithin(const Json::Value& object, const char* key, float low, float high, float fallback) {
    const double value = jsonDouble(object, key, static_cast<double>(fallback));
    if (std::isnan(value)) {
        logWrongType(key, "A NUMBER");
        return fallback;
    }
    // The fallback of a missing member passes through here too, so it should itself lie within the
    // range; jsonIntWithin returns its fallback unheld.
    return clampedFileValue(value, low, high, key);
}

int jsonIntWithin(const Json::Value& object, const char* key, int low, int high, int fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isBool() || !value->isNumeric() || std::isnan(value->asDouble())) {
        logWrongType(key, "AN INTEGER");
        return fallback;
    }
    // Whole numbers of any size compare exactly as 64-bit integers.
    if (value->isInt64()) {
        const long long whole = value->asInt64();
        if (whole >= low && whole <= high) {
            return static_cast<int>(whole);
        }
    } else if (!value->isUInt64()) {
        const double real = value->asDouble();
        if (real >= static_cast<double>(low) && real < static_cast<double>(high) + 1.0) {
            return static_cast<int>(std::trunc(real));
        }
    }
    // An unsigned value too large for a signed 64-bit integer can only be above the range, so it
    // is never counted as below. With 0 to 10, 25 gives 10 and -3 gives 0.
    const bool below = value->isInt64() ? value->asInt64() < low : !value->isUInt64() && value->asDouble() < low;
    const int held = below ? low : high;
    logMessage("VALUE \"%s\" OUTSIDE %d TO %d: HELD TO %d", key, low, high, held);
    return held;
}

bool jsonBool(const Json::Value& object, const char* key, bool fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->isBool()) {
        return value->asBool();
    }
    // 2 and 2.0 both read as true; 0.5 is not whole and gives the fallback.
    if (value->isIntegral()) {
        // Any whole number, 64-bit unsigned ones too.
        return value->isInt64() ? value->asInt64() != 0 : value->asUInt64() != 0;
    }
    logWrongType(key, "A BOOLEAN");
    return fallback;
}

std::string jsonString(const Json::Value& object, const char* key, const std::string& fallback) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    // Numbers and booleans are not turned into text, though asString() could do so; they give the
    // fallback.
    if (value->isString()) {
        return value->asString();
    }
    logWrongType(key, "A STRING");
    return fallback;
}

// The reference points into `object` or at a null that lives as long as the process, so it must
// not outlive `object` or a change to it. Since the typed reads accept a null value, calls can be
// nested without checking each level.
const Json::Value& jsonObject(const Json::Value& object, const char* key) {
    static const Json::Value null;
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return null;
    }
    if (value->isObject()) {
        return *value;
    }
    logWrongType(key, "AN OBJECT");
    return null;
}

const Json::Value& jsonArray(const Json::Value& object, const char* key) {
    static const Json::Value null;
    const Json::Value* value = member(object, key);
    if (value == nullptr || value->isNull()) {
        return null;
    }
    if (value->isArray()) {
        return *value;
    }
    logWrongType(key, "AN ARRAY");
    return null;
}

std::optional<std::vector<engine::Point>> jsonPointPairs(const Json::Value& object, const char* key) {
    const Json::Value& array = jsonArray(object, key);
    // Only a missing or unusable array gives nullopt; an empty array gives an empty list.
    if (array.isNull()) {
        return std::nullopt;
    }
    std::vector<engine::Point> points;
    const Json::ArrayIndex count = array.size();
    points.reserve(count / 2 + 1);
    // Steps by pairs: 1, 2, 3 gives (1, 2) and (3, 0). Dropped pairs close up, so a point's index
    // in the result can be lower than the pair number logged.
    for (Json::ArrayIndex i = 0; i < count; i += 2) {
        const Json::Value& x = array[i];
        const Json::Value& y = i + 1 < count ? array[i + 1] : Json::Value::nullSingleton();
        // Settled before asFloat(), which throws on a string, array or object. Null counts as a
        // number and reads as 0.
        const bool numbers = (x.isNumeric() || x.isNull()) && (y.isNumeric() || y.isNull());
        const float px = numbers ? x.asFloat() : 0.0f;
        const float py = numbers ? y.asFloat() : 0.0f;
        if (!numbers || !std::isfinite(px) || !std::isfinite(py)) {
            logMessage("%s: POINT %u IS NOT A PAIR OF NUMBERS; LEFT OUT", key,
                       static_cast<unsigned>(i / 2));
            continue;
        }
        points.emplace_back(px, py);
    }
    return points;
}

std::optional<std::vector<engine::Point>> jsonPointPairsWithin(const Json::Value& object, const char* key,
                                                               float limit) {
    const Json::Value& array = jsonArray(object, key);
    if (array.isNull()) {
        return std::nullopt;
    }
    std::vector<engine::Point> points;
    const Json::ArrayIndex count = array.size();
    points.reserve(count / 2 + 1);
    int held = 0;
    // Counts coordinates, not points: with a limit of 100, the pair 250, -300 becomes (100, -100)
    // and adds two to `held`. NaN would come out as `limit`, so the loop drops such pairs before
    // calling this.
    auto coordinate = [&held, limit](const Json::Value& value) {
        const double v = value.isNull() ? 0.0 : value.asDouble();
        if (v >= -static_cast<double>(limit) && v <= static_cast<double>(limit)) {
            return static_cast<float>(v);
        }
        ++held;
        return v < 0.0 ? -limit : limit;
    };
    for (Json::ArrayIndex i = 0; i < count; i += 2) {
        const Json::Value& x = array[i];
        const Json::Value& y = i + 1 < count ? array[i + 1] : Json::Value::nullSingleton();
        const bool numbers = (x.isNumeric() || x.isNull()) && (y.isNumeric() || y.isNull()) &&
                             !std::isnan(x.isNull() ? 0.0 : x.asDouble()) && !std::isnan(y.isNull() ? 0.0 : y.asDouble());
        if (!numbers) {
            logMessage("%s: POINT %u IS NOT A PAIR OF NUMBERS; LEFT OUT", key, static_cast<unsigned>(i / 2));
            continue;
        }
        const float px = coordinate(x);
        points.emplace_back(px, coordinate(y));
    }
    if (held > 0) {
        logMessage("%s: %d COORDINATES OUTSIDE %g TO %g: HELD TO THE RANGE", key, held, -static_cast<double>(limit),
                   static_cast<double>(limit));
    }
    return points;
}

Json::Value jsonFlatPoints(const std::vector<engine::Point>& points) {
    // Created as an array so that an empty list is written as [] and reads back as an empty list,
    // not as a missing key.
    Json::Value array(Json::arrayValue);
    for (const engine::Point& p : points) {
        array.append(static_cast<double>(p.x));
        array.append(static_cast<double>(p.y));
    }
    return array;
}

}  // namespace game
