#pragma once
// QueenHoverData is one queen's row in the galaxy map's tooltip and battle
// prompt (and, later, the waves view): the queen's map icon, her health and
// her strain's strength, each number beside its symbol and coloured from red
// to green. The shield and supply symbols with their dots exist hidden. A
// row keeps its last queen until it is set again. Main thread only, inside
// the GL context.

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GalaxyQueen;

class QueenHoverData : public engine::Node {
public:
    static constexpr float rowWidth = 150.0f;
    static constexpr float rowHeight = 32.0f;

    static QueenHoverData* create();
    bool init() override;

    // Fills the row from the queen and shows it.
    void setQueen(GalaxyQueen* queen);
    void hide();
    // The icon, both symbols and both labels.
    void show();
    void setOpacity(uint8_t opacity);

    GalaxyQueen* queen() const { return queen_; }
    engine::Sprite* icon() const { return icon_; }
    engine::LabelBMFont* healthLabel() const { return healthLabel_; }
    engine::LabelBMFont* strainLabel() const { return strainLabel_; }

private:
    QueenHoverData() = default;

    GalaxyQueen* queen_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::LabelBMFont* healthLabel_ = nullptr;
    engine::LabelBMFont* strainLabel_ = nullptr;
    engine::Sprite* healthSymbol_ = nullptr;
    engine::Sprite* strainSymbol_ = nullptr;
    engine::Sprite* shieldSymbol_ = nullptr;
    engine::Sprite* supplySymbol_ = nullptr;
    engine::Sprite* shieldDot_ = nullptr;
    engine::Sprite* supplyDot_ = nullptr;
};

}  // namespace game
