#pragma once
// One page of a tutorial slide show (TutorialPanel): a picture from the
// TUTORIAL folder with its heading above it and, in the battle slides, a body
// text under it and up to three small coloured annotations. The slide's name
// is the caption of its index toggle beside the panel. Showing a slide shows
// the picture and only the labels that have text. Main thread only.

#include <array>
#include <string>

#include "engine/scene/Node.h"
#include "game/menus/TutorialSlideTable.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class TutorialSlide : public engine::Node {
public:
    enum LabelIndex : int { HeadingLabel = 0, BodyLabel = 1, FirstAnnotation = 2 };
    static constexpr int labelCount = 5;

    ~TutorialSlide() override;
    static TutorialSlide* create();
    bool init() override;

    void showSlide();
    void hideSlide();

    std::string name = "slide";
    float width = slideWidth;
    float height = slideHeight;
    std::array<engine::LabelBMFont*, labelCount> labels{};
    engine::Sprite* image = nullptr;
    int logNumber = 0;
};

}  // namespace game
