/*
 * Shows the figures of one ship part in a narrow panel, coloured by how they compare with parts of
 * the same kind and size. showPart chooses the part and its icon; while the compare key is held it
 * places a second part's icon beside the first. updateCompareMode runs on a timer, follows the key
 * and calls refreshValues, which looks the part up again and lets writeRows fill the labels. The
 * labels are made once in buildLabels and shared by the different kinds of part, so a title,
 * position or visibility changed for one kind must be set back for the next.
 */
#include "game/designer/ShipPartInfoPanel.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/PartBalance.h"
#include "game/catalogue/PartHelpText.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/PartInfoRows.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/GuiHoverElement.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr float W = ShipPartInfoPanel::width;
constexpr float H = ShipPartInfoPanel::height;
// A value sits this far below the top of its title.
constexpr float valueDrop = 13.0f;
// Distance of range and fov from the centre line when they stand side by side.
constexpr float compactShift = 35.0f;
const engine::RgbColor green{0, 255, 0};
const engine::RgbColor white{255, 255, 255};

// Asks the game state at each call instead of keeping a pointer, so a change of profile or
// catalogue is picked up at the next refresh.
const TechTree* playerCatalogue() {
    const PlayerProfile* profile = GameState::instance().profile;
    return profile != nullptr ? profile->techTree : nullptr;
}

// A negative id means no part, as in the -1 that ends a comparison, and gives null. The part found
// belongs to the catalogue.
const PartSpec* findPart(int32_t partId) {
    const TechTree* catalogue = playerCatalogue();
    return catalogue != nullptr && partId >= 0 ? catalogue->findPartSpec(partId) : nullptr;
}

// The cast drops the fraction towards zero: 12.9 becomes "12" and -0.5 becomes "0".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return text;
}

// Refreshes come from a timer many times a second, so a label is rebuilt and aligned only when its
// text differs. The label must not be null.
void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label->getLabelText() != text) {
        label->setLabelText(text);
        alignToPixels(label);
    }
}

bool isTurret(int32_t unitType) {
    return unitType == UNIT_SHIP_PART_TURRET_BASIC || unitType == UNIT_SHIP_PART_TURRET_MISSILE ||
           unitType == UNIT_SHIP_PART_TURRET_LASER;
}

// Writes the value and colours it by its place in the range for the part's kind and size.
// isReversedStat tells whether the scale is to be turned round for this figure.
void showColoured(engine::LabelBMFont* value, float shown, PartInfoStat stat, const PartSpec& part) {
    setText(value, number(shown));
    const std::optional<StatRange> range = partInfoRange(partBalance(), stat, part.unit_type, part.part_size);
    value->setColor(partInfoColor(shown, range, isReversedStat(stat)));
}

struct RowPlace {
    ShipPartInfoPanel::Row title;
    ShipPartInfoPanel::Row value;
    const char* titleText;
    float y;
};

// The order matters: placeRows picks thrust, damage, range and fov by the indices 2 to 5. Some
// titles are only starting texts, which writeRows replaces with "thrust" or "damage".
constexpr RowPlace rowPlaces[] = {
    {ShipPartInfoPanel::PowerTitle, ShipPartInfoPanel::PowerValue, "power gen.", H - 125.0f},
    {ShipPartInfoPanel::MassTitle, ShipPartInfoPanel::MassValue, "mass - size", H - 160.0f},
    {ShipPartInfoPanel::ThrustTitle, ShipPartInfoPanel::ThrustValue, "rpm", H - 195.0f},
    {ShipPartInfoPanel::DamageTitle, ShipPartInfoPanel::DamageValue, "dmg", H - 230.0f},
    {ShipPartInfoPanel::RangeTitle, ShipPartInfoPanel::RangeValue, "range", H - 265.0f},
    {ShipPartInfoPanel::FovTitle, ShipPartInfoPanel::FovValue, "fov", H - 300.0f},
};

}  // namespace

// After a failed init, release gives up the one reference the new panel holds; a finished panel is
// returned autoreleased.
ShipPartInfoPanel* ShipPartInfoPanel::create() {
    auto* panel = new ShipPartInfoPanel();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

bool ShipPartInfoPanel::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setContentSize(engine::Size(W, H));
    // One corner cut, a shallow recess in the right edge.
    std::vector<Point> outline = {{0.0f, 0.0f},         {0.0f, H},         {W - 28.0f, H}, {W, H - 28.0f},
                                  {W, H - 110.0f},      {W - 4.0f, H - 118.0f}, {W - 4.0f, 118.0f},
                                  {W, 110.0f},          {W, 0.0f}};
    GuiWindow* frame = createPanelFrame(outline, cornerDecorLines(W, H), 0.0f);
    // The panel does not come up without its frame, whereas the price box below may be missing.
    if (frame == nullptr) {
        return false;
    }
    addChildWithZ(frame, -1);

    priceBox_ = createValueBox(98.0f, 30.0f);
    if (priceBox_ != nullptr) {
        priceBox_->setPosition(Point(W / 2.0f, 30.0f));
        addChild(priceBox_);
        createGlowSymbol("resource_symbol_64.png", Point(0.0f, 0.5f),
                         Point(windowFrameMargin + 5.0f, priceBox_->getContentSize().height / 2.0f), priceBox_,
                         noZOrder, 0.25f);
    }
    // The labels must exist before the timer starts, since refreshValues uses them without null
    // checks.
    buildLabels();
    // Both symbols are made hidden and without a place of their own; placeManualSymbols sets them
    // beside the icons.
    for (engine::Sprite*& symbol : manual_) {
        symbol = createGlowSymbol("manual_part_symbol.png", Point(0.5f, 0.5f), Point(), this, 2, 0.4f);
        symbol->setVisible(false);
    }

    // The help text of the part's kind shows over the whole panel.
    engine::Node* area = engine::Node::create();
    area->setContentSize(engine::Size(W, H));
    addChild(area);
    GuiMenu* menu = GuiMenu::create(this);
    addChild(menu);
    // The text is a placeholder that showPart replaces with the help text of the part.
    hover_ = GuiHoverElement::create(area, "part hover string testi");
    if (hover_ != nullptr) {
        menu->addWidget(hover_);
    }

    // The release of the compare key is noticed only through this timer, which also refreshes the
    // values at each call.
    scheduleRepeating(&ShipPartInfoPanel::updateCompareMode, 1.0f / 120.0f);
    registerMouseLayer();
    applyHudScale(this);
    return true;
}

void ShipPartInfoPanel::buildLabels() {
    // Stores the label under its row so that later refreshes can find it. The "id" caption never
    // changes and is therefore made without a row.
    const auto make = [this](Row row, const char* font, const char* text, Point anchor, Point at) {
        labels_[row] = createLabel(font, text, anchor, at, this, 1, 1.0f);
        alignToPixels(labels_[row]);
    };
    const Point top(0.5f, 1.0f);
    createLabel("futurism_16p.fnt", "id", top, Point(30.0f, H - 10.0f), this, 1, 1.0f);
    make(IdValue, "futurism_16p.fnt", "-", top, Point(30.0f, H - 10.0f - valueDrop));
    labels_[IdValue]->setColor(InterfaceColors::amber);
    make(SizeClass, "futurism_16p.fnt", "-", top, Point(W / 2.0f, H - 78.0f));
    make(Name, "futurism_19p.fnt", "-", top, Point(W / 2.0f, H - 95.0f));
    labels_[Name]->setColor(green);
    for (const RowPlace& place : rowPlaces) {
        make(place.title, "futurism_16p.fnt", place.titleText, top, Point(W / 2.0f, place.y));
        make(place.value, "futurism_19p.fnt", "-", top, Point(W / 2.0f, place.y - valueDrop));
    }
    // Rows only some parts have wait for a part: range and fov would stand
    // over the price box in their default places.
    for (const Row row : {ThrustTitle, ThrustValue, RangeTitle, RangeValue, FovTitle, FovValue}) {
        labels_[row]->setVisible(false);
    }
    // Set 8 to the right of the centre to leave room for the resource symbol at the left of the
    // price box.
    make(Price, "futurism_24p.fnt", "-", Point(0.5f, 0.5f), Point(W / 2.0f + 8.0f, 30.0f));
    labels_[Price]->setColor(green);
}

const std::string& ShipPartInfoPanel::helpText() const {
    // Static, so the returned reference stays valid when there is no hover element.
    static const std::string none;
    return hover_ != nullptr ? hover_->tooltip : none;
}

engine::Sprite* ShipPartInfoPanel::iconOf(int32_t partId) const {
    const PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return nullptr;
    }
    return engine::Sprite::createFromFile(partIconPath(profile->name, "SHIP_PART_" + std::to_string(partId), true));
}

// Takes the member pointer by reference and leaves it null if no icon could be made, so callers
// test it before placing the icon.
void ShipPartInfoPanel::replaceIcon(engine::Sprite*& icon, int32_t partId) {
    if (icon != nullptr) {
        removeChildNode(icon, true);
    }
    icon = iconOf(partId);
    if (icon != nullptr) {
        addChildWithZ(icon, 1);
    }
}

void ShipPartInfoPanel::showPart(int32_t partId) {
    // The shown part is refused in compare mode as well, so a part is never set beside itself.
    if (partId < 0 || partId == shownPart_ || (comparing_ && partId == comparedPart_)) {
        return;
    }
    if (!comparing_) {
        // Recorded before the lookup, so repeating an id the catalogue lacks returns at once.
        shownPart_ = partId;
        const PartSpec* part = findPart(partId);
        if (part == nullptr) {
            return;
        }
        replaceIcon(mainIcon_, partId);
        if (mainIcon_ != nullptr) {
            mainIcon_->setAnchorPoint(Point(0.5f, 1.0f));
            mainIcon_->setPosition(Point(W / 2.0f, H - 10.0f));
        }
        if (hover_ != nullptr) {
            hover_->tooltip = partHelpText(part);
        }
        refreshValues();
        return;
    }
    comparedPart_ = partId;
    refreshValues();
    replaceIcon(comparedIcon_, partId);
    if (comparedIcon_ != nullptr) {
        // Anchored at its top left corner 5 right of the centre, while the main icon is anchored
        // at its top right 5 left of it. The two stand 10 apart whatever their widths.
        comparedIcon_->setAnchorPoint(Point(0.0f, 1.0f));
        comparedIcon_->setPosition(Point(W / 2.0f + 5.0f, H - 20.0f));
        comparedIcon_->setScale(0.75f);
    }
    if (mainIcon_ != nullptr) {
        mainIcon_->setAnchorPoint(Point(1.0f, 1.0f));
        mainIcon_->setPosition(Point(W / 2.0f - 5.0f, H - 20.0f));
        mainIcon_->setScale(0.75f);
    }
}

void ShipPartInfoPanel::updateCompareMode(float) {
    // A key may have an entry with time 0, so only a positive time counts as held.
    const auto held = [this](int key) {
        const auto it = keyPressTimes.find(key);
        return it != keyPressTimes.end() && it->second > 0.0f;
    };
    // In ASCII a capital letter and its small form lie 32 apart, so the key counts with or without
    // shift.
    if (held(compareKey) || held(compareKey + 32)) {
        comparing_ = true;
    } else if (comparing_ || comparedPart_ != -1) {
        // Resetting both members makes this branch run once per release. With the id back at -1,
        // the same part can be chosen again in the next comparison.
        comparing_ = false;
        comparedPart_ = -1;
        if (comparedIcon_ != nullptr) {
            // Only made transparent here; the node stays a child until replaceIcon swaps it at the
            // next comparison.
            comparedIcon_->setOpacity(0);
        }
        if (mainIcon_ != nullptr) {
            // Takes back the smaller scale and the right-hand anchor that showPart gave the icon
            // for the comparison.
            mainIcon_->setScale(1.0f);
            mainIcon_->setAnchorPoint(Point(0.5f, 1.0f));
            mainIcon_->setPosition(Point(W / 2.0f, mainIcon_->getPosition().y));
        }
    }
    refreshValues();
}

// Only logs. The mode itself is derived from keyPressTimes in updateCompareMode.
void ShipPartInfoPanel::onKeyDown(int gameKeyCode) {
    if (gameKeyCode == compareKey || gameKeyCode == compareKey + 32) {
        const auto it = keyPressTimes.find(gameKeyCode);
        engine::logMessage("SHIP_PARTS_PANE COMPARE: %f",
                           static_cast<double>(it != keyPressTimes.end() ? it->second : 0.0f));
    }
}

void ShipPartInfoPanel::placeRows(bool compact) {
    const float centre = W / 2.0f;
    const auto place = [this](Row title, Row value, float x, float y) {
        labels_[title]->setPosition(Point(x, y));
        labels_[value]->setPosition(Point(x, y - valueDrop));
        alignToPixels(labels_[title]);
        alignToPixels(labels_[value]);
    };
    const RowPlace& thrust = rowPlaces[2];
    const RowPlace& damage = rowPlaces[3];
    const RowPlace& range = rowPlaces[4];
    const RowPlace& fov = rowPlaces[5];
    // Parts in this layout are not engines, so damage moves up to the free thrust line at H - 195.
    // Range and fov share one line at H - 235, 70 apart.
    if (compact) {
        place(ThrustTitle, ThrustValue, centre - compactShift, thrust.y);
        place(DamageTitle, DamageValue, centre, thrust.y);
        place(RangeTitle, RangeValue, centre - compactShift, range.y + 30.0f);
        place(FovTitle, FovValue, centre + compactShift, range.y + 30.0f);
    } else {
        // The default places have to be written again, because the same labels may have been moved
        // for a turret or shield generator before.
        place(ThrustTitle, ThrustValue, centre, thrust.y);
        place(DamageTitle, DamageValue, centre, damage.y);
        place(RangeTitle, RangeValue, centre, range.y);
        place(FovTitle, FovValue, centre, fov.y);
    }
}

void ShipPartInfoPanel::refreshValues() {
    if (shownPart_ < 0) {
        return;
    }
    // writeRows retitles this row "strength" for a damage absorber, so the usual title is put back
    // before each pass.
    setText(labels_[PowerTitle], "power gen.");
    labels_[PowerTitle]->setVisible(true);
    labels_[PowerValue]->setVisible(true);
    const PartSpec* part = findPart(shownPart_);
    if (part == nullptr) {
        return;
    }
    writeRows(*part);
}

void ShipPartInfoPanel::writeRows(const PartSpec& part) {
    // Holding the key is not enough: until a second part known to the catalogue is chosen, the
    // full set of rows is still written.
    const bool compared = comparing_ && findPart(comparedPart_) != nullptr;
    const int32_t type = part.unit_type;
    const auto row = [this](Row title, Row value, bool shown) {
        labels_[title]->setVisible(shown);
        labels_[value]->setVisible(shown);
    };
    // The conversion to float is exact for whole numbers up to 16,777,216; the price further down
    // goes the same way.
    setText(labels_[IdValue], number(static_cast<float>(part.part_num)));
    setText(labels_[Name], part.part_name);
    setText(labels_[SizeClass], partSizeClassLabel(type, part.part_size));
    placeRows(isTurret(type) || type == UNIT_SHIP_PART_SHIELD_GENERATOR);
    // Written for every kind, since "arc" would otherwise stay on the shared label after a shield
    // generator.
    setText(labels_[FovTitle], type == UNIT_SHIP_PART_SHIELD_GENERATOR ? "arc" : "fov");

    // Production wins over draw.
    if (part.power_production > 0.0f) {
        showColoured(labels_[PowerValue], part.power_production, PartInfoStat::Energy, part);
    } else if (part.power_draw > 0.0f) {
        // Shown as a loss, coloured by the draw the range holds.
        setText(labels_[PowerValue], number(-part.power_draw));
        // The positive draw is looked up: a draw of 40 reads "-40" but is coloured as 40. The
        // final true turns the scale round, because a lower draw is better.
        const std::optional<StatRange> range =
            partInfoRange(partBalance(), PartInfoStat::PowerUse, type, part.part_size);
        labels_[PowerValue]->setColor(partInfoColor(part.power_draw, range, true));
    } else {
        setText(labels_[PowerValue], "0");
        labels_[PowerValue]->setColor(white);
    }
    placeManualSymbols(part);

    if (!compared) {
        // Mass and size share one label, so showColoured, which writes a bare number, cannot be
        // used here.
        setText(labels_[MassValue], number(part.mass) + " - " + partSizeLabel(part.part_size));
        const std::optional<StatRange> range = partInfoRange(partBalance(), PartInfoStat::Mass, type, part.part_size);
        labels_[MassValue]->setColor(partInfoColor(part.mass, range, true));
    }
    setText(labels_[Price], number(static_cast<float>(part.part_price)));
    // A range of zero means the part has none, and the row is hidden instead of showing "0".
    row(RangeTitle, RangeValue, part.range > 0.0f);
    if (part.range > 0.0f) {
        showColoured(labels_[RangeValue], part.range, PartInfoStat::Range, part);
    }
    if (compared) {
        return;
    }
    row(ThrustTitle, ThrustValue, type == UNIT_SHIP_PART_ENGINE);
    if (type == UNIT_SHIP_PART_ENGINE) {
        setText(labels_[ThrustTitle], "thrust");
        showColoured(labels_[ThrustValue], part.engine_thrust, PartInfoStat::Thrust, part);
    }
    row(FovTitle, FovValue, part.fov > 0.0f);
    if (part.fov > 0.0f) {
        setText(labels_[FovValue], number(part.fov));
        // Rated against a fixed 180 instead of the range of similar parts: 90 gives 0.5, and
        // values from 180 up are held at 1.
        labels_[FovValue]->setColor(qualityColor(std::min(part.fov / 180.0f, 1.0f)));
    }
    row(DamageTitle, DamageValue, part.projectile_damage > 0.0f);
    if (part.projectile_damage > 0.0f) {
        // Basic and missile turrets are titled by the shot; other parts with damage, such as
        // lasers, by the second.
        const bool perShot = type == UNIT_SHIP_PART_TURRET_BASIC || type == UNIT_SHIP_PART_TURRET_MISSILE;
        setText(labels_[DamageTitle], perShot ? "damage" : "damage/s");
        showColoured(labels_[DamageValue], part.projectile_damage, PartInfoStat::Damage, part);
    }
    if (type == UNIT_SHIP_PART_SHIELD_GENERATOR) {
        // Has to follow the damage test above, which hides this row for a generator without
        // projectile damage.
        row(DamageTitle, DamageValue, true);
        setText(labels_[DamageTitle], "strength");
        showColoured(labels_[DamageValue], part.shield_max_value, PartInfoStat::Strength, part);
    } else if (type == UNIT_SHIP_PART_DAMAGE_ABSORBER) {
        // Takes over the power row, so it must come after the power figures have been written, or
        // they would cover the strength.
        setText(labels_[PowerTitle], "strength");
        showColoured(labels_[PowerValue], part.absorber_strenght, PartInfoStat::Strength, part);
    }
}

void ShipPartInfoPanel::placeManualSymbols(const PartSpec& part) {
    if (!part.player_controlled) {
        manual_[0]->setVisible(false);
        manual_[1]->setVisible(false);
        return;
    }
    // The positions are derived from both icons, so both must exist. The mode is tested too,
    // because the compared icon outlives its comparison as a transparent node.
    if (comparing_ && comparedIcon_ != nullptr && mainIcon_ != nullptr && comparedPart_ >= 0) {
        const Point main = mainIcon_->getPosition();
        const Point other = comparedIcon_->getPosition();
        // The main icon is anchored at its right edge here, so its scaled width leads to the left
        // edge: 100 wide at 0.75 puts the symbol 75 + 30 = 105 to the left. The other symbol
        // mirrors this.
        manual_[0]->setPosition(main - Point(mainIcon_->getContentSize().width * mainIcon_->getScale() + 30.0f, 20.0f));
        manual_[1]->setPosition(
            other + Point(comparedIcon_->getContentSize().width * comparedIcon_->getScale() + 30.0f, -20.0f));
        manual_[0]->setVisible(true);
        manual_[1]->setVisible(true);
        return;
    }
    // Without an icon the symbol stands where it would beside one, at the place showPart uses for
    // the main icon.
    const Point anchor = mainIcon_ != nullptr ? mainIcon_->getPosition() : Point(W / 2.0f, H - 10.0f);
    manual_[0]->setPosition(anchor + Point(50.0f, -30.0f));
    manual_[0]->setVisible(true);
    // The second symbol belongs to a comparison and would otherwise remain after it has ended.
    manual_[1]->setVisible(false);
}

}  // namespace game
