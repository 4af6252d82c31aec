#pragma once
// StatsNode is one statistic of the end-of-game window: a small title over a
// framed value that counts up from 0 to the statistic (eased with
// smootherstep) once its delay has passed on the row's clock. The window
// advances the clock, only while it is shown. A value of 0 or below shows
// "0" and never counts; values are truncated at every step; a time is shown
// as "%02dh : %02dmin". Until a statistic is set the row shows "title" and
// "11111". Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class StatsNode : public engine::Node {
public:
    static StatsNode* create();
    bool init() override;

    // Shows the title and "0" and starts waiting out the delay.
    void setStat(const std::string& title, float value, float delay, float duration);
    // The value text for the row's clock.
    void updateCount();
    // The text of a count at n (a whole number of the value's unit).
    std::string countText(int64_t n) const;

    engine::LabelBMFont* titleLabel = nullptr;
    engine::LabelBMFont* valueLabel = nullptr;
    int32_t index = 0;
    float clock = 0.0f;
    float startTime = 0.0f;
    // -1 until a statistic is set.
    float targetValue = -1.0f;
    float delay = 3.0f;
    float duration = 1.0f;
    bool showAsTime = false;
};

}  // namespace game
