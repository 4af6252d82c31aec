#pragma once
// ShipPartInfoPanel shows one part of the player's catalogue in the ship
// designer: its icon, number, name, size class and statistics (power made
// or used, mass and footprint, thrust, damage, range, field of view or arc,
// strength, price), each value coloured from red to green by where it lies
// in the balance range of its kind and size (PartInfoRows). A hover over
// the panel shows the help text of the part's kind.
//
// Holding C compares: the next part shown keeps its icon beside the first
// one's (both smaller); the rows keep showing the first part. Releasing C
// clears the compared part and restores the single icon. The panel polls
// the key 120 times a second and rewrites its rows then.
//
// It is a layer registered for keys (its key map tells whether C is held);
// its content size is the frame's 210 x 330, so the designer's panel test
// finds it. Main thread only.

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiHoverElement;
class GuiWindow;
struct PartSpec;

class ShipPartInfoPanel : public engine::Layer {
public:
    static constexpr float width = 210.0f;
    static constexpr float height = 330.0f;
    static constexpr int compareKey = 67;

    // Autoreleased; null when the frame cannot be built.
    static ShipPartInfoPanel* create();
    bool init() override;

    // Shows a part; nothing for a negative id or the part shown already (in
    // compare mode: the compared part). A part the catalogue lacks changes
    // nothing but the id remembered.
    void showPart(int32_t partId);
    // The scheduled step: follows the C key, then refreshValues.
    void updateCompareMode(float dt = 0.0f);
    void refreshValues();
    void onKeyDown(int gameKeyCode) override;

    int32_t shownPart() const { return shownPart_; }
    int32_t comparedPart() const { return comparedPart_; }
    bool comparing() const { return comparing_; }
    engine::Sprite* mainIcon() const { return mainIcon_; }
    engine::Sprite* comparedIcon() const { return comparedIcon_; }

    // The labels by role, for the designer's tests and tutorial.
    enum Row { IdValue, SizeClass, Name, PowerTitle, PowerValue, MassTitle, MassValue, ThrustTitle, ThrustValue,
               DamageTitle, DamageValue, RangeTitle, RangeValue, FovTitle, FovValue, Price, RowCount };
    engine::LabelBMFont* label(Row row) const { return labels_[row]; }
    engine::Sprite* manualSymbol(int index) const { return manual_[index]; }
    // The framed box behind the price.
    GuiWindow* priceBox() const { return priceBox_; }
    const std::string& helpText() const;

private:
    void buildLabels();
    engine::Sprite* iconOf(int32_t partId) const;
    void replaceIcon(engine::Sprite*& icon, int32_t partId);
    void placeRows(bool compact);
    void writeRows(const PartSpec& part);
    void placeManualSymbols(const PartSpec& part);

    int32_t shownPart_ = -1;
    int32_t comparedPart_ = -1;
    bool comparing_ = false;
    engine::Sprite* mainIcon_ = nullptr;
    engine::Sprite* comparedIcon_ = nullptr;
    engine::LabelBMFont* labels_[RowCount] = {};
    engine::Sprite* manual_[2] = {};
    GuiHoverElement* hover_ = nullptr;
    GuiWindow* priceBox_ = nullptr;
};

}  // namespace game
