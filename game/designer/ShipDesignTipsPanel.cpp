/*
 * Tallies the parts and armour groups of the design being edited against seven fixed targets and
 * shows the result as a row of labels that fade in and out together. There are two independent
 * paths: updateCounts counts the design and hands the array to showCounts, which rewrites texts,
 * colours and allSpecsMet, while show, hide and the toggle button only fade the labels. Counts can
 * therefore be refreshed while the strip is hidden. One row index ties together names, targets,
 * counts and rowLabels. init has to succeed first, because the other steps use the labels it
 * creates.
 */
#include "game/designer/ShipDesignTipsPanel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/ActionColors.h"
#include "game/battle/AbsorberGroup.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/DesignModel.h"
#include "game/designer/ShipBuilder.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// The order is shared with targets() and with the indices written in countDesign, so a row moved
// here must move there too.
const std::array<const char*, ShipDesignTipsPanel::rowCount> rowNames = {
    "small artillery:", "medium turrets:", "large turrets:", "large reactors:",
    "large engines:",   "medium armor groups:", "shields:"};

bool isTurret(int32_t type) {
    return type == UNIT_SHIP_PART_TURRET_BASIC || type == UNIT_SHIP_PART_TURRET_MISSILE ||
           type == UNIT_SHIP_PART_TURRET_LASER;
}

// 0.25 to 0.5 s, drawn anew for every label.
float fadeSeconds() {
    // A draw of 0 gives 0.5 s and a draw of 32767 gives 0.25 s. The floor keeps the duration above
    // zero should a larger draw bring d to 0 or below.
    const float d = 0.5f - static_cast<float>(engine::gameRand()) / 131068.0f;
    return d > 0.0f ? d : FLT_MIN;
}

}  // namespace

const std::array<int32_t, ShipDesignTipsPanel::rowCount>& ShipDesignTipsPanel::targets() {
    static const std::array<int32_t, rowCount> values = {8, 4, 1, 2, 2, 2, 1};
    return values;
}

std::array<int32_t, ShipDesignTipsPanel::rowCount> ShipDesignTipsPanel::countDesign(
    const std::vector<ShipDesignPart*>& parts, const ArmourGroupSet& armour) {
    std::array<int32_t, rowCount> counts{};
    for (const ShipDesignPart* part : parts) {
        const int32_t type = part->unitType;
        const int32_t size = part->sizeCode;
        // Small artillery takes basic turrets only, while the medium and large rows accept all
        // three turret types. A part of another size, such as a reactor that is not eight by
        // eight, adds to no row; shield generators count at every size.
        counts[0] += type == UNIT_SHIP_PART_TURRET_BASIC && size == PART_SIZE_ONE_SQUARE ? 1 : 0;
        counts[1] += isTurret(type) && size == PART_SIZE_TWO_BY_TWO ? 1 : 0;
        counts[2] += isTurret(type) && size == PART_SIZE_SIX_BY_SIX ? 1 : 0;
        counts[3] += type == UNIT_SHIP_PART_REACTOR && size == PART_SIZE_EIGHT_BY_EIGHT ? 1 : 0;
        counts[4] += type == UNIT_SHIP_PART_ENGINE && size == PART_SIZE_THREE_BY_SIX ? 1 : 0;
        counts[6] += type == UNIT_SHIP_PART_SHIELD_GENERATOR ? 1 : 0;
    }
    for (const auto& group : armour.groups()) {
        // The first member alone decides for its group: one that starts with a one-square part is
        // not counted, whatever follows it. The empty test must come first, as front() needs a
        // member.
        if (!group->members.empty() && group->members.front()->sizeCode != PART_SIZE_ONE_SQUARE) {
            ++counts[5];
        }
    }
    return counts;
}

ShipDesignTipsPanel::~ShipDesignTipsPanel() = default;

// Returns an autoreleased panel, so the caller must attach or retain it to keep it. When init
// fails, the reference from new is released here and the result is null.
ShipDesignTipsPanel* ShipDesignTipsPanel::create() {
    auto* panel = new ShipDesignTipsPanel();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

bool ShipDesignTipsPanel::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(engine::Size(panelWidth, panelHeight));
    setAnchorPoint(Point(0.5f, 0.0f));
    titleLabel = createLabel("futurism_16p.fnt", "recommended first mothership specs", Point(0.5f, 0.0f),
                             Point(panelWidth * 0.5f, panelHeight + 5.0f), this, noZOrder, 1.0f);
    titleLabel->setColor(engine::RgbColor{0, 255, 0});
    fadeLabels.push_back(titleLabel);
    for (int k = 1; k <= rowCount; ++k) {
        // This x is provisional, since layOutColumns replaces it once the text widths are known;
        // the y given to each label stays.
        const float x = panelWidth * 0.125f * static_cast<float>(k);
        engine::LabelBMFont* name = createLabel("futurism_16p.fnt", rowNames[static_cast<std::size_t>(k - 1)],
                                                Point(0.5f, 1.0f), Point(x, panelHeight), this, noZOrder, 1.0f);
        engine::LabelBMFont* value =
            createLabel("futurism_16p.fnt", "-", Point(0.5f, 1.0f), Point(x, panelHeight - 17.0f), this, noZOrder, 1.0f);
        if (name == nullptr || value == nullptr) {
            return false;
        }
        rowLabels[static_cast<std::size_t>(k - 1)] = {name, value};
        fadeLabels.push_back(name);
        fadeLabels.push_back(value);
    }
    // Needs every rowLabels entry filled, so it runs after the loop.
    layOutColumns();
    GuiMenu* menu = GuiMenu::create(this);
    toggleButton = createIconButton(toggleTag, 25, 25, "build_direction_arrow.png");
    if (menu == nullptr || toggleButton == nullptr) {
        return false;
    }
    if (engine::Node* image = toggleButton->getImage()) {
        image->setScaleY(-image->getScaleY());
    }
    toggleButton->setAnchorPoint(Point(0.0f, 0.0f));
    toggleButton->setPosition(Point(35.0f, 0.0f));
    toggleButton->tooltip = "toggle specs visibility";
    addChild(menu);
    // The button is not in fadeLabels, so it stays visible after hide() and can bring the texts
    // back.
    menu->addWidget(toggleButton);
    return true;
}

void ShipDesignTipsPanel::layOutColumns() {
    // The names differ a lot in length ("shields:" against "medium armor
    // groups:"), so the columns are spaced by their texts, an even gap
    // between neighbours, centred on the strip and clear of the toggle
    // button (with its glow) at the left. Too long a row shrinks as a whole:
    // one size for every name and value.
    const float span = panelWidth - 2.0f * rowSideMargin;
    float textWidth = 0.0f;
    for (const auto& [name, value] : rowLabels) {
        textWidth += name->getContentSize().width;
    }
    const float gaps = static_cast<float>(rowCount - 1);
    float scale = 1.0f;
    // With the default width the span is 870 and six minimum gaps take 96, leaving 774 for text.
    // Names totalling 900 shrink to 0.86 with gaps of 16; names totalling 600 keep scale 1 with
    // gaps of 45.
    if (textWidth + gaps * minColumnGap > span && textWidth > 0.0f) {
        scale = (span - gaps * minColumnGap) / textWidth;
    }
    const float gap = std::max(minColumnGap, (span - textWidth * scale) / gaps);
    float left = panelWidth * 0.5f - (textWidth * scale + gap * gaps) * 0.5f;
    for (const auto& [name, value] : rowLabels) {
        const float width = name->getContentSize().width * scale;
        // The name's left edge on a whole pixel, so its glyphs stay sharp.
        const float centre = std::round(left) + width * 0.5f;
        for (engine::LabelBMFont* label : {name, value}) {
            label->setScale(scale);
            label->setPosition(Point(centre, label->getPosition().y));
        }
        // Advances from the unrounded left edge, so rounding does not add up across the columns.
        left += width + gap;
    }
}

// A count equal to its target is met: 8/8 turns green, 7/8 red. One short row is enough to clear
// allSpecsMet.
void ShipDesignTipsPanel::showCounts(const std::array<int32_t, rowCount>& counts) {
    allSpecsMet = true;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        engine::LabelBMFont* value = rowLabels[i].second;
        engine::setLabelStringFormatted(value, 16, "%d/%d", counts[i], targets()[i]);
        if (counts[i] < targets()[i]) {
            value->setColor(engine::RgbColor{255, 0, 0});
            allSpecsMet = false;
        } else {
            value->setColor(engine::RgbColor{0, 255, 0});
        }
    }
    lastCountTime = menuClock;
}

void ShipDesignTipsPanel::updateCounts() {
    // Without a designer the old texts, allSpecsMet and lastCountTime all stay as they were.
    if (currentShipBuilder == nullptr) {
        return;
    }
    DesignModel& model = currentShipBuilder->model();
    showCounts(countDesign(model.parts(), model.armourGroups()));
}

void ShipDesignTipsPanel::fadeAll(bool in) {
    setPosition(Point(static_cast<float>(engine::designWidth) / 2.0f, 10.0f));
    for (engine::LabelBMFont* label : fadeLabels) {
        // Stops a fade still running from the previous toggle, which would otherwise change the
        // opacity alongside the new one.
        label->cancelActions();
        if (in) {
            label->setOpacity(0);
            label->startAction(engine::FadeIn::create(fadeSeconds()));
        } else {
            label->startAction(engine::FadeOut::create(fadeSeconds()));
        }
    }
}

void ShipDesignTipsPanel::show() {
    // A repeated call must not restart the fade, nor take another draw from the game stream for
    // each label.
    if (isShown) {
        return;
    }
    isShown = true;
    fadeAll(true);
}

void ShipDesignTipsPanel::hide() {
    if (!isShown) {
        return;
    }
    isShown = false;
    fadeAll(false);
}

void ShipDesignTipsPanel::widgetEvent(int tag, int code, engine::Node*) {
    if (tag != toggleTag || code != GuiEventReleased) {
        return;
    }
    // Hiding works for every ship class; only showing requires class 0.
    if (isShown) {
        hide();
    } else if (currentShipBuilder != nullptr) {
        if (currentShipBuilder->model().shipClass() != 0) {
            currentShipBuilder->showInfoMessage("recommended specs are only for motherhsip", 3.0f,
                                                MainMenuWindow::infoSoundAutomatic);
        } else {
            show();
        }
    }
}

}  // namespace game
