/*
 * Draws the design validator's verdict as text labels that are made once and afterwards only
 * refilled and toggled. The constructor hangs a caption and a stack of lines on the window, all
 * hidden. show() then compares the validator's revision with the last one it displayed, and
 * touches the labels only when the two differ.
 */
#include "game/designer/ValidatorLabels.h"

#include "engine/render/LabelBMFont.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/gui/NodeHelpers.h"

namespace game {

using engine::Point;

ValidatorLabels::ValidatorLabels(engine::Node* window, engine::Size size) {
    caption_ = createLabel("futurism_24p.fnt", "invalid design", Point(0.5f, 1.0f),
                           Point(size.width / 2.0f, size.height - 40.0f), window, noZOrder, 1.0f);
    if (caption_ != nullptr) {
        caption_->setColor(engine::RgbColor{255, 0, 0});
        caption_->setVisible(false);
    }
    for (int i = 0; i < lineCount; ++i) {
        // The top line sits 70 below the window's upper edge and each further one 20 lower, so i =
        // 3 lands at height - 130.
        engine::LabelBMFont* line = createLabel("futurism_19p.fnt", "", Point(0.5f, 1.0f),
                                                Point(size.width / 2.0f, size.height - 70.0f - 20.0f * static_cast<float>(i)),
                                                window, noZOrder, 1.0f);
        if (line != nullptr) {
            line->setColor(engine::RgbColor{255, 255, 0});
            line->setVisible(false);
            // A label that could not be made is left out, so show() can use each entry without a
            // null check.
            lines_.push_back(line);
        }
    }
}

void ValidatorLabels::show(const ShipDesignValidator& validator) {
    if (validator.revision() == shownRevision_) {
        return;
    }
    shownRevision_ = validator.revision();
    if (caption_ != nullptr) {
        caption_->setVisible(validator.captionShown());
    }
    const std::vector<std::string>& texts = validator.errorLines();
    // Labels without a text are hidden, and texts beyond the last label are not displayed.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool shown = i < texts.size();
        lines_[i]->setVisible(shown);
        if (shown) {
            lines_[i]->setLabelText(texts[i]);
        }
    }
}

}  // namespace game
