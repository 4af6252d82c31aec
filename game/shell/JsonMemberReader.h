#pragma once
// Reads the members of one JSON object of a saved file (the player file, the
// galaxy files) by one rule: a missing or null member reads as the caller's
// fallback; so does one the library could not convert (wrong type, out of
// range, not finite), which is logged with the file's label and counted, so
// that the loader can keep a copy of a file that did not read cleanly
// (DamagedFile.h). Numbers convert as JsonCpp converts them: a real read as an
// integer is truncated toward zero, a boolean reads as 0 or 1, a number read
// as a boolean is true when not zero.

#include <json/value.h>

#include <cstdint>
#include <string>

namespace game {

// Conversions of one value; false for a value that cannot convert.
bool convertJsonInt(const Json::Value& value, int32_t& out);
bool convertJsonFloat(const Json::Value& value, float& out);
bool convertJsonBool(const Json::Value& value, bool& out);
bool convertJsonString(const Json::Value& value, std::string& out);

class MemberReader {
public:
    // `label` names the file in the log lines ("PLAYER FILE"); it must outlive the reader.
    explicit MemberReader(const Json::Value& object, const char* label = "PLAYER FILE")
        : object_(object), label_(label) {}

    // The member, or null when missing, null, or `object` is not an object.
    const Json::Value* find(const char* key) const;
    bool present(const char* key) const { return find(key) != nullptr; }

    int32_t integer(const char* key, int32_t fallback = 0) { return read(key, fallback, convertJsonInt); }
    float number(const char* key, float fallback = 0.0f) { return read(key, fallback, convertJsonFloat); }
    bool boolean(const char* key, bool fallback = false) { return read(key, fallback, convertJsonBool); }
    std::string text(const char* key, const std::string& fallback = "") {
        return read(key, fallback, convertJsonString);
    }

    // The member when it is an array (or object, with `kind` "AN OBJECT");
    // null when missing, counted as a problem when of another type.
    const Json::Value* array(const char* key);
    const Json::Value* object(const char* key);

    // Element i of an array member, read by the same rule; an array that is
    // missing or too short reads as the fallback.
    template <class T>
    T element(const Json::Value* array, const char* key, Json::ArrayIndex i, T fallback,
              bool (*convert)(const Json::Value&, T&)) {
        if (array == nullptr || i >= array->size() || (*array)[i].isNull()) {
            return fallback;
        }
        T value{};
        if (!convert((*array)[i], value)) {
            reportElementProblem(key, i);
            return fallback;
        }
        return value;
    }

    void reportProblem(const char* key);
    void reportElementProblem(const char* key, Json::ArrayIndex i);
    int problems() const { return problems_; }
    void countProblems(int count) { problems_ += count; }

private:
    template <class T>
    T read(const char* key, T fallback, bool (*convert)(const Json::Value&, T&)) {
        const Json::Value* value = find(key);
        if (value == nullptr) {
            return fallback;
        }
        T result{};
        if (!convert(*value, result)) {
            reportProblem(key);
            return fallback;
        }
        return result;
    }

    const Json::Value& object_;
    const char* label_;
    int problems_ = 0;
};

}  // namespace game
