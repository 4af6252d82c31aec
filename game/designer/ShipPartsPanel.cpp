/*
 * Builds and runs a palette of part buttons, split by category and then by page. rebuildPartList
 * makes the buttons from the player's catalogue; showCategory picks and sorts those of one
 * category and records their places in layout_, and layOutPage moves the buttons of the current
 * page into view. The widget events, setShipClass and showPage work from that same layout_, page_
 * and category_. Buttons outlive category changes: they are parked rather than destroyed, and each
 * holds one reference that the destructor gives back. init must succeed before a category is
 * shown, because showCategory uses the label and draw node made there.
 */
#include "game/designer/ShipPartsPanel.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/ResearchTags.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/GuiBuilderPartButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

const Point parked(-1000.0f, -1000.0f);
// With the 420 high panel, row 1 has its top at 420 - 60 + 40 = 400 and row 6 at 420 - 360 + 40 =
// 100, which leaves the strip below for the page controls at 26.
constexpr int rowStep = 60;
constexpr int switchSide = 40;
// Switches 40 high at this step leave gaps of 12.5; the seven run from a top edge of 418 down to
// one of 418 - 6 * 52.5 = 103.
constexpr float switchStep = 52.5f;

// One row of the switch table. The tag is both the widget's tag and the category handed to
// showCategory, so it must be one that categoryUnitType knows; imageScale multiplies the scale the
// image already has.
struct CategorySwitch {
    int tag;
    const char* tooltip;
    const char* image;
    float imageScale;
};

// Top to bottom beside the frame.
constexpr CategorySwitch categorySwitches[] = {
    {178, "artillery", "research_artillery_symbol.png", 0.8f},
    {179, "missile", "research_missile_symbol.png", 0.7f},
    {180, "lasers", "research_laser_symbol.png", 0.7f},
    {175, "engines", "engine_symbol_tiny.png", 1.0f},
    {174, "reactors", "nuke_symbol_64.png", 1.0f},
    {181, "shields", "shieldsymbol_tiny.png", 1.0f},
    {177, "armor", "ship_health_symbol_ms.png", 1.0f},
};

// Null without a profile, and also when the profile has no catalogue, so callers test the result
// once for both.
TechTree* playerCatalogue() {
    PlayerProfile* profile = GameState::instance().profile;
    return profile != nullptr ? profile->techTree : nullptr;
}

// True for the three turret kinds in the 6 x 6 size alone; a reactor or shield of that size is not
// caught here and is judged by its spec in usableInClass.
bool isHeavyWeapon(const GuiBuilderPartButton& button) {
    const int32_t type = button.unitType();
    return button.sizeCode() == PART_SIZE_SIX_BY_SIX &&
           (type == UNIT_SHIP_PART_TURRET_BASIC || type == UNIT_SHIP_PART_TURRET_MISSILE ||
            type == UNIT_SHIP_PART_TURRET_LASER);
}

// The palette's order: narrower footprints first, then higher scores.
bool comesBefore(const GuiBuilderPartButton* a, const GuiBuilderPartButton* b) {
    const int widthA = static_cast<int>(partSizeToPixels(a->sizeCode()).width);
    const int widthB = static_cast<int>(partSizeToPixels(b->sizeCode()).width);
    if (widthA != widthB) {
        return widthA < widthB;
    }
    const PartSpec* specA = a->spec();
    const PartSpec* specB = b->spec();
    // A missing spec counts as score 0, which keeps the comparison defined for every pair.
    const float scoreA = specA != nullptr ? specA->part_score : 0.0f;
    const float scoreB = specB != nullptr ? specB->part_score : 0.0f;
    return scoreA > scoreB;
}

}  // namespace

ShipPartsPanel::ShipPartsPanel(ShipPartsPanelHost host) : host_(std::move(host)) {}

// Gives back the reference makeButton took for each button; the menu's own hold on them is
// separate.
ShipPartsPanel::~ShipPartsPanel() {
    for (GuiBuilderPartButton* button : buttons_) {
        button->release();
    }
}

ShipPartsPanel* ShipPartsPanel::create(ShipPartsPanelHost host) {
    auto* panel = new ShipPartsPanel(std::move(host));
    // A failed init releases the only reference, so the half-built panel is destroyed here; on
    // success that reference passes to the autorelease pool.
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    return engine::autoreleased(panel);
}

int32_t ShipPartsPanel::categoryUnitType(int tag) {
    switch (tag) {
        case 174: return UNIT_SHIP_PART_REACTOR;
        case 175: return UNIT_SHIP_PART_ENGINE;
        case 176: return UNIT_SHIP_PART_RADAR;
        case 177: return UNIT_SHIP_PART_DAMAGE_ABSORBER;
        case 178: return UNIT_SHIP_PART_TURRET_BASIC;
        case 179: return UNIT_SHIP_PART_TURRET_MISSILE;
        case 180: return UNIT_SHIP_PART_TURRET_LASER;
        case 181: return UNIT_SHIP_PART_SHIELD_GENERATOR;
        // The -1 tells showCategory to leave the buttons' visibility as it is.
        default: return -1;
    }
}

bool ShipPartsPanel::init() {
    if (!engine::Node::init()) {
        return false;
    }
    const float w = width_;
    const float h = height_;
    // A cut corner at the bottom right and a shallow recess where the
    // category switches stand (clockwise from the origin).
    std::vector<Point> outline = {{0.0f, 0.0f}, {0.0f, h},           {w, h},           {w, h - 40.0f},
                                  {w - 4.0f, h - 48.0f}, {w - 4.0f, 68.0f}, {w, 60.0f}, {w, 28.0f},
                                  {w - 28.0f, 0.0f}};
    GuiWindow* frame = createPanelFrame(outline, cornerDecorLines(w, h), 0.0f);
    if (frame == nullptr) {
        return false;
    }
    addChildWithZ(frame, -1);
    setContentSize(engine::Size(w, h));
    createLabel("futurism_16p.fnt", "ship parts", Point(0.5f, 0.0f), Point(w / 2.0f, h + 2.0f), this, noZOrder, 1.0f);

    // The menu must exist before the two build steps, since both add their widgets to it; with
    // this panel as its listener, their events arrive in widgetEvent.
    switchMenu_ = GuiMenu::create(this);
    addChild(switchMenu_);
    buildSwitches();
    buildPageControls();

    emptyLabel_ = createLabel("futurism_19p.fnt", "no parts of this size", Point(0.5f, 1.0f),
                              Point(w / 2.0f, h - 20.0f), this, noZOrder, 1.0f);
    // The label is hidden by opacity, not visibility; showCategory raises it to 255 when the
    // category has no pages.
    emptyLabel_->setOpacity(0);
    alignToPixels(emptyLabel_);
    drawNode_ = engine::DrawNode::create();
    addChild(drawNode_);
    applyHudScale(this);
    return true;
}

void ShipPartsPanel::buildSwitches() {
    auto group = std::make_shared<GuiSwitchGroup>();
    int k = 0;
    for (const CategorySwitch& entry : categorySwitches) {
        GuiSwitch* toggle =
            GuiSwitch::createImageToggle(entry.tag, InterfaceColors::cyan, switchSide, switchSide, entry.image, " ");
        // A switch that cannot be made is skipped without advancing k, so the ones after it close
        // up and leave no gap in the column.
        if (toggle == nullptr) {
            continue;
        }
        toggle->tooltip = entry.tooltip;
        toggle->radio = true;
        // The switches share one group list, filled as they are made, so each of them sees those
        // added later too.
        toggle->group = group;
        group->push_back(toggle);
        toggle->setAnchorPoint(Point(0.0f, 1.0f));
        toggle->setPosition(Point(width_ + 5.0f, height_ - 2.0f - static_cast<float>(k) * switchStep));
        // getImage may return the body itself; scaling is kept to a separate image so that the
        // switch's own frame keeps its size.
        if (engine::Sprite* image = toggle->getImage(); image != nullptr && image != toggle->getBody()) {
            image->setScale(image->getScale() * entry.imageScale);
            if (image->getTexture() != nullptr) {
                image->useGlowProgram();
            }
        }
        switchMenu_->addWidget(toggle);
        switches_.push_back(toggle);
        // The switches stand at x = 215, outside the 210 wide frame, so a hit test on the panel
        // would miss them; the host is told of each one.
        if (host_.addPanelWidget) {
            host_.addPanelWidget(toggle);
        }
        ++k;
    }
}

void ShipPartsPanel::buildPageControls() {
    const float y = 26.0f;
    previousPage_ = createIconButton(previousPageTag, 35, 35, "parts_page_back_arrow.png");
    nextPage_ = createIconButton(nextPageTag, 35, 35, "parts_page_forward_arrow.png");
    const float x[] = {width_ / 2.0f - 55.0f, width_ / 2.0f + 55.0f};
    int i = 0;
    for (GuiButton* button : {previousPage_, nextPage_}) {
        if (button != nullptr) {
            button->setAnchorPoint(Point(0.5f, 0.5f));
            button->setPosition(Point(x[i], y));
            button->releaseSound = 2;
            button->pressSound = -1;
            switchMenu_->addWidget(button);
        }
        // The index advances even when a button is null, so the forward arrow stays at x = 160 if
        // the back arrow at 50 could not be made.
        ++i;
    }
    pageLabel_ = createLabel("futurism_19p.fnt", "1/1", Point(0.5f, 0.5f), Point(width_ / 2.0f, y), this, noZOrder,
                             1.0f);
    updatePageControls();
}

GuiSwitch* ShipPartsPanel::categorySwitch(int tag) const {
    for (GuiSwitch* toggle : switches_) {
        if (toggle->getTag() == tag) {
            return toggle;
        }
    }
    return nullptr;
}

GuiBuilderPartButton* ShipPartsPanel::buttonFor(int32_t partId) const {
    for (GuiBuilderPartButton* button : buttons_) {
        if (button->partId() == partId) {
            return button;
        }
    }
    return nullptr;
}

// Searches every button, not just the page on show, so the answer does not depend on layout_.
GuiBuilderPartButton* ShipPartsPanel::heldButton() const {
    for (GuiBuilderPartButton* button : buttons_) {
        if (button->isHeld()) {
            return button;
        }
    }
    return nullptr;
}

GuiBuilderPartButton* ShipPartsPanel::hoveredButton() const {
    for (const Slot& slot : layout_) {
        if (slot.page == page_ && slot.button->isVisible() && slot.button->isMouseOver()) {
            return slot.button;
        }
    }
    return nullptr;
}

GuiBuilderPartButton* ShipPartsPanel::makeButton(int32_t partId) {
    // The menu is made with the first button, and its listener is fixed then: the host's if it
    // gave one, otherwise this panel.
    if (partMenu_ == nullptr) {
        partMenu_ = GuiMenu::create(host_.partListener != nullptr ? host_.partListener : this);
        addChild(partMenu_);
    }
    GuiBuilderPartButton* button = GuiBuilderPartButton::create(partId, host_.dragView);
    if (button == nullptr) {
        return nullptr;
    }
    // This reference belongs to buttons_ and is matched in the destructor; anything that drops a
    // button from the list must release it as well.
    button->retain();
    // Parking first means the button is off screen and disabled from the moment it joins the menu,
    // until a category lays it out.
    parkButton(button);
    partMenu_->addWidget(button);
    buttons_.push_back(button);
    return button;
}

void ShipPartsPanel::rebuildPartList() {
    TechTree* catalogue = playerCatalogue();
    if (catalogue == nullptr) {
        engine::logMessage("NO PART CATALOGUE FOR THE PARTS PALETTE");
        return;
    }
    for (const auto& part : catalogue->parts()) {
        // The buttonFor test makes repeated calls harmless: a part that has its button keeps it,
        // and only new part numbers get one.
        if (part == nullptr || part->unlock_state > PartHidden || buttonFor(part->part_num) != nullptr) {
            continue;
        }
        makeButton(part->part_num);
    }
    showCategory(175);
    engine::logMessage("SHOW LARGE PARTS");
    showCategory(category_);
    // This walks the catalogue's own order, not the palette's sorted one, so the part described
    // need not be the first large engine on the page.
    for (const auto& part : catalogue->parts()) {
        if (part != nullptr && part->unit_type == UNIT_SHIP_PART_ENGINE && part->part_size == PART_SIZE_THREE_BY_SIX &&
            part->unlock_state == PartUnlocked) {
            if (host_.showPartInfo) {
                host_.showPartInfo(part->part_num);
            }
            break;
        }
    }
}

void ShipPartsPanel::addPartButton(int32_t partId) {
    if (buttonFor(partId) != nullptr) {
        return;
    }
    if (GuiBuilderPartButton* button = makeButton(partId)) {
        // No showCategory follows here, so the button is hidden explicitly; the next one decides
        // whether it is seen.
        button->setVisible(false);
    }
}

void ShipPartsPanel::parkButton(GuiBuilderPartButton* button) {
    // A button still gliding to its place would otherwise be carried back into view by its running
    // move after being parked.
    button->cancelActions();
    button->setPosition(parked);
    button->setDisabled(true);
    button->tooltip.clear();
}

bool ShipPartsPanel::usableInClass(const GuiBuilderPartButton& button) const {
    if (shipClass_ != shipClassDestroyer) {
        return true;
    }
    const PartSpec* spec = button.spec();
    // Outside the heavy weapon rule, a part without a spec counts as usable.
    return !isHeavyWeapon(button) && (spec == nullptr || spec->usableBy(shipClassDestroyer));
}

// Runs in a fixed order: park the buttons, pick the unlocked ones of the kind, sort them, assign
// page, row and column, choose the page, then place it. Listed parts that are still locked keep
// their visible flag but get no slot, so they stay parked and disabled.
void ShipPartsPanel::showCategory(int tag) {
    drawNode_->clearShapes();
    engine::logMessage("change parts_category: %d", tag);
    const int32_t unitType = categoryUnitType(tag);
    for (GuiBuilderPartButton* button : buttons_) {
        parkButton(button);
        if (unitType >= 0) {
            button->setVisible(button->unitType() == unitType);
        }
    }

    std::vector<GuiBuilderPartButton*> shown;
    for (GuiBuilderPartButton* button : buttons_) {
        const PartSpec* spec = button->spec();
        if (button->isVisible() && spec != nullptr && spec->unlock_state == PartUnlocked) {
            shown.push_back(button);
        }
    }
    // The stable sort keeps parts of equal width and score in the order their buttons were made,
    // so they do not swap places between calls.
    std::stable_sort(shown.begin(), shown.end(), comesBefore);

    layout_.clear();
    int page = 1;
    int row = 0;
    int column = 0;
    int onPage = 0;
    int32_t lastCode = -1;
    for (GuiBuilderPartButton* button : shown) {
        // Four parts of one size take columns 0 to 2 of row 1 and column 0 of row 2. A following
        // part of another size starts row 3, even though row 2 has room.
        bool newRow = row == 0 || column == 3 || button->sizeCode() != lastCode;
        // Seven parts of seven sizes need seven rows, so the last goes to row 1 of page 2 although
        // page 1 holds only six parts.
        if (onPage == partsPerPage || (newRow && row == rowsPerPage)) {
            ++page;
            row = 0;
            onPage = 0;
            newRow = true;
        }
        if (newRow) {
            ++row;
            column = 0;
        }
        layout_.push_back(Slot{button, page, row, column});
        ++column;
        ++onPage;
        lastCode = button->sizeCode();
    }
    // Slots are appended in page order, so the last one carries the number of pages.
    pageCount_ = layout_.empty() ? 0 : layout_.back().page;

    // A new category opens on its first page; the same one stays where it
    // was, unless a size filter asks for the page of its first part.
    if (tag != category_) {
        page_ = 1;
    }
    if (sizeFilter_ != -1) {
        for (const Slot& slot : layout_) {
            if (paletteSizeFilter(slot.button->unitType(), slot.button->sizeCode()) == sizeFilter_) {
                page_ = slot.page;
                break;
            }
        }
        // The filter works once: it is cleared even when no part matched, and the page is then
        // left as chosen above.
        sizeFilter_ = -1;
    }
    // With no pages the upper bound is raised to 1, because std::clamp needs a lower bound no
    // greater than the upper one.
    page_ = std::clamp(page_, 1, std::max(pageCount_, 1));
    // Stored only now, since the page choice above compares the new tag with the old category.
    category_ = tag;
    layOutPage();
    emptyLabel_->setOpacity(pageCount_ == 0 ? 255 : 0);
    for (GuiSwitch* toggle : switches_) {
        // Setting the switches here keeps them right when the category is changed by code rather
        // than by a press.
        toggle->setOn(toggle->getTag() == tag);
    }
    markNewestParts();
}

void ShipPartsPanel::showPage(int page) {
    page_ = std::clamp(page, 1, std::max(pageCount_, 1));
    layOutPage();
}

void ShipPartsPanel::layOutPage() {
    const float columns[] = {width_ / 4.0f - 10.0f, width_ / 2.0f, 3.0f * width_ / 4.0f + 10.0f};
    // This is the place of row 1, column 0, (42.5, 400); the page's buttons fan out from there to
    // their own cells.
    const Point entry(width_ / 4.0f - 10.0f, height_ - 20.0f);
    for (const Slot& slot : layout_) {
        GuiBuilderPartButton* button = slot.button;
        // Parking disables the button and clears its tooltip, so the enabled state has to be set
        // again afterwards for those on the page.
        parkButton(button);
        if (slot.page != page_) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        button->setDisabled(!usableInClass(*button));
        button->setAnchorPoint(Point(0.5f, 1.0f));
        button->setPosition(entry);
        const Point place(columns[slot.column], height_ - static_cast<float>(rowStep * slot.row) + 40.0f);
        button->startAction(MoveToNonLinear::create(0.5f, place));
    }
    updatePageControls();
}

void ShipPartsPanel::updatePageControls() {
    const bool paged = pageCount_ > 1;
    if (previousPage_ != nullptr) {
        previousPage_->setVisible(paged);
        previousPage_->setDisabled(!paged || page_ <= 1);
    }
    if (nextPage_ != nullptr) {
        nextPage_->setVisible(paged);
        nextPage_->setDisabled(!paged || page_ >= pageCount_);
    }
    if (pageLabel_ != nullptr) {
        char text[32];
        // Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so 32 is
        // enough.
        std::snprintf(text, sizeof(text), "%d/%d", page_, std::max(pageCount_, 1));
        pageLabel_->setLabelText(text);
        pageLabel_->setVisible(paged);
        // The new text can change the label's width, so it is aligned again after each change.
        alignToPixels(pageLabel_);
    }
}

void ShipPartsPanel::setShipClass(int32_t shipClass) {
    shipClass_ = shipClass;
    if (buttons_.empty()) {
        return;
    }
    // Only the current page is updated; other pages take the new class from layOutPage when they
    // are turned to.
    for (const Slot& slot : layout_) {
        if (slot.page == page_) {
            slot.button->setDisabled(!usableInClass(*slot.button));
        }
    }
    markNewestParts();
}

// Hides every marker first, so a dot moves when a newer part arrives. With a starting number of
// 100 and reactors 40, 100 and 103, the dot goes to 103; if only 40 exists, that kind has none.
// The search covers buttons of every category, shown or not.
void ShipPartsPanel::markNewestParts() {
    const PlayerProfile* profile = GameState::instance().profile;
    if (buttons_.empty() || profile == nullptr) {
        return;
    }
    for (GuiBuilderPartButton* button : buttons_) {
        if (button->marker() != nullptr) {
            button->marker()->setVisible(false);
        }
    }
    for (int32_t type : {UNIT_SHIP_PART_TURRET_BASIC, UNIT_SHIP_PART_TURRET_LASER, UNIT_SHIP_PART_TURRET_MISSILE,
                         UNIT_SHIP_PART_REACTOR, UNIT_SHIP_PART_ENGINE, UNIT_SHIP_PART_SHIELD_GENERATOR,
                         UNIT_SHIP_PART_DAMAGE_ABSORBER}) {
        GuiBuilderPartButton* newest = nullptr;
        for (GuiBuilderPartButton* button : buttons_) {
            if (button->unitType() == type && button->partId() > 0 &&
                button->partId() >= profile->partIdWhenTechTreeCreated &&
                (newest == nullptr || button->partId() > newest->partId())) {
                newest = button;
            }
        }
        if (newest != nullptr && newest->marker() != nullptr) {
            newest->marker()->setVisible(true);
        }
    }
}

// Category switches act on the press, page arrows on the release. The page may step to 0 or past
// the end here, since showPage clamps it.
void ShipPartsPanel::widgetEvent(int widgetTag, int eventCode, engine::Node*) {
    if (eventCode == GuiEventPressed && widgetTag >= firstCategory && widgetTag <= lastCategory) {
        showCategory(widgetTag);
    } else if (eventCode == GuiEventReleased && widgetTag == nextPageTag) {
        showPage(page_ + 1);
    } else if (eventCode == GuiEventReleased && widgetTag == previousPageTag) {
        showPage(page_ - 1);
    }
}

}  // namespace game
