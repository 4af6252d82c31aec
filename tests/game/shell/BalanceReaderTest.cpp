/*
 * Checks how balance numbers are read from a JSON object: BalanceReader converts what it can,
 * yields 0 and logs the key for a wrong type or range, and lists absent or null keys without
 * logging them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/shell/BalanceReader.h"
#include "game/shell/JsonIo.h"
#include "support/LogCapture.h"

using namespace game;
using testing_support::LogCapture;

TEST(BalanceReaderTest, ConvertsNumbersAndBooleansAndRefusesEverythingElse) {
    Json::Value root;
    ASSERT_TRUE(parseJson(R"({ "int" : -7, "real" : -7.9, "yes" : true, "no" : false, "text" : "5",
                               "list" : [5], "object" : {}, "huge" : 1e300, "big" : 3000000000, "null" : null })",
                          root));
    struct Case {
        const char* key;
        int integer;
        float real;
        int truncated;
        bool logged;
    };
    // 3000000000 fits a float but not an int, so the two integer readers give 0 and the key is
    // logged, while readReal returns it; 1e300 fits neither. Truncation goes toward zero, from
    // -7.9 to -7.
    const Case cases[] = {
        {"int", -7, -7.0f, -7, false},   {"real", -7, -7.9f, -7, false}, {"yes", 1, 1.0f, 1, false},
        {"no", 0, 0.0f, 0, false},       {"text", 0, 0.0f, 0, true},     {"list", 0, 0.0f, 0, true},
        {"object", 0, 0.0f, 0, true},    {"huge", 0, 0.0f, 0, true},     {"big", 0, 3e9f, 0, true},
        {"null", 0, 0.0f, 0, false},     {"absent", 0, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new reader for each key keeps missingKeys to that key alone.
        BalanceReader reader(root);
        LogCapture capture;
        EXPECT_EQ(reader.readInteger(c.key), c.integer);
        EXPECT_FLOAT_EQ(reader.readReal(c.key), c.real);
        EXPECT_EQ(reader.readTruncated(c.key), c.truncated);
        EXPECT_EQ(capture.contains(std::string("\"") + c.key + "\""), c.logged);
        bool missing = std::string(c.key) == "null" || std::string(c.key) == "absent";
        // Asked three times, reported once.
        EXPECT_EQ(reader.missingKeys(), missing ? std::vector<std::string>{c.key} : std::vector<std::string>{});
    }
}

// truncateToInt clamps where readTruncated refuses: 3e9 gives the largest int here, but 0 through
// the reader.
TEST(BalanceReaderTest, TruncationSaturatesAtTheIntRange) {
    EXPECT_EQ(truncateToInt(2.9f), 2);
    EXPECT_EQ(truncateToInt(-2.9f), -2);
    EXPECT_EQ(truncateToInt(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(truncateToInt(-3e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(truncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}
