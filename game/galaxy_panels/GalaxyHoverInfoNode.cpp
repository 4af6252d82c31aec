/*
 * Shows a hover card for a resource ship, a drone or a star system on the galaxy map. All labels,
 * symbols and queen rows are made once in init and afterwards only filled, shown and hidden.
 * showSystem clears the previous card, fills the parts the object's type needs, and then layOut
 * stacks whatever is visible from the top down. layOut ends in placeBacking, which measures the
 * placed parts and draws the glass behind them, so positions must be final by then. shown_ holds
 * the object on display and is null while the card is hidden.
 */
#include "game/galaxy_panels/GalaxyHoverInfoNode.h"

#include <cstdio>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/GalaxyWeapon.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/HoverInfoRules.h"
#include "game/galaxy_panels/QueenHoverData.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::Point;

namespace {

constexpr float lineStep = 26.0f;
constexpr float labelOffset = 30.0f;
const char* const font = "futurism_16p.fnt";

// The format must take exactly one double; a result longer than 63 characters is cut off.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

GalaxyHoverInfoNode* GalaxyHoverInfoNode::create() {
    auto* node = new GalaxyHoverInfoNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller gets an autoreleased node and has to add it to a parent or retain it to keep it.
    node->autorelease();
    return node;
}

GalaxyHoverInfoNode::Entry GalaxyHoverInfoNode::makeEntry(const std::string& symbolFile, float symbolScale,
                                                         const char* caption) {
    // The parts are created under this node and the Entry only points at them. Without a caption
    // the pointer must stay null, because showEntry, clear, layOut and placeBacking all test it.
    Entry entry;
    entry.symbol = createGlowSymbol(symbolFile, Point(0.5f, 0.5f), Point(), this, 1, symbolScale);
    entry.label = createLabel(font, "", Point(0.0f, 0.5f), Point(), this, 1, 1.0f);
    if (caption != nullptr) {
        entry.caption = createLabel(font, caption, Point(0.0f, 0.5f), Point(), this, 1, 1.0f);
        entry.caption->setColor(InterfaceColors::cyan);
    }
    return entry;
}

bool GalaxyHoverInfoNode::init() {
    if (!Node::init()) {
        return false;
    }
    // The top left corner is the anchor, so everything below the title sits at negative y.
    setAnchorPoint(Point(0.0f, 1.0f));
    backing_ = engine::DrawNode::create();
    if (backing_ == nullptr) {
        return false;
    }
    // The glass is at z 0 and the other parts at 1, which keeps it behind them.
    addChildWithZ(backing_, 0);
    title_ = createLabel(font, "", Point(0.0f, 1.0f), Point(), this, 1, 1.0f);
    text_ = createLabel(font, "", Point(0.0f, 1.0f), Point(0.0f, -22.0f), this, 1, 1.0f);
    size_ = makeEntry("part_size_indicator_large.png", 0.3f, "SYSTEM SIZE");
    fuel_ = makeEntry("nuke_symbol_64_real.png", 0.35f, nullptr);
    metal_ = makeEntry("resource_symbol_real_64.png", 0.35f, nullptr);
    cargoFuel_ = makeEntry("nuke_symbol_64_real.png", 0.35f, nullptr);
    attack_ = makeEntry("queen_strain_strenght_symbol.png", 0.6f, nullptr);
    life_ = makeEntry("sand_glass_32.png", 0.7f, nullptr);
    queensHeader_ = createLabel(font, "QUEENS", Point(0.0f, 1.0f), Point(), this, 1, 1.0f);
    queensHeader_->setColor(engine::RgbColor{255, 0, 0});
    for (QueenHoverData*& row : rows_) {
        row = QueenHoverData::create();
        if (row == nullptr) {
            return false;
        }
        addChildWithZ(row, 1);
    }
    // Calls clear and not hide: shown_ is not set yet, and no hide time should be recorded for a
    // card that was never shown.
    clear();
    return true;
}

void GalaxyHoverInfoNode::showEntry(Entry& entry, const std::string& text) {
    entry.label->setLabelText(text);
    entry.label->setVisible(true);
    entry.symbol->setVisible(true);
    if (entry.caption != nullptr) {
        entry.caption->setVisible(true);
    }
}

void GalaxyHoverInfoNode::showSystem(GalaxyObject* object) {
    // Hiding first removes the entries of the previous object, since each case below only switches
    // on what it needs. Moving straight from one object to another therefore records a hide time
    // as well as a show time.
    hide();
    lastShowTime_ = menuClock;
    if (object == nullptr) {
        return;
    }
    title_->setOpacity(255);
    title_->setColor(engine::RgbColor{255, 255, 255});
    // The casts below are unchecked, so type must match the object's real class.
    switch (object->type) {
        case GalaxyObjectResourceShip: {
            const auto& ship = static_cast<const GalaxyResourceShip&>(*object);
            title_->setLabelText("RESOURCE SHIP");
            showEntry(metal_, std::to_string(static_cast<int>(ship.resourceAmount)));
            // A ship without fuel gets no fuel line, and layOut closes the gap.
            if (ship.fuelAmount > 0.0f) {
                showEntry(cargoFuel_, printed("%.1f", ship.fuelAmount));
            }
            break;
        }
        case GalaxyObjectDrone: {
            const auto& drone = static_cast<const GalaxyWeapon&>(*object);
            title_->setLabelText("DRONE");
            showEntry(attack_, std::to_string(static_cast<int>(drone.attackLevel)));
            showEntry(life_, std::to_string(drone.turnsLeft) + "/" +
                                 std::to_string(difficultyBalance().DRONE_LIFETIME));
            break;
        }
        case GalaxyObjectStarSystem: {
            const auto& system = static_cast<const StarSystemData&>(*object);
            const SystemHoverContent content =
                describeSystem(system, GameSettings::instance().disableGameTips, queenDebug, homeSystemId);
            title_->setLabelText(content.title);
            title_->setColor(content.titleColor);
            text_->setLabelText(content.text);
            text_->setColor(content.textColor);
            // clear hides this text through its opacity, so it has to be made opaque again here.
            text_->setOpacity(255);
            if (content.showSize) {
                showEntry(size_, content.sizeText);
                size_.label->setColor(content.sizeColor);
            }
            if (content.showFuel) {
                showEntry(fuel_, content.fuelText);
                fuel_.label->setColor(content.fuelColor);
            }
            if (!system.queens.empty()) {
                queensHeader_->setVisible(true);
                // Queens beyond the number of rows are left out, and rows without a queen stay
                // hidden.
                for (std::size_t i = 0; i < rows_.size() && i < system.queens.size(); ++i) {
                    rows_[i]->setVisible(true);
                    rows_[i]->setQueen(system.queens[i]);
                }
            }
            break;
        }
        default:
            return;
    }
    // Only from here on will hide do anything, as it returns early while shown_ is null.
    shown_ = object;
    layOut();
}

void GalaxyHoverInfoNode::layOut() {
    // The title and text take their lines; then each shown entry, then the queens.
    float y = -22.0f - text_->getContentSize().height * text_->getScale() - 8.0f;
    // A ship or drone shown after a system still has the system's string in text_, merely at
    // opacity 0, so the string alone does not tell whether the text takes up room. A text 40 high
    // puts y at -22 - 40 - 8 = -70; without one the entries start 8 below the title.
    if (text_->getLabelText().empty() || text_->getOpacity() == 0) {
        y = -title_->getContentSize().height - 8.0f;
    }
    for (Entry* entry : {&size_, &fuel_, &metal_, &cargoFuel_, &attack_, &life_}) {
        if (!entry->label->isVisible()) {
            continue;
        }
        // y is the top edge of the line and the parts are centred on it: from -70 the first row
        // lies at -83 and the next line starts at -96.
        const float row = y - lineStep / 2.0f;
        float x = 14.0f;
        entry->symbol->setPosition(Point(x, row));
        // The text starts at 14 + 26 = 40; a caption 90 wide moves the value on to 140.
        x += labelOffset - 4.0f;
        if (entry->caption != nullptr) {
            entry->caption->setPosition(Point(x, row));
            x += entry->caption->getContentSize().width + 10.0f;
        }
        entry->label->setPosition(Point(x, row));
        alignToPixels(entry->label);
        y -= lineStep;
    }
    if (queensHeader_->isVisible()) {
        queensHeader_->setPosition(Point(0.0f, y - 4.0f));
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Every row is placed, hidden ones too; placeBacking later measures only the visible
            // ones.
            rows_[i]->setPosition(Point(25.0f + 40.0f, y - 4.0f - rowSpacing * static_cast<float>(i + 1) -
                                                            QueenHoverData::rowHeight / 2.0f + 10.0f));
        }
    }
    placeBacking();
}

void GalaxyHoverInfoNode::placeBacking() {
    std::vector<engine::Node*> shown{title_};
    if (!text_->getLabelText().empty() && text_->getOpacity() > 0) {
        shown.push_back(text_);
    }
    for (Entry* entry : {&size_, &fuel_, &metal_, &cargoFuel_, &attack_, &life_}) {
        if (entry->label->isVisible()) {
            shown.insert(shown.end(), {entry->symbol, entry->label});
            if (entry->caption != nullptr) {
                shown.push_back(entry->caption);
            }
        }
    }
    if (queensHeader_->isVisible()) {
        shown.push_back(queensHeader_);
        for (QueenHoverData* row : rows_) {
            if (row->isVisible()) {
                shown.push_back(row);
            }
        }
    }
    bool any = false;
    engine::Rect box;
    for (engine::Node* node : shown) {
        const engine::Rect own = drawnBox(*node, node->localToParentTransform(), nullptr);
        // Parts that draw nothing, such as an empty label, must not stretch the box.
        if (!(own.size.width > 0.0f && own.size.height > 0.0f)) {
            continue;
        }
        // The first box is taken as it is, because a union with the default rectangle would pull
        // the glass towards the origin.
        box = any ? unionBox(box, own) : own;
        any = true;
    }
    // The old glass goes before the early return, so a card with nothing to measure keeps neither
    // the shapes nor the box of the last one.
    backing_->clearShapes();
    backingBox_ = engine::Rect();
    if (!any) {
        return;
    }
    backingBox_ = drawHoverGlass(backing_, box);
    backing_->setVisible(true);
}

void GalaxyHoverInfoNode::hide() {
    if (shown_ == nullptr) {
        return;
    }
    lastHideTime_ = menuClock;
    clear();
}

void GalaxyHoverInfoNode::clear() {
    // Title and text are hidden by opacity, the other parts by visibility; layOut and placeBacking
    // test each in the same way, so a change here must be made there too.
    title_->setOpacity(0);
    text_->setOpacity(0);
    for (Entry* entry : {&size_, &fuel_, &metal_, &cargoFuel_, &attack_, &life_}) {
        entry->label->setVisible(false);
        entry->symbol->setVisible(false);
        if (entry->caption != nullptr) {
            entry->caption->setVisible(false);
        }
    }
    queensHeader_->setVisible(false);
    for (QueenHoverData* row : rows_) {
        row->hide();
        row->setVisible(false);
    }
    backing_->clearShapes();
    backing_->setVisible(false);
    backingBox_ = engine::Rect();
    shown_ = nullptr;
}

}  // namespace game
