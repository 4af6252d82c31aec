/*
 * Shows the player's current drone level beside the next one and sells the step between them. The
 * layout is built once in init; after that refresh rewrites the label texts from the profile and
 * the difficulty's level table. A release of the upgrade button arrives in widgetEvent, which pays
 * through upgradeDroneLevel, shows the resulting message and, on success, refreshes and notifies
 * the owner. The two slide positions are plain fields that the owner has to fill in before the
 * panel is shown or hidden.
 */
#include "game/galaxy_panels/DroneUpgradePanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/galaxy_panels/DroneLevels.h"
#include "game/galaxy_panels/GalaxyPanelSupport.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::Point;

namespace {

constexpr float width = 165.0f;
constexpr float height = 260.0f;
constexpr float cut = 20.0f;
constexpr float rowTop = 200.0f;
constexpr float rowStep = 34.0f;
// Indexed by Row in init, so the order has to follow that enum.
const char* const rowIcons[] = {"queen_strain_strenght_symbol.png", "ship_health_symbol_ms.png",
                                "drone_range_symbol.png", "drone_button_symbol_tiny.png"};
// Icons drawn at a common 24 units, whatever their picture's size.
constexpr float iconSide = 20.0f;

// The cast drops the fraction instead of rounding: 12.9 is shown as 12.
std::string whole(float value) { return std::to_string(static_cast<int>(value)); }

void setText(engine::LabelBMFont* label, const std::string& text) {
    if (label != nullptr) {
        label->setText(text.c_str(), true);
        alignToPixels(label);
    }
}

}  // namespace

DroneUpgradePanel::~DroneUpgradePanel() = default;

// The panel comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
DroneUpgradePanel* DroneUpgradePanel::create() {
    auto* panel = new DroneUpgradePanel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool DroneUpgradePanel::init() {
    if (!Node::init()) {
        return false;
    }
    const std::vector<Point> outline = {{0.0f, 0.0f}, {0.0f, height}, {width - cut, height}, {width, height - cut},
                                        {width, 0.0f}};
    GuiWindow* frame = createPanelFrame(outline, cornerDecorLines(width, height), cut);
    if (frame == nullptr) {
        return false;
    }
    addChild(frame);
    setContentSize(engine::Size(width, height));
    const float columns[] = {35.0f, 102.0f};
    createLabel("futurism_19p.fnt", "current", Point(0.5f, 0.5f), Point(columns[0] + 6.0f, height - 25.0f), this, 1,
                1.0f)
        ->setColor(InterfaceColors::cyan);
    createLabel("futurism_19p.fnt", "next", Point(0.5f, 0.5f), Point(columns[1] + 6.0f, height - 25.0f), this, 1, 1.0f)
        ->setColor(InterfaceColors::cyan);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < rowCount; ++row) {
            const float y = rowTop - rowStep * static_cast<float>(row);
            engine::Sprite* icon = createGlowSymbol(rowIcons[row], Point(0.5f, 0.5f),
                                                    Point(columns[column] - 14.0f, y), this, 1, 0.8f);
            const engine::Size picture = icon->getContentSize();
            // The longer side is brought to 0.8 * 20 = 16 units: a 64 x 32 picture gets the scale
            // 0.25. The test avoids a division by zero for a picture without a size.
            if (picture.width > 0.0f) {
                icon->setScale(0.8f * iconSide / std::max(picture.width, picture.height));
            }
            engine::LabelBMFont* label = createLabel("futurism_16p.fnt", "-", Point(0.0f, 0.5f),
                                                     Point(columns[column], y), this, 1, 1.0f);
            (column == 0 ? current_ : next_)[row] = label;
        }
    }
    GuiMenu* menu = GuiMenu::create(this);
    if (menu == nullptr) {
        return false;
    }
    addChild(menu);
    upgradeButton_ = GuiButton::create(upgradeTag, GuiButton::KindStandard, InterfaceColors::cyan, 90, 30,
                                       InterfaceColors::panelFill);
    if (upgradeButton_ == nullptr) {
        return false;
    }
    upgradeButton_->setLabel("upgrade", "futurism_16p.fnt", 1.0f);
    upgradeButton_->tooltip = "upgrade drones to next level";
    upgradeButton_->setAnchorPoint(Point(0.5f, 0.5f));
    upgradeButton_->setPosition(Point(width / 2.0f, 50.0f));
    menu->addWidget(upgradeButton_);
    createGlowSymbol("resource_symbol_real_64.png", Point(0.5f, 0.5f), Point(width / 2.0f - 22.0f, 18.0f), this, 1,
                     0.3f);
    price_ = createLabel("futurism_19p.fnt", "-", Point(0.0f, 0.5f), Point(width / 2.0f - 6.0f, 18.0f), this, 1, 1.0f);
    price_->setColor(InterfaceColors::amber);
    // Without a usable profile at this point the labels keep their dashes until a later refresh.
    refresh();
    return true;
}

void DroneUpgradePanel::show() {
    // A repeated call returns here, so a slide under way is not started again.
    if (shown_) {
        return;
    }
    slidePanel(this, shownPosition);
    // The level may have changed while the panel was hidden, so the texts are read again on the
    // way in.
    refresh();
    shown_ = true;
}

void DroneUpgradePanel::hide() {
    if (!shown_) {
        return;
    }
    slidePanel(this, hiddenPosition);
    shown_ = false;
}

void DroneUpgradePanel::refresh() {
    const PlayerProfile* profile = GameState::instance().profile;
    const DroneLevelTable& levels = difficultyBalance().droneLevels;
    // Without a profile, or with a level outside the table, the labels keep what they last showed.
    if (profile == nullptr || profile->droneLevel < 0 || static_cast<std::size_t>(profile->droneLevel) >= levels.size()) {
        return;
    }
    const auto level = static_cast<std::size_t>(profile->droneLevel);
    auto fill = [](engine::LabelBMFont* const* labels, const UpgradeLevel& row) {
        setText(labels[RowAttack], whole(row.attack));
        setText(labels[RowDefence], whole(row.defense));
        setText(labels[RowRange], whole(row.range));
        setText(labels[RowCount], std::to_string(row.count));
    };
    fill(current_, levels[level]);
    // The last row has no successor: with five rows, level 4 gives 5 < 5, which is false, and the
    // next column and the price turn to dashes.
    if (level + 1 < levels.size()) {
        fill(next_, levels[level + 1]);
        setText(price_, std::to_string(levels[level + 1].cost));
    } else {
        for (engine::LabelBMFont* label : next_) {
            setText(label, "-");
        }
        setText(price_, "-");
    }
}

void DroneUpgradePanel::widgetEvent(int widgetTag, int eventCode, engine::Node* /*sender*/) {
    if (widgetTag != upgradeTag || eventCode != GuiEventReleased) {
        return;
    }
    PlayerProfile* profile = GameState::instance().profile;
    if (profile == nullptr) {
        return;
    }
    const PanelAction action = upgradeDroneLevel(*profile);
    showActionMessage(action);
    // A refused upgrade has changed neither level nor price, so the labels can stay. The owner's
    // callback is optional and runs after this panel is up to date.
    if (action.done) {
        refresh();
        if (onUpgraded) {
            onUpgraded();
        }
    }
}

}  // namespace game
