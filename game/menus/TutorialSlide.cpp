/*
 * Builds a slide as a node with five empty labels and switches its parts on and off. The texts,
 * label positions and picture are set from outside after create, and showSlide reads the label
 * texts to choose what appears, so a slide has to be filled before it is shown.
 */
#include "game/menus/TutorialSlide.h"

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

namespace game {

TutorialSlide::~TutorialSlide() = default;

TutorialSlide* TutorialSlide::create() {
    auto* slide = new TutorialSlide();
    if (!slide->init()) {
        slide->release();
        return nullptr;
    }
    return engine::autoreleased(slide);
}

// Once this returns true, no entry of labels is null; showSlide and hideSlide use them unchecked.
// One label that can't be made fails the whole slide, and create releases it.
bool TutorialSlide::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(engine::Size(width, height));
    for (int i = 0; i < labelCount; ++i) {
        const char* font = i == HeadingLabel ? slideHeadingFont : slideTextFont;
        engine::LabelBMFont* label = engine::LabelBMFont::createWithWidth("", font, -1.0f, engine::Point(0.0f, 0.0f));
        if (label == nullptr) {
            return false;
        }
        label->setAnchorPoint(engine::Point(0.5f, 0.0f));
        label->setPosition(engine::Point(0.0f, 0.0f));
        addChild(label);
        labels[static_cast<std::size_t>(i)] = label;
    }
    labels[HeadingLabel]->setColor(engine::RgbColor{0, 255, 0});
    return true;
}

void TutorialSlide::showSlide() {
    engine::logMessage("SHOW SLIDE: %d", logNumber);
    for (engine::LabelBMFont* label : labels) {
        if (!label->getLabelText().empty()) {
            label->setVisible(true);
        }
    }
    if (image != nullptr) {
        image->setVisible(true);
    }
    setVisible(true);
}

// Only the labels and the picture are turned off; the slide's own visible flag stays as it was.
void TutorialSlide::hideSlide() {
    engine::logMessage("HIDE SLIDE: %d", logNumber);
    for (engine::LabelBMFont* label : labels) {
        if (label->getOpacity() != 0) {
            label->setVisible(false);
        }
    }
    if (image != nullptr) {
        image->setVisible(false);
    }
}

}  // namespace game
