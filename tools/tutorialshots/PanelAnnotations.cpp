/*
 * Turns the annotations of a slide table entry into boxes in picture pixels and matching colours,
 * and finds the entry that belongs to a picture. Boxes and colours are built by two separate walks
 * over the same list in the same order, so index i of one belongs to index i of the other;
 * filtering or sorting in one alone would mix up the labels.
 */
#include "PanelAnnotations.h"

#include "SlideFraming.h"

namespace tutorialshots {

int pictureWidth(int set) {
    return set == game::SlideSetBattle ? battleWidth : plainWidth;
}
int pictureHeight(int set) {
    return set == game::SlideSetBattle ? battleHeight : plainHeight;
}

std::vector<Box> annotationBoxes(const game::TutorialSlideEntry& slide, int set, const BitmapFont& labelFont) {
    const float scale = game::tutorialImageScale(set);
    // The picture is centred across the slide: 800 pixels at scale 0.8 cover 640 points, so on a
    // slide 700 wide the left edge lies at 350 - 320 = 30.
    const float pictureLeft = game::slideWidth / 2.0f - static_cast<float>(pictureWidth(set)) * scale / 2.0f;
    std::vector<Box> boxes;
    for (const game::TutorialAnnotation& note : slide.annotations) {
        const float width = static_cast<float>(labelFont.advance(note.text));
        const float height = static_cast<float>(labelFont.lineHeight());
        const float centreX = game::slideWidth - note.fromRight;
        const float bottomY = game::slideHeight - note.fromTop;
        // Slide points (y up) to picture pixels (y down from the picture's top).
        const float left = (centreX - width / 2.0f - pictureLeft) / scale;
        // With y up, the label's top is its bottom plus its height; measured down from the
        // picture's top edge.
        const float top = (game::slideImageTop - (bottomY + height)) / scale;
        boxes.push_back(Box{left, top, width / scale, height / scale});
    }
    return boxes;
}

std::vector<guiart::Color> annotationColors(const game::TutorialSlideEntry& slide) {
    std::vector<guiart::Color> colors;
    for (const game::TutorialAnnotation& note : slide.annotations) {
        colors.push_back(guiart::Color{note.color.r / 255.0f, note.color.g / 255.0f, note.color.b / 255.0f, 1.0f});
    }
    return colors;
}

const game::TutorialSlideEntry* slideEntryFor(int set, const std::string& picture) {
    for (const game::TutorialSlideEntry& entry : game::tutorialSlideTable(set)) {
        if (entry.image == "TUTORIAL/" + picture) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace tutorialshots
