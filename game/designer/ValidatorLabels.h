#pragma once
// What the designer window shows of the validator's verdict: the red
// "invalid design" caption near the top of the screen and under it one
// yellow line per broken rule, 20 apart. The labels are children of the
// window (made once, hidden until needed); show() follows the validator
// whenever its result changed. Main thread only, inside the GL context.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class LabelBMFont;
class Node;
}  // namespace engine

namespace game {

class ShipDesignValidator;

class ValidatorLabels {
public:
    // One line for each kind the validator knows, and one spare.
    static constexpr int lineCount = 11;

    // Adds the labels to `window`, whose size is `size`.
    ValidatorLabels(engine::Node* window, engine::Size size);

    // Shows the validator's caption and lines (nothing when unchanged).
    void show(const ShipDesignValidator& validator);

    engine::LabelBMFont* caption() const { return caption_; }
    const std::vector<engine::LabelBMFont*>& lines() const { return lines_; }

private:
    engine::LabelBMFont* caption_ = nullptr;
    std::vector<engine::LabelBMFont*> lines_;
    uint32_t shownRevision_ = UINT32_MAX;
};

}  // namespace game
