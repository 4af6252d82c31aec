#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/shell/JsonIo.h"
#include "game/shell/JsonStyledWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace game;
using testing_support::LogCapture;
using testing_support::TempDir;

TEST(JsonIoTest, StyledLayoutSortedKeysAndSixteenDigits) {
    Json::Value root;
    root["player"]["zeta"] = 1;
    root["player"]["alpha"] = 0.1;
    root["player"]["name"] = "ann";
    root["player"]["list"].append(1.5);
    root["player"]["list"].append(2);
    EXPECT_EQ(writeJsonString(root),
              "{\n"
              "   \"player\" : {\n"
              "      \"alpha\" : 0.1,\n"
              "      \"list\" : [ 1.5, 2 ],\n"
              "      \"name\" : \"ann\",\n"
              "      \"zeta\" : 1\n"
              "   }\n"
              "}\n");
}

TEST(JsonIoTest, RoundTripThroughFileAndCommentsAllowed) {
    TempDir dir;
    Json::Value root;
    root["value"] = 1.0 / 3.0;
    ASSERT_TRUE(writeJsonFile(dir.file("a.json"), root));
    Json::Value back;
    ASSERT_TRUE(readJsonFile(dir.file("a.json"), back));
    EXPECT_NEAR(back["value"].asDouble(), 1.0 / 3.0, 1e-15);

    dir.write("c.json", "// settings\n{ \"a\" : 1 /* one */ }");
    ASSERT_TRUE(readJsonFile(dir.file("c.json"), back));
    EXPECT_EQ(jsonInt(back, "a"), 1);
}

TEST(JsonIoTest, MissingAndCorruptFilesAreLoggedAndReadAsNull) {
    TempDir dir;
    LogCapture capture;
    Json::Value root;
    EXPECT_FALSE(readJsonFile(dir.file("none.json"), root));
    EXPECT_TRUE(root.isNull());
    dir.write("bad.json", "{ \"a\" : ");
    EXPECT_FALSE(readJsonFile(dir.file("bad.json"), root));
    EXPECT_TRUE(root.isNull());
    EXPECT_TRUE(capture.contains("JSON FILE NOT FOUND"));
    EXPECT_TRUE(capture.contains("JSON FILE NOT VALID"));
}

TEST(JsonIoTest, WrongTypesReadAsMissingAndAreLogged) {
    Json::Value root;
    ASSERT_TRUE(parseJson(R"({"n":"12","s":5,"b":"yes","o":[1],"a":{},"f":2,"i":2.9})", root));
    LogCapture capture;
    EXPECT_EQ(jsonInt(root, "n", -1), -1);
    EXPECT_EQ(jsonString(root, "s", "d"), "d");
    EXPECT_EQ(jsonBool(root, "b", true), true);
    EXPECT_TRUE(jsonObject(root, "o").isNull());
    EXPECT_TRUE(jsonArray(root, "a").isNull());
    EXPECT_EQ(capture.lines().size(), 5u);
    // Numbers convert between kinds without complaint; missing keys are silent.
    EXPECT_FLOAT_EQ(jsonFloat(root, "f"), 2.0f);
    EXPECT_EQ(jsonInt(root, "i"), 2);
    EXPECT_EQ(jsonInt(root, "missing", 7), 7);
    EXPECT_EQ(jsonInt(Json::Value("not an object"), "x", 3), 3);
    EXPECT_EQ(capture.lines().size(), 5u);
}

TEST(JsonIoTest, RealsPrintWithSixteenDigitsAndOneTrailingZero) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {50.0, "50.0"},
        {static_cast<double>(0.01f), "0.009999999776482582"},
        {-100000.0, "-100000.0"},
        {0.5, "0.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e20, "1.000000000000000e+20"},
        {0.0, "0.0"},
        // Sixteen digits before the point leave none after it: one zero is added.
        {1e15, "1000000000000000.0"},
        {-1e15, "-1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1.000000000000000e+16"},
        // Sixteen digits of the largest reals would round past the largest
        // double, which no reader takes back: they get seventeen.
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-1.7976931348623155e308, "-1.7976931348623155e+308"},
        {1.797693134862315e308, "1.797693134862315e+308"},
        // What no JSON number can hold reads back as missing, never as a broken file.
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(styledJsonReal(c.value), c.text) << c.value;
    }
}

TEST(JsonIoTest, EveryFiniteRealReadsBackFromTheWrittenText) {
    const double values[] = {1e15, -1e15, 1234567890123456.0, 9999999999999998.0, 1e16, 123456789012345.6,
                             1e-300, 5e-324, 1.7976931348623157e308, -0.0};
    for (const double value : values) {
        Json::Value root;
        root["v"] = value;
        Json::Value back;
        const std::string text = writeJsonString(root);
        ASSERT_TRUE(parseJson(text, back)) << text;
        ASSERT_TRUE(back["v"].isDouble()) << text;
        // Sixteen significant digits are what the files keep.
        EXPECT_NEAR(back["v"].asDouble(), value, std::fabs(value) * 1e-15) << text;
    }
}

TEST(JsonIoTest, ArraysBreakWhenTooLongOrHoldingContainers) {
    Json::Value root;
    for (int i = 0; i < 30; ++i) {
        root["long"].append(i);  // 30 elements: always one per line
    }
    root["objects"].append(Json::Value(Json::objectValue));
    root["objects"][0]["x"] = 1;
    root["empty"] = Json::Value(Json::arrayValue);
    root["none"] = Json::Value(Json::objectValue);
    const std::string text = writeJsonString(root);
    EXPECT_NE(text.find("   \"long\" : [\n      0,\n      1,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   \"objects\" : [\n      {\n         \"x\" : 1\n      }\n   ]"), std::string::npos) << text;
    EXPECT_NE(text.find("   \"empty\" : [],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   \"none\" : {},\n"), std::string::npos) << text;

    Json::Value wide;
    for (int i = 0; i < 10; ++i) {
        wide.append("abcdefgh");  // 10 short strings, but wider than the margin
    }
    EXPECT_EQ(writeJsonString(wide).substr(0, 16), "[\n   \"abcdefgh\",");
}

TEST(JsonIoTest, HostileDocumentsNeverThrowOutOfTheReader) {
    LogCapture capture;
    Json::Value root;
    std::string errors;
    // Nested past the library's limit: refused, not thrown.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_FALSE(parseJson(deep, root, &errors));
    EXPECT_TRUE(root.isNull());
    EXPECT_FALSE(errors.empty());
    TempDir dir;
    dir.write("deep.json", std::string(2000, '{'));
    EXPECT_FALSE(readJsonFile(dir.file("deep.json"), root));
    EXPECT_TRUE(capture.contains("JSON FILE NOT VALID"));

    // Whole numbers of 2^63 and more, read as every kind of value.
    ASSERT_TRUE(parseJson(R"({"big":9223372036854775808,"max":18446744073709551615,"neg":-5,"huge":1e300})", root));
    EXPECT_TRUE(jsonBool(root, "big"));
    EXPECT_TRUE(jsonBool(root, "max"));
    EXPECT_EQ(jsonInt64(root, "big", -1), -1);
    EXPECT_EQ(jsonInt64(root, "huge", -1), -1);
    EXPECT_EQ(jsonInt64(root, "neg"), -5);
    EXPECT_EQ(jsonInt(root, "max", 3), 3);
    EXPECT_EQ(jsonUInt(root, "neg", 7), 7u);
    EXPECT_EQ(jsonUInt(root, "big", 7), 7u);
    EXPECT_FLOAT_EQ(jsonFloat(root, "big"), 9.223372e18f);
    EXPECT_FLOAT_EQ(jsonFloat(root, "huge", 0.5f), 0.5f);

    // Any top level may be handed to the accessors.
    for (const char* text : {"1", "[]", "\"x\"", "null", "[{\"player\":{}}]"}) {
        ASSERT_TRUE(parseJson(text, root)) << text;
        EXPECT_TRUE(jsonObject(root, "player").isNull()) << text;
        EXPECT_EQ(jsonInt(jsonObject(root, "player"), "turn_count", 4), 4) << text;
    }
}

TEST(JsonIoTest, TextsWithZeroCharactersAreWrittenWhole) {
    Json::Value root;
    const std::string key("def_player\0x", 12);
    root[key] = std::string("a\0b", 3);
    root["def_player"] = "ann";
    const std::string text = writeJsonString(root);
    EXPECT_NE(text.find("\"def_player\\u0000x\" : \"a\\u0000b\""), std::string::npos) << text;

    // Reading it back gives the same two members, not one key twice.
    Json::Value back;
    ASSERT_TRUE(parseJson(text, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(jsonString(back, "def_player"), "ann");
    EXPECT_EQ(back[key].asString(), std::string("a\0b", 3));
    EXPECT_EQ(writeJsonString(back), text);
    // Ordinary escapes are as they have always been.
    EXPECT_EQ(writeJsonString(Json::Value("tab\t\"q\" \\ \xc3\xa9")), "\"tab\\t\\\"q\\\" \\\\ \\u00e9\"\n");
}

TEST(JsonIoTest, InvalidUtf8BytesSurviveASaveAndReloadUnchanged) {
    // Bytes that are no UTF-8 are written as they are: the reader gives them
    // back, and the characters around them are never touched.
    const std::string texts[] = {
        std::string("A\xb2") + "9002",        // stray continuation byte before digits
        "cut at the end \xe2\x82",            // a sequence cut short
        "\xc3(",                               // a lead byte without its continuation
        "overlong \xc0\xaf slash",            // an overlong form of '/'
        "surrogate \xed\xa0\x80 half",       // a UTF-16 surrogate encoded as UTF-8
        "beyond \xf4\x90\x80\x80 range",    // past U+10FFFF
        "\xff\xfe\x80\"\\",               // stray bytes next to escapes
    };
    for (const std::string& text : texts) {
        Json::Value root;
        root["name"] = text;
        const std::string written = writeJsonString(root);
        Json::Value back;
        ASSERT_TRUE(parseJson(written, back)) << written;
        EXPECT_EQ(jsonString(back, "name"), text) << written;
        EXPECT_EQ(writeJsonString(back), written);
    }
    // The stray byte stands alone: the digits after it are written as digits.
    Json::Value stray;
    stray["name"] = std::string("A\xb2") + "9002";
    EXPECT_NE(writeJsonString(stray).find("\"A\xb2" "9002\""), std::string::npos);
    // Well-formed characters are escaped as before, those beyond the basic
    // plane as a surrogate pair.
    EXPECT_EQ(writeJsonString(Json::Value("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f")),
              "\"\\u00e9\\u20ac\\ud83d\\ude00\x7f\"\n");
}

TEST(JsonIoTest, NumbersHeldToARangeBecomeTheNearerEndWithOneLogLine) {
    Json::Value root;
    ASSERT_TRUE(parseJson(R"({"in" : 5, "low" : -7, "high" : 2e8, "huge" : 1e300, "text" : "9", "real" : 3.9,
                              "big" : 18446744073709551615, "points" : [1, 2, 1e30, -1e30, 3, "x", 5]})",
                          root));
    LogCapture capture;
    EXPECT_EQ(jsonFloatWithin(root, "in", 0.0f, 10.0f), 5.0f);
    EXPECT_EQ(jsonFloatWithin(root, "low", 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(jsonFloatWithin(root, "high", 0.0f, 360.0f), 360.0f);
    EXPECT_EQ(jsonFloatWithin(root, "huge", 0.0f, 360.0f), 360.0f);
    EXPECT_EQ(jsonFloatWithin(root, "text", 0.0f, 10.0f, 4.0f), 4.0f);
    EXPECT_EQ(jsonFloatWithin(root, "missing", 0.0f, 10.0f, 4.0f), 4.0f);
    EXPECT_EQ(jsonIntWithin(root, "in", 0, 64), 5);
    EXPECT_EQ(jsonIntWithin(root, "real", 0, 64), 3);
    EXPECT_EQ(jsonIntWithin(root, "big", 0, 64), 64);
    EXPECT_EQ(jsonIntWithin(root, "low", 0, 64), 0);
    EXPECT_EQ(jsonIntWithin(root, "huge", 0, 64), 64);
    EXPECT_EQ(jsonIntWithin(root, "text", 0, 64, 9), 9);
    EXPECT_EQ(capture.count("HELD TO"), 6);
    EXPECT_TRUE(capture.contains("VALUE \"high\" 2e+08 OUTSIDE 0 TO 360: HELD TO 360"));

    const std::optional<std::vector<engine::Point>> points = jsonPointPairsWithin(root, "points", 100.0f);
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(*points, (std::vector<engine::Point>{{1.0f, 2.0f}, {100.0f, -100.0f}, {5.0f, 0.0f}}));
    EXPECT_EQ(capture.count("points: 2 COORDINATES OUTSIDE -100 TO 100: HELD TO THE RANGE"), 1);
    EXPECT_TRUE(capture.contains("points: POINT 2 IS NOT A PAIR OF NUMBERS"));
}
