#pragma once
// One result cell of the part generator: a statistic's name over its value in
// a small box, the value coloured from red (the worse end of its range) to
// green (the better end). The generator creates one cell per statistic and
// shows those a research tag needs. Main thread only.

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiWindow;

class PartSpecValueNode : public engine::Node {
public:
    // Autoreleased; null when the box cannot be rendered.
    static PartSpecValueNode* create();
    bool init() override;

    // Stores the statistic, its name and how its value is written; the mass
    // also turns inverted on (other codes leave the flag as it is).
    void setStat(int32_t code);
    // Shows a value of the range min..max with its sign, coloured by where
    // its size lies in the range (the smaller end best when inverted). An
    // empty range shows the value green: nothing better was possible.
    void setValue(float value, float max, float min);

    bool inverted = false;

    int32_t getStat() const { return stat_; }
    bool isOneDecimal() const { return oneDecimal_; }
    engine::LabelBMFont* getTitleLabel() const { return titleLabel_; }
    engine::LabelBMFont* getValueLabel() const { return valueLabel_; }

private:
    int32_t stat_ = -1;
    bool oneDecimal_ = false;
    engine::LabelBMFont* titleLabel_ = nullptr;
    engine::LabelBMFont* valueLabel_ = nullptr;
    GuiWindow* frame_ = nullptr;
};

// Where a value lies in its range for the colour scale: 0 worst, 1 best (the
// size of the value counts, not its sign). An empty or unusable range gives 1.
float specValueQuality(float value, float max, float min, bool inverted);

}  // namespace game
