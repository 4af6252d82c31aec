/*
 * Converts single JSON values and looks up members for MemberReader, counting what could not be
 * used. The converters return false and leave `out` untouched on a mismatch, and they log nothing
 * themselves. The lookups give null both for a missing member and for one of the wrong type, but
 * only the second is reported and added to problems_.
 */
#include "game/shell/JsonMemberReader.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace game {

using engine::logMessage;

bool convertJsonInt(const Json::Value& value, int32_t& out) {
    if (value.isInt()) {
        out = value.asInt();
        return true;
    }
    if (value.isDouble()) {
        const double number = value.asDouble();
        // The bounds are exclusive and one past the int range, so any fraction that truncates into
        // the range passes: 2147483647.9 gives 2147483647, which jsonInt would refuse.
        if (std::isfinite(number) && number > -2147483649.0 && number < 2147483648.0) {
            out = static_cast<int32_t>(number);
            return true;
        }
        return false;
    }
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    return false;
}

bool convertJsonFloat(const Json::Value& value, float& out) {
    if (value.isBool()) {
        out = value.asBool() ? 1.0f : 0.0f;
        return true;
    }
    if (!value.isNumeric()) {
        return false;
    }
    const double number = value.asDouble();
    // Tested in double before narrowing: 1e39 is finite here but too large for a float.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool convertJsonBool(const Json::Value& value, bool& out) {
    if (value.isBool()) {
        out = value.asBool();
        return true;
    }
    if (value.isNumeric()) {
        // Any number but zero is true, so 0.5 is accepted here, while jsonBool refuses it.
        out = value.asDouble() != 0.0;
        return true;
    }
    return false;
}

bool convertJsonString(const Json::Value& value, std::string& out) {
    if (value.isString()) {
        out = value.asString();
        return true;
    }
    return false;
}

const Json::Value* MemberReader::find(const char* key) const {
    if (!object_.isObject()) {
        return nullptr;
    }
    const Json::Value* value = object_.find(key, key + std::char_traits<char>::length(key));
    // An explicit null counts as missing, so it is never reported as a problem.
    return value != nullptr && !value->isNull() ? value : nullptr;
}

const Json::Value* MemberReader::array(const char* key) {
    const Json::Value* value = find(key);
    if (value != nullptr && !value->isArray()) {
        reportProblem(key);
        return nullptr;
    }
    return value;
}

const Json::Value* MemberReader::object(const char* key) {
    const Json::Value* value = find(key);
    if (value != nullptr && !value->isObject()) {
        reportProblem(key);
        return nullptr;
    }
    return value;
}

void MemberReader::reportProblem(const char* key) {
    ++problems_;
    logMessage("%s VALUE \"%s\" HAS THE WRONG TYPE OR RANGE; READ AS ITS DEFAULT", label_, key);
}

// Like reportProblem, but names the element by its zero-based index; each call adds one, so
// several bad elements of one array count separately.
void MemberReader::reportElementProblem(const char* key, Json::ArrayIndex i) {
    ++problems_;
    logMessage("%s VALUE \"%s\"[%u] HAS THE WRONG TYPE OR RANGE; READ AS ITS DEFAULT", label_, key, i);
}

}  // namespace game
