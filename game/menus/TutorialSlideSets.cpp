/*
 * Turns the rows of a set's table into slides, giving each the texts, positions and colours its
 * row holds. Empty headings and bodies are passed over, leaving those labels as makeSlide returned
 * them.
 */
#include <algorithm>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/menus/TutorialPanel.h"
#include "game/menus/TutorialSlide.h"

namespace game {

void TutorialPanel::buildSlides() {
    const float scale = tutorialImageScale(slideSet);
    for (const TutorialSlideEntry& entry : tutorialSlideTable(slideSet)) {
        TutorialSlide* slide = makeSlide(entry.logNumber, entry.image, entry.name);
        // A row whose slide can't be made is skipped; the rest are still built.
        if (slide == nullptr) {
            continue;
        }
        if (slide->image != nullptr && scale != 1.0f) {
            slide->image->setScale(scale);
        }
        if (!entry.heading.empty()) {
            slide->labels[TutorialSlide::HeadingLabel]->setLabelText(entry.heading);
        }
        if (!entry.body.empty()) {
            engine::LabelBMFont* body = slide->labels[TutorialSlide::BodyLabel];
            body->setLabelText(entry.body);
            body->setPosition(engine::Point(slide->width / 2.0f, slideBodyY));
        }
        // 5 labels less the 2 for heading and body leave room for 3 annotations; further ones in a
        // row are dropped.
        const std::size_t room = TutorialSlide::labelCount - TutorialSlide::FirstAnnotation;
        for (std::size_t i = 0; i < std::min(entry.annotations.size(), room); ++i) {
            const TutorialAnnotation& note = entry.annotations[i];
            engine::LabelBMFont* label = slide->labels[TutorialSlide::FirstAnnotation + i];
            label->setLabelText(note.text);
            // Offsets from the top-right corner become y-up coordinates: 75 and 150 on the 700 by
            // 600 slide give (625, 450).
            label->setPosition(engine::Point(slide->width - note.fromRight, slide->height - note.fromTop));
            label->setColor(note.color);
        }
    }
}

}  // namespace game
