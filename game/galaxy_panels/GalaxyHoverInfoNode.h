#pragma once
// GalaxyHoverInfoNode is the galaxy map's tooltip: what the player needs to
// know of the object under the cursor. A star system shows its name, size,
// role (resource system, home, hive, mission, fortification), its fuel yield
// and up to six queens in QueenHoverData rows; a resource ship its cargo; a
// drone its attack level and remaining life. The map window makes it once,
// calls showSystem while the cursor rests on an object and hide when it
// leaves. Labels and symbols stack in a column under the title and text, on
// a dark translucent backing that keeps them readable over the map's own
// names and lines (the map zoomed out puts those close together).
// Main thread only, inside the GL context.

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GalaxyObject;
class QueenHoverData;

class GalaxyHoverInfoNode : public engine::Node {
public:
    static constexpr std::size_t rowCount = 6;
    static constexpr float rowSpacing = 45.0f;

    static GalaxyHoverInfoNode* create();
    bool init() override;

    void showSystem(GalaxyObject* object);
    void hide();

    // Set by the map while its developer queen view is on, with the home
    // system's id that view lists.
    bool queenDebug = false;
    int homeSystemId = -1;

    GalaxyObject* shownObject() const { return shown_; }
    engine::LabelBMFont* titleLabel() const { return title_; }
    engine::LabelBMFont* textLabel() const { return text_; }
    // One label beside its symbol.
    struct Entry {
        engine::LabelBMFont* label = nullptr;
        engine::Sprite* symbol = nullptr;
        engine::LabelBMFont* caption = nullptr;
    };
    const Entry& sizeEntry() const { return size_; }
    const Entry& fuelEntry() const { return fuel_; }
    const Entry& metalEntry() const { return metal_; }
    const Entry& attackEntry() const { return attack_; }
    const Entry& lifeEntry() const { return life_; }
    engine::LabelBMFont* queensHeader() const { return queensHeader_; }
    QueenHoverData* row(std::size_t i) const { return rows_[i]; }
    // The backing under what is shown, in the node's space; hidden with it.
    engine::DrawNode* backing() const { return backing_; }
    const engine::Rect& backingBox() const { return backingBox_; }

private:
    GalaxyHoverInfoNode() = default;
    Entry makeEntry(const std::string& symbolFile, float symbolScale, const char* caption);
    void showEntry(Entry& entry, const std::string& text);
    // Stacks the shown entries and the queens under the title and text.
    void layOut();
    // The backing about the shown title, text, entries and rows.
    void placeBacking();
    // Every label, symbol and row out of sight.
    void clear();

    GalaxyObject* shown_ = nullptr;
    float lastShowTime_ = -1.0f;
    float lastHideTime_ = -1.0f;
    engine::LabelBMFont* title_ = nullptr;
    engine::LabelBMFont* text_ = nullptr;
    Entry size_;
    Entry fuel_;
    Entry metal_;
    Entry cargoFuel_;
    Entry attack_;
    Entry life_;
    engine::LabelBMFont* queensHeader_ = nullptr;
    engine::DrawNode* backing_ = nullptr;
    engine::Rect backingBox_;
    std::array<QueenHoverData*, rowCount> rows_{};
};

}  // namespace game
