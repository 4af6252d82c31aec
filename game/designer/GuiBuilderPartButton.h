#pragma once
// GuiBuilderPartButton is the parts palette's button for one part of the
// player's catalogue: a 50 x 50 button showing the part's small icon, tagged
// 5000 + part number, holding what the designer needs to place the part
// (PalettePart). It also keeps the part's layered picture (its layer
// pictures stacked and tinted by the player's scheme, as the part icons
// show them), which the designer draws for every placed part of that number,
// and the newest-part dot, which the palette shows.
//
// While the button is held (from the press over it until the release,
// wherever the pointer then is) the part's large icon follows the designer's
// pointer at the designer's zoom, with a mirror image across the symmetry
// axis in mirror mode; an engine's icons hang 64 grid units lower (its
// squares lie above its drop point). A reactor's inner layers turn, 90
// degrees a second, in opposite directions.
//
// Pictures: the icons "PLAYERS/<player>/PART_ICONS/SHIP_PART_<n>_small.png"
// and "SHIP_PART_<n>.png" (partIconPath), the layers by their catalogue
// names. A picture that cannot be loaded is left out: no icon, or the
// picture without that layer; the button is made all the same. A part the
// catalogue lacks gets no button ("ERROR IN CREATING PART BUTTON!").
//
// Ownership: the layered picture is retained by the button and drawn by
// hand (never a child); the large and mirror icons are retained by the
// button and children of the view's icon layer (kept there when the button
// goes: the icon layer is the designer, which outlives its palette).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/designer/PartPlacement.h"
#include "game/gui/GuiButton.h"

namespace engine {
class NodeRGBA;
class Sprite;
}  // namespace engine

namespace game {

struct PartSpec;

// What a held part button follows: the designer's pointer and view. Every
// entry may be empty (the icons then stay hidden).
struct PartDragView {
    // The large icons are its children, at z 99; not retained.
    engine::Node* iconLayer = nullptr;
    // The pointer in screen points, the zoom, the screen x of the symmetry axis.
    std::function<engine::Point()> pointer;
    std::function<float()> zoom;
    std::function<float()> axisScreenX;
    std::function<bool()> mirrorMode;
};

class GuiBuilderPartButton : public GuiButton {
public:
    static constexpr int tagBase = 5000;
    static constexpr int iconZOrder = 99;
    // Degrees a second a reactor's layers turn.
    static constexpr float reactorSpin = 90.0f;

    ~GuiBuilderPartButton() override;

    // Autoreleased; null when the current player's catalogue has no such part.
    static GuiBuilderPartButton* create(int32_t partId, std::shared_ptr<const PartDragView> view);
    bool initWithPart(int32_t partId, std::shared_ptr<const PartDragView> view);

    void update(float dt) override;

    int32_t partId() const { return part_.partId; }
    int32_t unitType() const { return part_.unitType; }
    int32_t sizeCode() const { return part_.sizeCode; }
    const PalettePart& palettePart() const { return part_; }
    // The catalogue entry, looked up anew (null once the catalogue lost it).
    const PartSpec* spec() const;

    // The layered picture, anchored at its centre; retained, never added.
    engine::NodeRGBA* partPicture() const { return picture_; }
    // A layer of the picture by slot (null when not drawn).
    engine::Sprite* layer(int slot) const;
    engine::Sprite* largeIcon() const { return largeIcon_; }
    engine::Sprite* mirrorIcon() const { return mirrorIcon_; }
    // The newest-part dot (hidden until the palette shows it).
    engine::Sprite* marker() const { return marker_; }

private:
    void buildPicture(const PartSpec& spec);
    void buildIcons(const std::string& playerName);
    void showDragIcons();
    void hideDragIcons();

    PalettePart part_;
    std::shared_ptr<const PartDragView> view_;
    engine::NodeRGBA* picture_ = nullptr;
    std::array<engine::Sprite*, 5> layers_{};
    engine::Sprite* largeIcon_ = nullptr;
    engine::Sprite* mirrorIcon_ = nullptr;
    engine::Sprite* marker_ = nullptr;
};

}  // namespace game
