#include <gtest/gtest.h>

#include "game/shell/JsonIo.h"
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
              "   \"player\" : \n"
              "   {\n"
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
