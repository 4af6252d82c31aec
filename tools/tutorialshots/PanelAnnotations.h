#pragma once
// Where the slide panel draws a battle slide's own annotations (the small
// coloured labels of the slide table) over its picture: each label's box in
// picture pixels, worked out from the slide geometry, the scale the set's
// pictures are drawn at and the label font's metrics, as the panel lays
// them out (anchored at their bottom centre). The notes keep clear of them
// and point from them.

#include <vector>

#include "SlideLettering.h"
#include "game/menus/TutorialSlideTable.h"

namespace tutorialshots {

// The picture's size for a set: the battle pictures 800 x 420, the others 640 x 400.
int pictureWidth(int set);
int pictureHeight(int set);
// The annotation labels' boxes of a slide, in the table's order.
std::vector<Box> annotationBoxes(const game::TutorialSlideEntry& slide, int set, const BitmapFont& labelFont);
std::vector<guiart::Color> annotationColors(const game::TutorialSlideEntry& slide);
// The game's entry of a picture (its file name under TUTORIAL/), or null.
const game::TutorialSlideEntry* slideEntryFor(int set, const std::string& picture);

}  // namespace tutorialshots
