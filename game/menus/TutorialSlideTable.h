#pragma once
// What every tutorial slide show holds, as plain data: per set (battle,
// galaxy map, ship designer, waves) each slide's name (its index toggle's
// caption), heading, picture under TUTORIAL/, log number and, in the battle
// set, its body text and small coloured annotations. TutorialPanel builds its
// slides from it; the tool that shoots the pictures reads it to know every
// slide it must letter and where the panel draws the annotations over them.
// The slide geometry the panel lays the pictures out in is here too. No GL.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace game {

enum TutorialSlideSet : int32_t {
    SlideSetBattle = 0,
    SlideSetGalaxyMap = 1,
    SlideSetShipDesigner = 2,
    SlideSetWaves = 3,
};

// A label drawn over the picture, placed from the slide's top-right corner.
struct TutorialAnnotation {
    std::string text;
    float fromRight = 0.0f;
    float fromTop = 0.0f;
    engine::RgbColor color{};
};

struct TutorialSlideEntry {
    int logNumber = 0;
    std::string name;
    std::string heading;  // the name when empty
    std::string image;    // "TUTORIAL/<file>.png"
    std::string body;     // battle slides only
    std::vector<TutorialAnnotation> annotations;
};

// The slide's size and where its parts sit (y up from the slide's bottom):
// the picture hangs from `slideImageTop` at the middle, the heading sits on
// `slideHeadingY`, the body text on `slideBodyY`. Labels are anchored at
// their bottom centre.
inline constexpr float slideWidth = 700.0f;
inline constexpr float slideHeight = 600.0f;
inline constexpr float slideImageTop = slideHeight - 60.0f;
inline constexpr float slideHeadingY = slideHeight - 40.0f;
inline constexpr float slideBodyY = 80.0f;
inline constexpr const char* slideHeadingFont = "futurism_24p.fnt";
inline constexpr const char* slideTextFont = "futurism_19p.fnt";

// The slides of a set (TutorialSlideSet) in order; empty for an unknown set.
const std::vector<TutorialSlideEntry>& tutorialSlideTable(int32_t slideSet);
// The scale the set's pictures are drawn at (the battle's 0.8, else 1).
float tutorialImageScale(int32_t slideSet);

}  // namespace game
