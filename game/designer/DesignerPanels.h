#pragma once
// DesignerPanels puts the ship designer's panels on its window and wires
// them to it: the parts palette (ShipPartsPanel) with its part buttons, the
// part information panel, the specs counters, commands and switches
// (DesignerControls), the part rotator, the hover text and the placement
// ring, and the glow of the hull outline, shield arcs, power lines and
// build-area frame (DesignerGlow). It fills the window's ShipBuilderHost
// entries of these panels (palette parts, part information, rotation, the
// per-frame step, the placed parts' pictures, switches, figures and class)
// and the research panel's palette entries.
//
// It is a node of the window drawn just over the design (z -5): the glow
// first, then the rotator's and the fields of fire's drawing. The panels are
// the window's own panels (ShipBuilder::addPanel). Every frame the window
// runs step() through host().updatePanels. The galaxy side calls
// rebuildPartList when it loads the designer for a player; the window's
// construction does it too once the player has a catalogue.
//
// Lives as long as its window (a child of it). Main thread only, inside the
// GL context.

#include <cstdint>
#include <memory>

#include "engine/scene/Node.h"
#include "game/gui/DrawnExtent.h"

namespace engine {
class DrawNode;
}

namespace game {

class DesignerControls;
class DesignerGlow;
class PartRotator;
class ShipBuilder;
class ShipBuilderHoverNode;
class ShipPartInfoPanel;
class ShipPartSelector;
class ShipPartsPanel;
struct PartDragView;

class DesignerPanels : public engine::Node, public OwnDrawnBox {
public:
    static constexpr int nodeTag = 7391;
    static constexpr int zOrder = -5;

    ~DesignerPanels() override;

    // Builds the panels on the window and fills its host entries; null
    // (logged) when a panel cannot be built (the window then runs without).
    static DesignerPanels* attach(ShipBuilder& window);
    // The panels of a window (null none).
    static DesignerPanels* of(ShipBuilder& window);

    // Buttons for the catalogue's parts that have none yet; shows the engines.
    void rebuildPartList();
    // One frame: the rotator, the fields of fire, the hover text, the
    // placement ring, the counters' power colour and the glow.
    void step(float dt);

    void draw() override;
    // Where draw() adds the glow's light: its box while kept, else anywhere.
    bool ownDrawnBox(engine::Rect& box) const override;
    // The glow's kept picture, while kept.
    bool addOwnDrawing(PictureKey& key) const override;

    ShipPartsPanel* palette() const { return palette_; }
    ShipPartInfoPanel* partInfo() const { return partInfo_; }
    DesignerControls* controls() const { return controls_; }
    PartRotator* rotator() const { return rotator_; }
    ShipBuilderHoverNode* hoverNode() const { return hover_; }
    ShipPartSelector* selector() const { return selector_; }
    DesignerGlow* glow() const { return glow_.get(); }

private:
    explicit DesignerPanels(ShipBuilder& window);
    bool build();
    void fillHost();
    void drawFieldsOfFire();
    void renderGlow();
    void showFigures();

    ShipBuilder& window_;
    std::shared_ptr<PartDragView> dragView_;
    ShipPartsPanel* palette_ = nullptr;
    ShipPartInfoPanel* partInfo_ = nullptr;
    DesignerControls* controls_ = nullptr;
    PartRotator* rotator_ = nullptr;
    ShipBuilderHoverNode* hover_ = nullptr;
    ShipPartSelector* selector_ = nullptr;
    std::unique_ptr<DesignerGlow> glow_;
    // The rotator's sector fills, outlines and antialiased marks.
    engine::DrawNode* fills_ = nullptr;
    engine::DrawNode* outlines_ = nullptr;
    engine::DrawNode* marks_ = nullptr;
};

}  // namespace game
