/*
 * Looks up members of one parsed JSON object and converts them to int, float or array. Each read
 * first passes through member(), which records absent keys; a conversion that returns an empty
 * optional then marks a value that cannot be used, and the read notes the key, logs it and yields
 * 0 or a null value. The two key lists last as long as the reader and hold a key once, while the
 * log line is written again on each failing read.
 */
#include "game/shell/BalanceReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/SafeFile.h"

namespace game {

namespace {
void logWrongType(const std::string& label, const char* wanted) {
    engine::logMessage("BALANCE VALUE \"%s\" IS NOT %s; READ AS 0", label.c_str(), wanted);
}

// The bounds lie one beyond the int range on both sides and are exact in a double, so with
// truncated input 2147483647.0 passes and 2147483648.0 fails. NaN fails both comparisons.
bool fitsInt(double value) { return value > -2147483649.0 && value < 2147483648.0; }
}  // namespace

const Json::Value* BalanceReader::member(const std::string& key) {
    // A root that is not an object counts as lacking the key, since JsonCpp's find() may only be
    // called on an object or null.
    const Json::Value* value =
        root_.isObject() ? root_.find(key.data(), key.data() + key.size()) : nullptr;
    // An explicit null in the file is noted as missing, not as a wrong type.
    if (value == nullptr || value->isNull()) {
        if (std::find(missing_.begin(), missing_.end(), key) == missing_.end()) {
            missing_.push_back(key);
        }
        return nullptr;
    }
    return value;
}

namespace {
std::optional<int> wholeNumber(const Json::Value& value) {
    if (value.isBool()) {
        return value.asBool() ? 1 : 0;
    }
    if (value.isInt()) {
        return value.asInt();
    }
    // The range is tested before the cast, because converting a double outside the int range is
    // undefined. 3.9 gives 3 and -3.9 gives -3, while 3000000000 gives no value.
    if (value.isDouble() && fitsInt(std::trunc(value.asDouble()))) {
        return static_cast<int>(std::trunc(value.asDouble()));
    }
    return std::nullopt;
}

std::optional<float> real(const Json::Value& value) {
    if (value.isBool()) {
        return value.asBool() ? 1.0f : 0.0f;
    }
    // A double beyond the float range may not be cast, so 1e39 gives no value.
    if (value.isNumeric() && std::fabs(value.asDouble()) <= static_cast<double>(FLT_MAX)) {
        return static_cast<float>(value.asDouble());
    }
    return std::nullopt;
}
}  // namespace

int BalanceReader::wholeNumberOf(const Json::Value& value, const std::string& label) {
    if (std::optional<int> number = wholeNumber(value)) {
        return *number;
    }
    logWrongType(label, "A WHOLE NUMBER OF 32 BITS");
    return 0;
}

float BalanceReader::realOf(const Json::Value& value, const std::string& label) {
    if (std::optional<float> number = real(value)) {
        return *number;
    }
    logWrongType(label, "A NUMBER");
    return 0.0f;
}

void BalanceReader::noteWrongType(const std::string& key) {
    if (std::find(wrongType_.begin(), wrongType_.end(), key) == wrongType_.end()) {
        wrongType_.push_back(key);
    }
}

int BalanceReader::readInteger(const std::string& key) {
    const Json::Value* value = member(key);
    if (value == nullptr) {
        return 0;
    }
    // wholeNumberOf is static and cannot reach the key lists, so the conversion is tried here
    // first just to note the key.
    if (!wholeNumber(*value)) {
        noteWrongType(key);
    }
    return wholeNumberOf(*value, key);
}

float BalanceReader::readReal(const std::string& key) {
    const Json::Value* value = member(key);
    if (value == nullptr) {
        return 0.0f;
    }
    if (!real(*value)) {
        noteWrongType(key);
    }
    return realOf(*value, key);
}

int BalanceReader::readTruncated(const std::string& key) {
    const Json::Value* value = member(key);
    if (value == nullptr) {
        return 0;
    }
    std::optional<float> number = real(*value);
    // The detour through float changes large values: 2147483647 rounds to 2147483648.0f and is
    // refused here, though readInteger accepts it.
    if (!number || !fitsInt(std::trunc(static_cast<double>(*number)))) {
        noteWrongType(key);
        logWrongType(key, "A WHOLE NUMBER OF 32 BITS");
        return 0;
    }
    return truncateToInt(*number);
}

const Json::Value& BalanceReader::readArray(const std::string& key) {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    // Looping over it visits no elements.
    static const Json::Value null;
    const Json::Value* value = member(key);
    if (value == nullptr) {
        return null;
    }
    if (!value->isArray()) {
        noteWrongType(key);
        logWrongType(key, "AN ARRAY");
        return null;
    }
    return *value;
}

std::string readBalanceText(const std::string& path) {
    std::string text;
    engine::readWholeFile(path, text);
    return text;
}

int truncateToInt(float value) {
    // The comparisons run in double because the largest int has no exact float. Clamping comes
    // before the cast, so 3e9f gives 2147483647 instead of an undefined conversion; NaN gives 0.
    double whole = std::trunc(static_cast<double>(value));
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(whole);
}

}  // namespace game
