#pragma once
// Reads the scalar values of a balance file (the BALANCE folder's JSON files)
// by key, the way every balance loader of the game wants them: an absent key
// reads as 0, a key of the wrong JSON type (a string, array or object, or a
// number that does not fit the member) reads as 0 and is logged with its key,
// and a boolean counts as 1 or 0. The reader remembers every key it was asked
// for that the file did not have, and every key whose value it could not use,
// so a loader can report a file that lacks values without logging each one
// as it goes.

#include <json/value.h>

#include <string>
#include <vector>

#include "game/shell/BalanceLoadReport.h"

namespace game {

class BalanceReader {
public:
    explicit BalanceReader(const Json::Value& root) : root_(root) {}

    // A whole number: reals are truncated toward zero.
    int readInteger(const std::string& key);
    // A single-precision number.
    float readReal(const std::string& key);
    // Read as a single-precision number, then truncated toward zero.
    int readTruncated(const std::string& key);
    // The member when it is an array, else a null value (absent or logged).
    const Json::Value& readArray(const std::string& key);

    const std::vector<std::string>& missingKeys() const { return missing_; }
    const std::vector<std::string>& wrongTypeKeys() const { return wrongType_; }

    // The same conversions for a value that is not a member of an object (an
    // array element); `label` names it in the log line of a wrong type.
    static int wholeNumberOf(const Json::Value& value, const std::string& label);
    static float realOf(const Json::Value& value, const std::string& label);

private:
    // The member, or null (and noted as missing) when absent or null.
    const Json::Value* member(const std::string& key);

    // Notes a key whose value had the wrong type (each key once).
    void noteWrongType(const std::string& key);

    const Json::Value& root_;
    std::vector<std::string> missing_;
    std::vector<std::string> wrongType_;
};

// The whole text of a file; empty when it cannot be opened.
std::string readBalanceText(const std::string& path);

// A float truncated toward zero into an int, saturating at the int range.
int truncateToInt(float value);

}  // namespace game
