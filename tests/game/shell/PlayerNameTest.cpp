/*
 * Runs a table of candidate names through isValidPlayerName and compares each verdict, printing
 * the name in quotes when one differs.
 */
#include <gtest/gtest.h>

#include "game/shell/PlayerName.h"

TEST(PlayerNameTest, OnlySafeFolderNamesPass) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The last two names pin the length limit: 24 letters pass, 25 fail.
    const Case cases[] = {
        {"ann", true},           {"Commander 7", true},  {"red_fox-2", true},
        {"", false},             {".", false},           {"..", false},
        {"../ann", false},       {"a/b", false},         {"a\\b", false},
        {" ann", false},         {"ann ", false},        {"-rf", false},
        {"ann.plr", false},      {"a\tb", false},        {"ä", false},
        {"abcdefghijklmnopqrstuvwx", true},  {"abcdefghijklmnopqrstuvwxy", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::isValidPlayerName(c.name), c.valid) << '"' << c.name << '"';
    }
}
