#pragma once
// What every topic of the tutorial shots does with a drawn screen: the
// pixels the display fixtures read back turned into a Screen, and the slide
// written into the output folder under TUTORIAL/. With
// TESSARY_TUTORIAL_WHOLE naming a folder, the whole screen is kept there as
// well (<name>_screen.png), to choose cuts by.

#include <string>
#include <vector>

#include "SlideFraming.h"
#include "support/OffscreenTarget.h"

namespace tutorialshots {

Screen screenOf(const std::vector<testing_support::Rgba8>& pixels, int width, int height);
// Writes TUTORIAL/<file> (and the whole screen when asked); false on failure.
bool shoot(const Screen& screen, const std::string& file, const Cut& cut, int width, int height);
// Every picture written so far, at half size, four to a row (in the order written).
guiart::Canvas contactSheet();

}  // namespace tutorialshots
