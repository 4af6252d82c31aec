#pragma once
// LabelCounter shows a number under a title and animates every change of it:
// setTargetValue starts a count from the number on screen to the new value
// over `duration` seconds with a sine ease-out, so the shown number never
// jumps. The number can be coloured red-to-green against a reference
// (colorRange), reversed for values where less is better. The ship designer's
// statistics and the galaxy map's warp panel use it.
//
// Use: create, choose fonts (setFonts; it drops the title, so set the title
// after it), set the title and the settings below once, then only call
// setTargetValue. The counter ticks itself every 1/60 s while it is in a
// running scene and rewrites its text and layout on every tick:
//     LabelCounter* speed = LabelCounter::create();
//     speed->displayFormat = LabelCounter::formatWholeNumber;
//     speed->suffix = " m/s";
//     speed->setTitle("speed");
//     speed->setTargetValue(120.0f);
//
// The labels are the node's children. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class LabelCounter : public engine::Node {
public:
    static constexpr float tickInterval = 1.0f / 60.0f;
    // displayFormat: a whole number and the suffix ("%d%s"), or seconds with
    // one decimal ("%0.1fs"); any other value leaves the text alone.
    static constexpr int32_t formatWholeNumber = 1;
    static constexpr int32_t formatSeconds = 2;
    // The title sits this far above the value.
    static constexpr float titleOffset = 15.0f;

    // Autoreleased; null on failure.
    static LabelCounter* create();
    // Schedules the tick and makes the value label ("futurism_19p.fnt") and the
    // empty title ("futurism_16p.fnt").
    bool init() override;

    // Replaces both labels by empty ones in the given fonts; the title text is
    // lost, the value comes back at the next tick.
    void setFonts(const std::string& titleFont, const std::string& valueFont);
    void setTitle(const std::string& text);
    // Counts from the value on screen to `value`.
    void setTargetValue(float value);

    // The scheduled tick: clock, eased value, colour, text, layout.
    void tick(float dt);
    void updateLayout();

    engine::LabelBMFont* valueLabel = nullptr;
    engine::LabelBMFont* titleLabel = nullptr;
    float fromValue = 0.0f;
    float toValue = 0.0f;
    float currentValue = 0.0f;
    float startTime = 0.0f;
    float clock = 0.0f;
    // Seconds of one count; must be above 0.
    float duration = 1.0f;
    int32_t displayFormat = formatSeconds;
    std::string suffix;
    // Shows "<whole number>%" whatever the format.
    bool showPercent = false;
    // Above -1: the value is coloured by its ratio to this (0 red, 0.5
    // yellow, 1 and above green); at -1 or below its colour is left alone.
    float colorRange = -1.0f;
    // High values red, low ones green.
    bool colorReversed = false;
    // Centres the value under the title and sizes the node to the title.
    bool centered = false;

private:
    void makeLabels(const std::string& titleFont, const std::string& valueFont);
    void updateColor();
    void updateText();
};

}  // namespace game
