/*
 * Shows the figures of the hovered part's group in a text label at the pointer, with a dark glass
 * behind it. Each update moves the node, but the text is only worked out again once enough time
 * has passed on the node's own clock. A refresh first lets readPart change, keep or hide the
 * label, then fits the glass to the label as it stands, so that order matters. Design data comes
 * through the source's callbacks, while shield strengths also need the current profile's tech
 * tree. A second small node adds a ring to an overlay it is handed.
 */
#include "game/designer/ShipBuilderHoverNode.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/render/LabelBMFont.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

ShipBuilderHoverNode::ShipBuilderHoverNode(HoverInfoSource source) : source_(std::move(source)) {}

ShipBuilderHoverNode* ShipBuilderHoverNode::create(HoverInfoSource source) {
    auto* node = new ShipBuilderHoverNode(std::move(source));
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    return engine::autoreleased(node);
}

bool ShipBuilderHoverNode::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // The label gets some text at once so that its line height can be measured below. Its anchor
    // is the top left corner, so longer texts grow right and down. A height of 16 makes the node
    // 80 high and puts the label's top at 62.
    label_ = createLabel("futurism_16p.fnt", "123124124124124142141", Point(0.0f, 1.0f), Point(), this, noZOrder, 1.0f);
    label_->setVisible(false);
    const engine::Size size = label_->getContentSize();
    setContentSize(engine::Size(size.width, size.height * 5.0f));
    label_->setPosition(Point(18.0f, size.height * 5.0f - 18.0f));
    glass_ = engine::DrawNode::create();
    if (glass_ == nullptr) {
        return false;
    }
    glass_->setVisible(false);
    addChildWithZ(glass_, -1);
    return true;
}

void ShipBuilderHoverNode::update(float dt) {
    clock_ += dt;
    if (clock_ - lastRefresh_ > refreshInterval) {
        refresh();
        lastRefresh_ = clock_;
    }
    if (source_.pointer) {
        setPosition(source_.pointer());
    }
}

// An empty text still leaves the label visible, which is why refresh also tests the text before it
// shows the glass.
void ShipBuilderHoverNode::showText(const std::string& text) {
    label_->setVisible(true);
    label_->setLabelText(text);
    alignToPixels(label_);
}

void ShipBuilderHoverNode::refresh() {
    readPart();
    const bool shown = label_->isVisible() && !label_->getLabelText().empty();
    glass_->setVisible(shown);
    if (shown) {
        const engine::Size size = label_->getContentSize();
        const Point& at = label_->getPosition();
        const Point& anchor = label_->getAnchorPoint();
        // Turns the label's anchored position into its lower left corner: at (18, 62) with anchor
        // (0, 1) and size 100 by 16, the glass starts from (18, 46).
        drawHoverGlass(
            glass_, engine::Rect(at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height));
    }
}

void ShipBuilderHoverNode::readPart() {
    const ShipDesignPart* part = source_.hoveredPart ? source_.hoveredPart() : nullptr;
    if (part == nullptr) {
        label_->setVisible(false);
        return;
    }
    char text[128];
    if (part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        // Cleared first, so an armour part whose group is not found shows nothing instead of the
        // figures of the part hovered before.
        showText("");
        const AbsorberGroup* group = source_.armourGroup ? source_.armourGroup(part->absorberGroupId) : nullptr;
        if (group != nullptr) {
            std::snprintf(text, sizeof(text), "ARMOR GROUP %d\nSIZE: %d/%d\nSTRENGTH: %d", group->id,
                          static_cast<int>(group->members.size()), group->minMembers,
                          static_cast<int>(group->strength));
            showText(text);
        }
        return;
    }
    if (part->unitType != UNIT_SHIP_PART_SHIELD_GENERATOR) {
        label_->setVisible(false);
        return;
    }
    const PlayerProfile* profile = GameState::instance().profile;
    // Without a profile or a tech tree the group is still shown, with each generator counting 0.
    const TechTree* catalogue = profile != nullptr ? profile->techTree : nullptr;
    int number = 0;
    for (const auto& group : source_.shieldGroups ? source_.shieldGroups()
                                                  : std::vector<std::vector<const ShipDesignPart*>>{}) {
        // Skipped groups take no number: with group sizes 1, 3 and 2, the last is shown as group
        // 2.
        if (group.size() < 2) {
            continue;
        }
        ++number;
        bool holds = false;
        for (const ShipDesignPart* member : group) {
            holds = holds || member->serial == part->serial;
        }
        if (!holds) {
            continue;
        }
        int strength = 0;
        for (const ShipDesignPart* member : group) {
            const PartSpec* spec = catalogue != nullptr ? catalogue->findPartSpec(member->partId) : nullptr;
            // The sum is cut to a whole number after each generator, so two of 10.6 give 10 and
            // then 20, not 21.
            strength = static_cast<int>(static_cast<float>(strength) + (spec != nullptr ? spec->shield_max_value : 0.0f));
        }
        showText("");
        std::snprintf(text, sizeof(text), "SHIELD GROUP %d\nSTRENGHT: %d", number, strength);
        showText(text);
        return;
    }
}

ShipPartSelector* ShipPartSelector::create() {
    auto* selector = new ShipPartSelector();
    if (!selector->init()) {
        selector->release();
        return nullptr;
    }
    return engine::autoreleased(selector);
}

bool ShipPartSelector::init() {
    if (!engine::Node::init()) {
        return false;
    }
    active = false;
    return true;
}

// Adds to what the overlay already holds and clears nothing. A ringRadius of 40 draws at 44.
void ShipPartSelector::drawRangeRing(engine::DrawNode* overlay) const {
    if (!active || overlay == nullptr) {
        return;
    }
    overlay->appendArc(getPosition(), 1.1f * static_cast<float>(ringRadius), 60, 0.0f, 1.0f, 2.0f,
                       floatColor(InterfaceColors::cyan, 1.0f), false);
}

}  // namespace game
