#pragma once
// What every topic of the tutorial shots does with a drawn screen: the
// pixels the display fixtures read back turned into a Screen, and the slide
// written into the output folder under TUTORIAL/: the cut, its words from
// the slide texts file, the frame.
//
// The unlettered cut (in 8-bit colour, as lettered) and the places its
// notes may point at are kept in the folder TESSARY_TUTORIAL_BARE names, so
// a change to the words alone is lettered again from them in seconds
// (reletter) and gives the bytes a full run gives. With
// TESSARY_TUTORIAL_WHOLE naming a folder, the whole screen is kept there as
// well (<name>_screen.png), to choose cuts and places by.

#include <map>
#include <string>
#include <vector>

#include "SlideFraming.h"
#include "engine/base/Geometry.h"
#include "support/OffscreenTarget.h"

namespace engine {
class Node;
}

namespace tutorialshots {

// Places on the screen the notes may point at, by name, in screen pixels
// from the top-left corner.
using ScreenPlaces = std::map<std::string, engine::Point>;

// A node's point as a screen place: the point given as shares of its
// content size (the middle by default), on a screen `screenHeight` high
// whose design size is its size. A null node gives (-1, -1).
engine::Point placeOf(engine::Node* node, int screenHeight, float across = 0.5f, float up = 0.5f);
// A point of the design space (y up) as a screen place.
engine::Point placeOf(engine::Point design, int screenHeight);

Screen screenOf(const std::vector<testing_support::Rgba8>& pixels, int width, int height);
// Writes TUTORIAL/<file> (and the whole screen when asked); a cut wider
// than the picture's shape keeps its shape over a band (cutOutOverBand). False, told on
// stderr, when it could not be written, the texts file has no words for it,
// a note points at a place not given, or a note's box is not changed from
// the bare cut.
bool shoot(const Screen& screen, const std::string& file, const Cut& cut, int width, int height,
           const ScreenPlaces& places = {});
// Letters every picture of the texts file again from the bare cuts kept in
// `bareFolder`; the number of pictures that failed.
int reletter(const std::string& bareFolder);
// Every picture written so far, at half size, four to a row (in the order written).
guiart::Canvas contactSheet();

}  // namespace tutorialshots
