/*
 * Turns the slide text JSON into SlideTexts, checking it as it goes. readSlideTexts walks the sets
 * in table order and hands each note to readNote, which uses the small point and target readers
 * and returns a reason when it refuses one. A malformed slide or note is reported and skipped
 * rather than ending the read, so one run lists the faults of the whole file. The table of set
 * keys ties the file's keys to the set numbers stored in the slides.
 */
#include "SlideTexts.h"

#include <cstdlib>

#include "game/shell/JsonIo.h"

namespace tutorialshots {

namespace {

// The position is the set number, so reordering these renumbers SlideText::set and changes what
// slideSetKey returns: 2 is "designer".
constexpr const char* setKeys[] = {"battle", "galaxy", "designer", "waves"};

// Checks everything before writing, so a refused value leaves x and y as they were.
bool readPoint(const Json::Value& value, float& x, float& y) {
    if (!value.isArray() || value.size() != 2 || !value[0].isNumeric() || !value[1].isNumeric()) {
        return false;
    }
    x = value[0].asFloat();
    y = value[1].asFloat();
    return true;
}

// A place's name or [x, y], with "toOffset"-style nudges read by the caller.
bool readTarget(const Json::Value& value, NoteTarget& target) {
    if (value.isString()) {
        target.name = value.asString();
        return !target.name.empty();
    }
    return readPoint(value, target.x, target.y);
}

// Fills the note as it reads, so after a false return it may be half set and must be dropped, as
// readSlideTexts does.
bool readNote(const Json::Value& value, SlideNote& note, std::string& why) {
    if (!value.isObject()) {
        why = "a note is not an object";
        return false;
    }
    if (value.isMember("annotation")) {
        if (!value["annotation"].isInt() || value["annotation"].asInt() < 0) {
            why = "\"annotation\" is not an index";
            return false;
        }
        note.annotation = value["annotation"].asInt();
    } else {
        note.text = game::jsonString(value, "text");
        if (note.text.empty()) {
            why = "a note has no \"text\"";
            return false;
        }
        // A missing "at" reads as a null value, which readPoint refuses like any other non-array.
        if (!readPoint(value["at"], note.x, note.y)) {
            why = "\"" + note.text + "\": no \"at\" [x, y]";
            return false;
        }
    }
    const std::string align = game::jsonString(value, "align", "left");
    if (align == "right") {
        note.align = NoteAlign::Right;
    } else if (align == "centre") {
        note.align = NoteAlign::Centre;
    } else if (align != "left") {
        why = "\"align\" is not left, centre or right";
        return false;
    }
    note.width = game::jsonFloat(value, "width", 0.0f);
    note.large = game::jsonString(value, "size") == "large";
    if (value.isMember("to")) {
        NoteTarget target;
        if (!readTarget(value["to"], target)) {
            why = "\"to\" is neither a place's name nor [x, y]";
            return false;
        }
        if (value.isMember("toOffset") && !readPoint(value["toOffset"], target.offsetX, target.offsetY)) {
            why = "\"toOffset\" is not [dx, dy]";
            return false;
        }
        note.target = target;
        // The ring's radius is the distance from this centre to the target, so the key is only
        // looked at when there is a "to".
        if (value.isMember("ringAround")) {
            NoteTarget centre;
            if (!readTarget(value["ringAround"], centre)) {
                why = "\"ringAround\" is neither a place's name nor [x, y]";
                return false;
            }
            note.ringCentre = centre;
        }
    } else if (note.annotation >= 0) {
        why = "an annotation's note points nowhere (\"to\")";
        return false;
    }
    return true;
}

}  // namespace

const char* slideSetKey(int set) {
    return set >= 0 && set < static_cast<int>(std::size(setKeys)) ? setKeys[set] : "";
}

// The first match wins. The pointer aims into the slides vector, so it goes stale once that grows
// or is read again.
const SlideText* SlideTexts::forPicture(const std::string& picture) const {
    for (const SlideText& slide : slides) {
        if (slide.picture == picture) {
            return &slide;
        }
    }
    return nullptr;
}

bool readSlideTexts(const std::string& path, SlideTexts& texts, std::string& problems) {
    texts.slides.clear();
    problems.clear();
    Json::Value root;
    if (!game::readJsonFile(path, root) || !root.isObject()) {
        problems = path + ": not a readable JSON object\n";
        return false;
    }
    // The loop below visits known keys only. A misspelt "wave" is thus reported twice: as unknown
    // here, and as missing slides for "waves" there.
    for (const std::string& key : root.getMemberNames()) {
        bool known = false;
        for (const char* setKey : setKeys) {
            known = known || key == setKey;
        }
        if (!known) {
            problems += "unknown set \"" + key + "\"\n";
        }
    }
    for (int set = 0; set < static_cast<int>(std::size(setKeys)); ++set) {
        const Json::Value& slides = root[setKeys[set]];
        if (!slides.isArray()) {
            problems += std::string("no slides for the set \"") + setKeys[set] + "\"\n";
            continue;
        }
        for (const Json::Value& value : slides) {
            SlideText slide;
            slide.set = set;
            slide.name = game::jsonString(value, "name");
            slide.picture = game::jsonString(value, "picture");
            const std::string where = std::string(setKeys[set]) + " \"" + slide.name + "\": ";
            if (slide.name.empty() || slide.picture.empty()) {
                problems += where + "a slide needs a \"name\" and a \"picture\"\n";
                continue;
            }
            // Missing "notes" iterate as nothing, so a slide without notes is valid.
            for (const Json::Value& noteValue : value["notes"]) {
                SlideNote note;
                std::string why;
                if (readNote(noteValue, note, why)) {
                    slide.notes.push_back(note);
                } else {
                    // Only this note is lost; the slide is still kept with its others, even though
                    // the read will return false.
                    problems += where + why + "\n";
                }
            }
            texts.slides.push_back(std::move(slide));
        }
    }
    return problems.empty();
}

std::string slideTextsPath() {
    const char* path = std::getenv("TESSARY_TUTORIAL_TEXTS");
    // A variable set to nothing counts as unset; the unquoted name is the compile-time fallback
    // path.
    return path != nullptr && path[0] != '\0' ? path : TESSARY_TUTORIAL_TEXTS;
}

}  // namespace tutorialshots
