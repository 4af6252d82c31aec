// The playthrough script reader: what each step reads as, and the faults
// that refuse a whole script with the line that holds them.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/KeyCodes.h"
#include "game/shell/AutomationScript.h"

using game::AutomationScript;
using game::AutomationStep;
using Kind = AutomationStep::Kind;

// One script carries a step of each kind checked below, mixed with comments, a blank line, indents
// and a CRLF ending. The expectations go by index, so a line put in the middle shifts the indexes
// and line numbers after it.
TEST(AutomationScriptTest, EveryStepReadsWithItsArguments) {
    AutomationScript script;
    // The second comment holds an open quote, which would be a fault in a step, so comments have
    // to be dropped before quotes are read. The "\r" after the first timeout must go too, or it
    // would become part of the number 30.
    ASSERT_TRUE(script.parse("# the main menu\n"
                             "  # \"create new\": name and seed, a \"quote left open\n"
                             "\n"
                             "wait log \"SHOW MENU: 0\" 30\r\n"
                             "  wait file PLAYERS/ABC/ABC.plr\n"
                             "pause 1.5\n"
                             "key tap ENTER\n"
                             "key press t\n"
                             "key release 1002\n"
                             "key tap F12\n"
                             "key tap 7\n"
                             "type \"Fleet 42\"\n"
                             "move 960 540\n"
                             "click 100.5 -3\n"
                             "drag 10 20 30 40 right\n"
                             "wheel -3\n"
                             "shot main_menu-1\n"
                             "wait gone PLAYERS/OLD 5\n"
                             "wait value \"SCORE: \" 20 45.5 60\n"
                             "restart\n"
                             "close\n"
                             "tap 30 40 right\n"))
        << script.error;
    const std::vector<AutomationStep>& s = script.steps;
    // The script has 22 lines; two comments and one blank leave 19 steps. The test stops here on a
    // mismatch, since the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(s.size(), 19u);
    EXPECT_EQ(s[0].kind, Kind::WaitLog);
    EXPECT_EQ(s[0].text, "SHOW MENU: 0");
    EXPECT_FLOAT_EQ(s[0].seconds, 30.0f);
    EXPECT_EQ(s[0].line, 4);
    EXPECT_EQ(s[1].kind, Kind::WaitFile);
    EXPECT_EQ(s[1].text, "PLAYERS/ABC/ABC.plr");
    // The script gives no timeout here, so the step carries the default.
    EXPECT_FLOAT_EQ(s[1].seconds, AutomationScript::defaultTimeout);
    EXPECT_EQ(s[2].kind, Kind::Pause);
    EXPECT_FLOAT_EQ(s[2].seconds, 1.5f);
    EXPECT_EQ(s[3].kind, Kind::KeyTap);
    EXPECT_EQ(s[3].virtualKey, engine::vk::Enter);
    EXPECT_EQ(s[4].kind, Kind::KeyPress);
    EXPECT_EQ(s[4].virtualKey, 'T');
    EXPECT_EQ(s[5].kind, Kind::KeyRelease);
    EXPECT_EQ(s[5].virtualKey, engine::vk::Escape);  // by its game key code
    // The function keys have consecutive codes, which puts F12 eleven after F1.
    EXPECT_EQ(s[6].virtualKey, engine::vk::F1 + 11);
    EXPECT_EQ(s[7].virtualKey, '7');  // a digit is the key, not a code
    EXPECT_EQ(s[8].kind, Kind::Type);
    EXPECT_EQ(s[8].text, "Fleet 42");
    EXPECT_EQ(s[9].kind, Kind::Move);
    EXPECT_FLOAT_EQ(s[9].y, 540.0f);
    EXPECT_EQ(s[10].kind, Kind::Click);
    EXPECT_FLOAT_EQ(s[10].x, 100.5f);
    EXPECT_FLOAT_EQ(s[10].y, -3.0f);
    // Without a third argument the button is the left one; "right" has to be written out.
    EXPECT_FALSE(s[10].rightButton);
    EXPECT_EQ(s[11].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(s[11].x2, 30.0f);
    EXPECT_FLOAT_EQ(s[11].y2, 40.0f);
    EXPECT_TRUE(s[11].rightButton);
    EXPECT_EQ(s[12].notches, -3);
    EXPECT_EQ(s[13].kind, Kind::Shot);
    EXPECT_EQ(s[13].text, "main_menu-1");
    EXPECT_EQ(s[14].kind, Kind::WaitGone);
    EXPECT_EQ(s[14].text, "PLAYERS/OLD");
    EXPECT_FLOAT_EQ(s[14].seconds, 5.0f);
    EXPECT_EQ(s[15].kind, Kind::WaitValue);
    // The blank at the end of the quoted text is kept. loggedValueAfter depends on it, because it
    // takes a number only directly after the text: "SCORE:" alone would find none in "SCORE: 41".
    EXPECT_EQ(s[15].text, "SCORE: ");
    EXPECT_FLOAT_EQ(s[15].low, 20.0f);
    EXPECT_FLOAT_EQ(s[15].high, 45.5f);
    EXPECT_FLOAT_EQ(s[15].seconds, 60.0f);
    EXPECT_EQ(s[16].kind, Kind::Restart);
    EXPECT_EQ(s[17].kind, Kind::Close);
    EXPECT_EQ(s[17].line, 21);
    EXPECT_EQ(s[18].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(s[18].x, 30.0f);
    EXPECT_TRUE(s[18].rightButton);
    // describeStep gives a step back in script form, with numbers kept short, 45.5 and not
    // 45.500000, and with the quotes that the blank in "SCORE: " calls for.
    EXPECT_EQ(game::describeStep(s[18]), "tap 30 40 right");
    EXPECT_EQ(game::describeStep(s[11]), "drag 10 20 30 40 right");
    EXPECT_EQ(game::describeStep(s[15]), "wait value \"SCORE: \" 20 45.5 60");
}

// Three things hold for each fault: parse returns false, the error starts with the expected text,
// and no step survives, not even the valid "close" ahead of a bad second line. A script without
// steps is a fault as well, but has no line to name.
TEST(AutomationScriptTest, AFaultAnywhereRefusesTheWholeScriptAndNamesItsLine) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    // A single digit names a key, but 13 is read as a code, which no key has, and 2000 gets a
    // different message again. In "wait value A 5 4" the highest value is checked against the
    // lowest, so it would have to be 5 or more. A path may not be absolute, hold a backslash, or
    // have an empty or ".." part.
    const Case cases[] = {
        {"", "the script has no steps"},
        {"# only a comment\n", "the script has no steps"},
        {"close\njump 3\n", "line 2: unknown step \"jump\""},
        {"wait log \"OPEN\n", "line 1: a quote is not closed"},
        {"wait log \"A\"B\n", "line 1: a quoted text runs into"},
        {"wait log A\"B\n", "line 1: a quote inside a word"},
        {"wait log \"\"\n", "line 1: nothing to wait for"},
        {"wait screen X\n", "line 1: \"wait\" waits for"},
        {"wait log X 0\n", "line 1: timeout \"0\" is not a number"},
        {"wait log X nan\n", "line 1: timeout \"nan\""},
        {"wait log X 1e9\n", "line 1: timeout"},
        {"wait file /etc/passwd\n", "line 1: a file is named by a relative path"},
        {"wait file PLAYERS/../../x\n", "line 1: a file path has an empty"},
        {"wait file PLAYERS//x\n", "line 1: a file path has an empty"},
        {"wait file PLAYERS\\x\n", "line 1: a file is named by a relative path"},
        {"wait gone ../PLAYERS\n", "line 1: a file path has an empty"},
        {"wait gone /tmp\n", "line 1: a file is named by a relative path"},
        {"wait value \"A\" 1\n", "line 1: \"wait\" takes 4 to 5 arguments"},
        {"wait value \"\" 1 2\n", "line 1: nothing to wait for"},
        {"wait value A 5 4\n", "line 1: highest value \"4\" is not a number from 5"},
        {"wait value A x 4\n", "line 1: lowest value \"x\""},
        {"wait value A 1 2 0\n", "line 1: timeout \"0\""},
        {"pause\n", "line 1: \"pause\" takes 1 arguments"},
        {"pause -1\n", "line 1: pause \"-1\""},
        {"key tap\n", "line 1: \"key\" takes 2 arguments"},
        {"key hold A\n", "line 1: a key is pressed, released or tapped"},
        {"key tap PLUS\n", "line 1: unknown key \"PLUS\""},
        {"key tap F13\n", "line 1: function key \"13\""},
        {"key tap 13\n", "line 1: no key gives the code 13"},
        {"key tap 2000\n", "line 1: key code \"2000\""},
        {"type \"ab-c\"\n", "line 1: only letters, digits and spaces"},
        {"type \"\"\n", "line 1: nothing to type"},
        {"click 1 2 middle\n", "line 1: the button is \"left\" or \"right\""},
        {"click 1\n", "line 1: \"click\" takes 2 to 3 arguments"},
        {"tap 1 2 3 4\n", "line 1: \"tap\" takes 2 to 3 arguments"},
        {"click 1e6 2\n", "line 1: coordinate \"1e6\""},
        {"click x 2\n", "line 1: coordinate \"x\""},
        {"drag 1 2 3\n", "line 1: \"drag\" takes 4 to 5 arguments"},
        {"wheel 0\n", "line 1: a wheel step turns at least one notch"},
        {"wheel 1.5\n", "line 1: notches \"1.5\" is not a whole number"},
        {"shot ../../x\n", "line 1: a shot name has only"},
        {"shot \"a b\"\n", "line 1: a shot name has only"},
        {"close now\n", "line 1: \"close\" takes 0 arguments"},
    };
    for (const Case& c : cases) {
        AutomationScript script;
        EXPECT_FALSE(script.parse(c.script)) << c.script;
        // A backward search from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(script.error.rfind(c.error, 0), 0u) << c.script << " -> " << script.error;
        EXPECT_TRUE(script.steps.empty()) << c.script;
    }
    AutomationScript tooLong;
    EXPECT_FALSE(tooLong.parse("type \"" + std::string(AutomationScript::longestText + 1, 'A') + "\"\n"));
    std::string many;
    // The "<=" makes one step more than the limit. A pause of 0 is a valid step, so the count is
    // the only fault, and the search for "more than" confirms that it was the reason.
    for (std::size_t i = 0; i <= AutomationScript::mostSteps; ++i) {
        many += "pause 0\n";
    }
    AutomationScript tooMany;
    EXPECT_FALSE(tooMany.parse(many));
    EXPECT_NE(tooMany.error.find("more than"), std::string::npos);
}

// The number a "wait value" step compares: right after its text, or none.
TEST(AutomationScriptTest, ALoggedValueIsTheNumberRightAfterTheText) {
    struct Case {
        const char* line;
        const char* text;
        std::optional<double> value;
    };
    // The number ends at the first character that cannot belong to it, so "50%" gives 50. An
    // exponent is read, which makes -12.5e1 into -125, while "nan" counts as no number.
    const Case cases[] = {
        {"CREATING QUEEN FOR WAVE - TYPE: 7 SCORE: 41.250000", "SCORE: ", 41.25},
        {"UPDATE AUDIO STATE: MASTER 50% SFX 31% AMBIENCE 24%", "AMBIENCE ", 24.0},
        {"UPDATE AUDIO STATE: MASTER 50% SFX 31% AMBIENCE 24%", "MASTER ", 50.0},  // the first place
        {"OFFSET: -12.5e1 UNITS", "OFFSET: ", -125.0},
        {"SCORE:  41", "SCORE: ", std::nullopt},  // a blank first is no number after the text
        {"SCORE: high", "SCORE: ", std::nullopt},
        {"SCORE: nan", "SCORE: ", std::nullopt},
        {"SCORE: ", "SCORE: ", std::nullopt},
        {"LEVEL 3", "SCORE: ", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both sides are optionals, so a missing number never equals a found 0. Exact comparison
        // works because these values have exact binary forms.
        EXPECT_EQ(game::loggedValueAfter(c.line, c.text), c.value) << c.line;
    }
}
