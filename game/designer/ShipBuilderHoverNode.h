#pragma once
// ShipBuilderHoverNode follows the designer's pointer and, while it rests
// on a placed armour part or shield generator, tells about the part's
// group: "ARMOR GROUP %d\nSIZE: %d/%d\nSTRENGTH: %d" (the group's id, its
// members, the most it takes, its strength) or "SHIELD GROUP %d\nSTRENGHT:
// %d" (shield groups of two or more linked generators numbered from 1 in
// the designer's order, and the summed "shield_max_value" of their
// generators). A lone shield generator leaves the text as it was; any other
// part, or none, hides it. The text stands on the hover glass (the
// tooltips' dark backing), so it reads over the hull and the build area's
// frame. The text is refreshed ten times a second, the place every update.
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
class LabelBMFont;
}  // namespace engine

namespace game {

class AbsorberGroup;
class ShipDesignPart;

// What the hover node reads of the designer; empty entries read as none.
struct HoverInfoSource {
    // The placed part under the pointer (null none).
    std::function<const ShipDesignPart*()> hoveredPart;
    // The armour group of an id (null none).
    std::function<const AbsorberGroup*(int32_t groupId)> armourGroup;
    // The linked shield generators, group by group.
    std::function<std::vector<std::vector<const ShipDesignPart*>>()> shieldGroups;
    // The pointer in screen points.
    std::function<engine::Point()> pointer;
};

class ShipBuilderHoverNode : public engine::Node {
public:
    static constexpr float refreshInterval = 0.1f;

    // Autoreleased.
    static ShipBuilderHoverNode* create(HoverInfoSource source);
    bool init() override;
    // Called by the designer each frame the pointer is not over a panel.
    void update(float dt) override;

    engine::LabelBMFont* label() const { return label_; }
    // The glass under the text, shown with it.
    engine::DrawNode* glass() const { return glass_; }

private:
    explicit ShipBuilderHoverNode(HoverInfoSource source);
    void refresh();
    void readPart();
    void showText(const std::string& text);

    HoverInfoSource source_;
    engine::LabelBMFont* label_ = nullptr;
    engine::DrawNode* glass_ = nullptr;
    float clock_ = 0.0f;
    float lastRefresh_ = 0.0f;
};

// The designer's mark of the part being placed: a ring of 1.1 times its
// radius about the selector's place, drawn while it is active.
class ShipPartSelector : public engine::Node {
public:
    // Autoreleased.
    static ShipPartSelector* create();
    bool init() override;

    // Appends the ring to the designer's overlay draw node while active.
    void drawRangeRing(engine::DrawNode* overlay) const;

    int32_t ringRadius = 0;
    bool active = false;
};

}  // namespace game
