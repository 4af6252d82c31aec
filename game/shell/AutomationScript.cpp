/*
 * Turns a script's text into a list of checked AutomationStep values, and turns a step or a log
 * line back into something a run can report or compare. parse takes the text line by line:
 * splitWords cuts a line into words, and readStep picks the step's kind from the first word and
 * hands the rest to small checking helpers. A helper that meets bad input throws a Fault, which
 * parse catches and turns into its error text, so callers see only a false result. Steps are
 * published once every line has passed, so a fault on the last line also yields no steps.
 */
#include "game/shell/AutomationScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/platform/KeyCodes.h"

namespace game {

namespace {

using Kind = AutomationStep::Kind;

// Design coordinates further out than this are a typing error.
constexpr float farthestCoordinate = 100000.0f;
// So are bounds of a logged value further out than this.
constexpr float farthestValue = 1.0e9f;

// Carries only the reason. The helpers do not know which line they are reading, so parse puts the
// line number in front.
struct Fault {
    std::string what;
};

// Words split at blanks; a double-quoted word may hold blanks (no quote).
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        // The character functions are defined only for unsigned char values and EOF, so each char
        // is cast first; a byte above 127 would be negative where char is signed.
        if (std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            // There is no escape for a quote inside a quoted word. An empty pair of quotes gives
            // an empty word, which is why later checks test for empty text. For example, wait log
            // "a b" 5 splits into wait, log, a b and 5.
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos) {
                throw Fault{"a quote is not closed"};
            }
            words.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
            // A closing quote must be followed by a blank or the line's end, so "a"b is refused
            // instead of becoming two words.
            if (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) == 0) {
                throw Fault{"a quoted text runs into the next word"};
            }
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && std::isspace(static_cast<unsigned char>(line[end])) == 0) {
            if (line[end] == '"') {
                throw Fault{"a quote inside a word"};
            }
            ++end;
        }
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Reads a whole word as a number within the inclusive bounds, or throws a Fault that names the
// value by `what`.
float number(const std::string& word, float lowest, float highest, const char* what) {
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // strtof stops at the first character it cannot use, so 12x leaves end at the x and is
    // refused. An empty word leaves end at the terminator and needs its own test. NaN compares
    // false with both bounds, so only isfinite stops it.
    if (word.empty() || *end != '\0' || !std::isfinite(value) || value < lowest || value > highest) {
        std::ostringstream message;
        message << what << " \"" << word << "\" is not a number from " << lowest << " to " << highest;
        throw Fault{message.str()};
    }
    return value;
}

// Goes through float, which holds whole numbers exactly up to 16777216, so bounds must stay within
// that. 3.0 passes and 2.5 is refused.
int wholeNumber(const std::string& word, int lowest, int highest, const char* what) {
    const float value = number(word, static_cast<float>(lowest), static_cast<float>(highest), what);
    if (value != std::floor(value)) {
        throw Fault{std::string(what) + " \"" + word + "\" is not a whole number"};
    }
    return static_cast<int>(value);
}

// Tries the names, then a single letter, F1 to F12, a single digit, and last a game key code. The
// names are matched in upper case only, while a letter may have either case.
int keyByName(const std::string& name) {
    struct Named {
        const char* name;
        int virtualKey;
    };
    static constexpr Named named[] = {
        {"ENTER", engine::vk::Enter},   {"ESCAPE", engine::vk::Escape}, {"TAB", engine::vk::Tab},
        {"SPACE", engine::vk::Space},   {"CTRL", engine::vk::Ctrl},     {"SHIFT", engine::vk::Shift},
        {"ALT", engine::vk::Alt},       {"LEFT", engine::vk::Left},     {"RIGHT", engine::vk::Right},
        {"UP", engine::vk::Up},         {"DOWN", engine::vk::Down},     {"BACKSPACE", engine::vk::Backspace},
        {"DELETE", engine::vk::Delete},
    };
    for (const Named& entry : named) {
        if (name == entry.name) {
            return entry.virtualKey;
        }
    }
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) != 0) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int function = wholeNumber(name.substr(1), 1, 12, "function key");
        // F12 gives 12 here and so F1 + 11; F13 is refused by the range in wholeNumber.
        return engine::vk::F1 + function - 1;
    }
    // A lone digit means that digit's key, so this must come before the key codes: 5 is the key 5,
    // while 05 falls through and is read as game key code 5.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])) != 0) {
        return name[0];
    }
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) != 0) {
        const int key = engine::virtualKeyForGameKeyCode(wholeNumber(name, 1, 1013, "key code"));
        if (key == 0) {
            throw Fault{"no key gives the code " + name};
        }
        return key;
    }
    throw Fault{"unknown key \"" + name + "\""};
}

void checkTyped(const std::string& text) {
    if (text.empty()) {
        throw Fault{"nothing to type"};
    }
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != ' ') {
            throw Fault{"only letters, digits and spaces can be typed"};
        }
    }
}

// Shot names become file names; game-folder paths stay inside the folder.
void checkShotName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        throw Fault{"a shot name has 1 to 64 characters"};
    }
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-') {
            throw Fault{"a shot name has only letters, digits, '_' and '-'"};
        }
    }
}

// Judges the path by its text alone, without touching the disk: a/../b is refused although it
// would end up inside the folder.
void checkGamePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) {
        throw Fault{"a file is named by a relative path inside the game folder"};
    }
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            throw Fault{"a file path has an empty, \".\" or \"..\" part"};
        }
    }
}

// The bounds count the verb itself, so the message takes one off: bounds of 3 and 4 read as "2 to
// 3 arguments". Call this before indexing into the words, since the readers after it do not check
// that a required word exists.
void expectWords(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    if (words.size() < least || words.size() > most) {
        throw Fault{"\"" + words[0] + "\" takes " +
                    (least == most ? std::to_string(least - 1) : std::to_string(least - 1) + " to " +
                                                                     std::to_string(most - 1)) +
                    " arguments"};
    }
}

// The button is an optional last word; when it is missing the left button is meant.
bool rightButtonWord(const std::vector<std::string>& words, std::size_t index) {
    if (words.size() <= index) {
        return false;
    }
    if (words[index] == "right") {
        return true;
    }
    if (words[index] == "left") {
        return false;
    }
    throw Fault{"the button is \"left\" or \"right\""};
}

void readText(const std::vector<std::string>& words, std::size_t index, AutomationStep& step) {
    step.text = words[index];
    if (step.text.size() > AutomationScript::longestText) {
        throw Fault{"a text is longer than " + std::to_string(AutomationScript::longestText) + " characters"};
    }
}

// Needs at least one word, which parse ensures by skipping empty lines. Fields that a kind does
// not use keep the values AutomationStep starts with.
AutomationStep readStep(const std::vector<std::string>& words) {
    AutomationStep step;
    const std::string& verb = words[0];
    const auto coordinate = [&](std::size_t index) {
        return number(words[index], -farthestCoordinate, farthestCoordinate, "coordinate");
    };
    // Must be tested before the general wait, which allows at most four words and does not know
    // "value". A bare wait fails the size test and gets its argument count message from the branch
    // below.
    if (verb == "wait" && words.size() > 1 && words[1] == "value") {
        expectWords(words, 5, 6);
        step.kind = Kind::WaitValue;
        readText(words, 2, step);
        if (step.text.empty()) {
            throw Fault{"nothing to wait for"};
        }
        step.low = number(words[3], -farthestValue, farthestValue, "lowest value");
        // The low bound is the least the high bound may be, so a reversed range is refused and an
        // equal pair asks for one exact value.
        step.high = number(words[4], step.low, farthestValue, "highest value");
        step.seconds = words.size() == 6 ? number(words[5], 0.001f, AutomationScript::longestWait, "timeout")
                                         : AutomationScript::defaultTimeout;
    } else if (verb == "wait") {
        expectWords(words, 3, 4);
        if (words[1] == "log") {
            step.kind = Kind::WaitLog;
        } else if (words[1] == "file") {
            step.kind = Kind::WaitFile;
        } else if (words[1] == "gone") {
            step.kind = Kind::WaitGone;
        } else {
            throw Fault{"\"wait\" waits for a \"log\" line, a \"value\", a \"file\" or a file \"gone\""};
        }
        readText(words, 2, step);
        if (step.text.empty()) {
            throw Fault{"nothing to wait for"};
        }
        // Only these two kinds name a file; a log text may hold slashes or dots freely.
        if (step.kind == Kind::WaitFile || step.kind == Kind::WaitGone) {
            checkGamePath(step.text);
        }
        step.seconds = words.size() == 4 ? number(words[3], 0.001f, AutomationScript::longestWait, "timeout")
                                         : AutomationScript::defaultTimeout;
    } else if (verb == "pause") {
        expectWords(words, 2, 2);
        step.kind = Kind::Pause;
        step.seconds = number(words[1], 0.0f, AutomationScript::longestWait, "pause");
    } else if (verb == "key") {
        expectWords(words, 3, 3);
        if (words[1] == "press") {
            step.kind = Kind::KeyPress;
        } else if (words[1] == "release") {
            step.kind = Kind::KeyRelease;
        } else if (words[1] == "tap") {
            step.kind = Kind::KeyTap;
        } else {
            throw Fault{"a key is pressed, released or tapped"};
        }
        step.virtualKey = keyByName(words[2]);
    } else if (verb == "type") {
        expectWords(words, 2, 2);
        step.kind = Kind::Type;
        readText(words, 1, step);
        checkTyped(step.text);
    } else if (verb == "move") {
        expectWords(words, 3, 3);
        step.kind = Kind::Move;
        step.x = coordinate(1);
        step.y = coordinate(2);
    } else if (verb == "click" || verb == "tap") {
        expectWords(words, 3, 4);
        step.kind = verb == "click" ? Kind::Click : Kind::Tap;
        step.x = coordinate(1);
        step.y = coordinate(2);
        step.rightButton = rightButtonWord(words, 3);
    } else if (verb == "drag") {
        expectWords(words, 5, 6);
        step.kind = Kind::Drag;
        step.x = coordinate(1);
        step.y = coordinate(2);
        step.x2 = coordinate(3);
        step.y2 = coordinate(4);
        step.rightButton = rightButtonWord(words, 5);
    } else if (verb == "wheel") {
        expectWords(words, 2, 2);
        step.kind = Kind::Wheel;
        step.notches = wholeNumber(words[1], -100, 100, "notches");
        if (step.notches == 0) {
            throw Fault{"a wheel step turns at least one notch"};
        }
    } else if (verb == "shot") {
        expectWords(words, 2, 2);
        step.kind = Kind::Shot;
        readText(words, 1, step);
        checkShotName(step.text);
    } else if (verb == "close" || verb == "restart") {
        expectWords(words, 1, 1);
        step.kind = verb == "close" ? Kind::Close : Kind::Restart;
    } else {
        throw Fault{"unknown step \"" + verb + "\""};
    }
    return step;
}

}  // namespace

bool AutomationScript::parse(const std::string& text) {
    // Both results are cleared first, so a second parse keeps nothing from the first: after a
    // failure steps is empty, and after a success error is.
    steps.clear();
    error.clear();
    std::vector<AutomationStep> read;
    std::istringstream lines(text);
    std::string line;
    // Counts blank and comment lines too, so the number matches the script as an editor shows it.
    // Within this function the name hides the number() helper.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline removes only the line feed, so a script with Windows line ends still has a
        // carriage return here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A comment is skipped whole, quotes and all.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        try {
            const std::vector<std::string> words = splitWords(line);
            // The test above knows only spaces and tabs; a line of other blanks, such as a form
            // feed, gets this far and gives no words.
            if (words.empty()) {
                continue;
            }
            // Tested before the new step is added, so exactly mostSteps steps are allowed.
            // Comments and blank lines do not count.
            if (read.size() == mostSteps) {
                throw Fault{"more than " + std::to_string(mostSteps) + " steps"};
            }
            AutomationStep step = readStep(words);
            step.line = number;
            read.push_back(std::move(step));
        } catch (const Fault& fault) {
            error = "line " + std::to_string(number) + ": " + fault.what;
            return false;
        }
    }
    // A true result therefore promises at least one step.
    if (read.empty()) {
        error = "the script has no steps";
        return false;
    }
    steps = std::move(read);
    return true;
}

// Looks only at the first place the text occurs. In "loaded in 12.5 s" the text "in " gives 12.5,
// while "in" gives nothing because a blank follows it.
std::optional<double> loggedValueAfter(const std::string& line, const std::string& text) {
    const std::size_t at = line.find(text);
    // An empty text would be found at the start of every line, so it is refused here.
    if (text.empty() || at == std::string::npos) {
        return std::nullopt;
    }
    // When the text ends the line this points at the terminator, where strtod converts nothing and
    // end stays equal to start.
    const char* start = line.c_str() + at + text.size();
    // strtod would skip blanks first: the number must follow at once.
    if (std::isspace(static_cast<unsigned char>(*start)) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // Characters after the number are accepted, so 12.5ms gives 12.5; a logged nan or inf counts
    // as no value.
    if (end == start || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Writes a step much as a script would, but not for reading back: keys appear as virtual key
// numbers, so "key tap A" becomes "key tap 65". A left button is left out, and a wait shows its
// timeout even when the script gave none.
std::string describeStep(const AutomationStep& step) {
    std::ostringstream out;
    const auto button = [&] { return step.rightButton ? " right" : ""; };
    // There is no default case, so a compiler that checks switches over enums can point out a Kind
    // added without a description.
    switch (step.kind) {
        case Kind::WaitLog: out << "wait log \"" << step.text << "\" " << step.seconds; break;
        case Kind::WaitValue:
            out << "wait value \"" << step.text << "\" " << step.low << " " << step.high << " " << step.seconds;
            break;
        case Kind::WaitFile: out << "wait file " << step.text << " " << step.seconds; break;
        case Kind::WaitGone: out << "wait gone " << step.text << " " << step.seconds; break;
        case Kind::Pause: out << "pause " << step.seconds; break;
        case Kind::KeyPress: out << "key press " << step.virtualKey; break;
        case Kind::KeyRelease: out << "key release " << step.virtualKey; break;
        case Kind::KeyTap: out << "key tap " << step.virtualKey; break;
        case Kind::Type: out << "type \"" << step.text << "\""; break;
        case Kind::Move: out << "move " << step.x << " " << step.y; break;
        case Kind::Click: out << "click " << step.x << " " << step.y << button(); break;
        case Kind::Tap:
            out << "tap " << step.x << " " << step.y << button();
            break;
        case Kind::Drag:
            out << "drag " << step.x << " " << step.y << " " << step.x2 << " " << step.y2 << button();
            break;
        case Kind::Wheel: out << "wheel " << step.notches; break;
        case Kind::Shot: out << "shot " << step.text; break;
        case Kind::Close: out << "close"; break;
        case Kind::Restart: out << "restart"; break;
    }
    return out.str();
}

}  // namespace game
