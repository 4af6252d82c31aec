#pragma once
// The reader of playthrough scripts: plain text, one step a line, run by
// AutomationRunner against the real game. Blank lines and lines starting
// with '#' are skipped; texts with spaces go in double quotes. Positions are
// design coordinates, origin at the lower left, y up (as screens are laid
// out); seconds of "pause" are game seconds (scripted runs fix the frame
// time), timeouts are wall-clock seconds on the paced clock and game
// seconds on the fixed one (AutomationRunner).
//
//   wait log "TEXT" [timeout]    a log line containing TEXT, logged after the
//                                line the previous wait matched
//   wait value "TEXT" LOW HIGH [timeout]
//                                the next log line containing TEXT (as wait
//                                log) has a number right after TEXT, and it
//                                lies from LOW to HIGH; another number there
//                                fails the step at once
//   wait file PATH [timeout]     a file in the game folder exists
//   wait gone PATH [timeout]     a file or folder in the game folder does not
//                                exist (any more)
//   pause SECONDS                lets the game run
//   key press|release|tap KEY    KEY: a name (ENTER, ESCAPE, TAB, SPACE, CTRL,
//                                SHIFT, ALT, LEFT, RIGHT, UP, DOWN, BACKSPACE,
//                                DELETE, F1..F12), a letter, a digit, or a
//                                game key code
//   type "TEXT"                  one key a frame: letters, digits, space
//   move X Y                     the mouse, no button held
//   click X Y [right]            the pointer moves there, rests 3 frames,
//                                presses, holds 6 frames, releases
//   tap X Y [right]              the pointer moves there, presses and
//                                releases, all in one frame
//   drag X Y X2 Y2 [right]       the same as click with 12 moves a frame
//                                apart between the press and the release
//   wheel NOTCHES                positive away from the player
//   shot NAME                    the whole frame as <output>/<NN>_<NAME>.png
//   close                        the window's close button
//   restart                      the restart the options window asks for
//
// Everything is checked while reading: a script with a fault anywhere runs
// no step at all.

#include <optional>
#include <string>
#include <vector>

namespace game {

struct AutomationStep {
    enum class Kind { WaitLog, WaitValue, WaitFile, WaitGone, Pause, KeyPress, KeyRelease, KeyTap, Type, Move, Click, Tap,
                      Drag, Wheel, Shot, Close, Restart };

    Kind kind = Kind::Close;
    int line = 0;          // in the script, from 1
    std::string text;      // log text, file path, typed text or shot name
    float seconds = 0.0f;  // the pause, or the wait's timeout
    int virtualKey = 0;
    float x = 0.0f, y = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float low = 0.0f, high = 0.0f;  // the bounds of a waited value
    bool rightButton = false;
    int notches = 0;
};

struct AutomationScript {
    static constexpr float defaultTimeout = 120.0f;
    static constexpr float longestWait = 3600.0f;
    static constexpr std::size_t longestText = 256;
    static constexpr std::size_t mostSteps = 10000;

    // False, with `error` naming the line and the fault, when any line is bad;
    // then `steps` is empty.
    bool parse(const std::string& text);

    std::vector<AutomationStep> steps;
    std::string error;
};

// The number right after the first `text` in a log line ("SCORE: 41.5"
// gives 41.5 for the text "SCORE: "); empty when the text is missing or no
// number follows it.
std::optional<double> loggedValueAfter(const std::string& line, const std::string& text);

// A one-line description of the step for the log ("click 960 540").
std::string describeStep(const AutomationStep& step);

}  // namespace game
