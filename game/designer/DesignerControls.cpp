/*
 * Builds the designer's on-screen controls: the statistics, price and command panels, the window
 * buttons, the key help and the option switches. create() runs init(), which builds the groups in
 * turn and gives up at the first failure. Panels go through makePanel and buttons through
 * makeButton, so both are announced or recorded in one place; the host's callbacks, listener and
 * optional window menu connect them to the surrounding window. Afterwards showFigures feeds new
 * figures to the counters, showPowerBalanceState colours the power balance, and switches and
 * buttons are looked up by tag.
 */
#include "game/designer/DesignerControls.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/InitPartBalance.h"
#include "game/designer/DesignFigures.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiSwitch.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/LabelCounter.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"

namespace game {

using engine::Point;

namespace {

constexpr float specsWidth = 170.0f;
constexpr float specsHeight = 450.0f;
constexpr float specsRowStep = 72.0f;
constexpr float counterBoxHeight = 56.0f;
constexpr float switchPanelWidth = 140.0f;
constexpr float switchStep = 64.0f;
constexpr float helpLineHeight = 28.0f;
// The counters' value and title stand this tall together (title 15 above
// the value, in fonts of 19 and 22 rows).
constexpr float counterBlockHeight = 34.0f;

// A frame with its corners cut, as the specs and command panels have.
std::vector<Point> bevelledOutline(float width, float height, float cut) {
    // The eight corners run clockwise from the lower left, with y pointing up. For 170 by 450 and
    // a cut of 10 they begin (0, 10), (0, 440), (10, 450), (160, 450). The cut should stay below
    // half of the shorter side, or the edges cross.
    return {{0.0f, cut},   {0.0f, height - cut}, {cut, height},        {width - cut, height},
            {width, height - cut}, {width, cut}, {width - cut, 0.0f}, {cut, 0.0f}};
}

// The counter's slot travels with its title, so the order of a table of these decides only the
// layout and not the index into counters_.
struct CounterSetup {
    DesignerControls::Counter which;
    const char* title;
    bool reversed;
};

}  // namespace

// These texts describe what the key handlers do and are not generated from them, so a changed key
// binding needs a change here too. The array size is part of the return type.
const std::array<const char*, 7>& DesignerControls::helpLines() {
    // The keys the designer acts on ('m' mirrors, 'x' snaps, 'c' centres).
    static const std::array<const char*, 7> lines = {
        "'q' = move point/ part closest to cursor", "'e' = add point to shape to cursor position",
        "'del' = erase point closest to cursor",    "'r' = rotate turret closest to cursor",
        "'m' = toggle mirror parts",                "'x' = toggle snap to grid",
        "'c' = center view to build area",
    };
    return lines;
}

DesignerControls::DesignerControls(engine::Size screen, DesignerControlsHost host)
    : screen_(screen), host_(std::move(host)) {}

// Returns null when any group fails to build, after giving back the half-built node. On success
// the node is autoreleased, so the caller has to add it to a parent or retain it to keep it.
DesignerControls* DesignerControls::create(engine::Size screen, DesignerControlsHost host) {
    auto* controls = new DesignerControls(screen, std::move(host));
    if (!controls->init()) {
        controls->release();
        return nullptr;
    }
    return engine::autoreleased(controls);
}

bool DesignerControls::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // Marks the targets as not yet shown, so that a first figure of 0 still differs and reaches
    // its counter in showFigures.
    targets_.fill(-1.0f);
    // The shared menu has to exist before the groups are built: buildTopButtons may fall back on
    // it, and buildImportAndOrientation puts its buttons there.
    menu_ = GuiMenu::create(host_.listener);
    addChildWithZ(menu_, 5);
    // The chain stops at the first group that returns false, so later groups are not attempted.
    return buildSpecs() && buildPriceAndCommands() && buildTopButtons() && buildHelp() && buildSwitches() &&
           buildImportAndOrientation();
}

// Accepts null and a host without the callback; in both cases nothing is registered.
void DesignerControls::registerWidget(engine::Node* node) {
    if (node != nullptr && host_.addPanelWidget) {
        host_.addPanelWidget(node);
    }
}

// The panel hangs from its top right corner, so callers give that corner in screen coordinates and
// place children from the panel's lower left. Returns null if the frame cannot be made, in which
// case nothing has been added or registered.
engine::Node* DesignerControls::makePanel(float width, float height, Point topRight) {
    GuiWindow* frame = createPanelFrame(bevelledOutline(width, height, 10.0f), cornerDecorLines(width, height), 0.0f);
    if (frame == nullptr) {
        return nullptr;
    }
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(width, height));
    panel->setAnchorPoint(Point(1.0f, 1.0f));
    panel->setPosition(topRight);
    // The negative z order puts the frame behind whatever the callers add to the panel.
    panel->addChildWithZ(frame, -1);
    addChild(panel);
    registerWidget(panel);
    if (host_.addBlurWindow) {
        host_.addBlurWindow(panel);
    }
    return panel;
}

bool DesignerControls::buildSpecs() {
    // The panel's right edge is 10 in from the screen's, and it spans from 170 to 620 below the
    // top. The price panel starts at 628 and the command panel at 684, so a change of specsHeight
    // means moving those as well.
    specs_ = makePanel(specsWidth, specsHeight, Point(screen_.width - 10.0f, screen_.height - 170.0f));
    if (specs_ == nullptr) {
        return false;
    }
    alignToPixels(createLabel("futurism_19p.fnt", "specs", Point(0.5f, 1.0f), Point(specsWidth / 2.0f, specsHeight - 8.0f),
                              specs_, noZOrder, 1.0f));
    const DesignerStatisticMaxima& bars = partBalanceConstants().designerBars;
    // Top to bottom; vertex count and armour share a row, weapons below.
    const CounterSetup setups[] = {{Mass, "mass", true},          {Mobility, "mobility", false},
                                   {PowerBalance, "power balance", false}, {Shield, "shield", false},
                                   {VertexCount, "vertex count", true},     {Armour, "armor", false},
                                   {Weapons, "weapons", false}};
    // Runs parallel to setups, entry by entry. Row 0 is centred at 450 - 70 = 380, the shared row
    // 4 at 92 and row 5 at 20.
    const int rows[] = {0, 1, 2, 3, 4, 4, 5};
    int index = 0;
    for (const CounterSetup& setup : setups) {
        const float y = specsHeight - 70.0f - specsRowStep * static_cast<float>(rows[index++]);
        GuiWindow* box = createValueBox(specsWidth - 24.0f, counterBoxHeight);
        LabelCounter* counter = LabelCounter::create();
        if (box == nullptr || counter == nullptr) {
            return false;
        }
        box->setPosition(Point(specsWidth / 2.0f, y));
        specs_->addChild(box);
        counter->displayFormat = LabelCounter::formatWholeNumber;
        counter->centered = true;
        counter->colorReversed = setup.reversed;
        counter->setTitle(setup.title);
        // The title must be set first, because its width decides the horizontal position. Half of
        // it is taken off the panel's middle, and the block is lowered by half its height: y 380
        // gives 363. Rounding keeps the text on whole pixels.
        const float titleWidth = counter->titleLabel->getContentSize().width;
        counter->setPosition(Point(std::round(specsWidth / 2.0f - titleWidth / 2.0f),
                                   std::round(y - counterBlockHeight / 2.0f)));
        specs_->addChild(counter);
        counters_[setup.which] = counter;
        // Vertex count is built but hidden, which leaves its row to the armour. Weapons is hidden
        // as well; both still have counters, so the lines below can set them up.
        const bool shown = setup.which != VertexCount && setup.which != Weapons;
        box->setVisible(shown);
        counter->setVisible(shown);
    }
    // These lines use the slots without a null check, which relies on the loop above having filled
    // each of them.
    counters_[Mass]->colorRange = bars.mass;
    // The power balance is coloured by its sign (showPowerBalanceState).
    counters_[PowerBalance]->colorRange = -1.0f;
    counters_[VertexCount]->colorRange = 128.0f;
    counters_[VertexCount]->duration = 0.25f;
    counters_[Mobility]->colorRange = 100.0f;
    counters_[Mobility]->showPercent = true;
    counters_[Shield]->colorRange = bars.shield;
    counters_[Weapons]->colorRange = 0.0f;
    counters_[Armour]->colorRange = bars.armour;
    for (LabelCounter* counter : counters_) {
        // The price counter is made later, in buildPriceAndCommands, so its slot has to be skipped
        // here.
        if (counter != nullptr) {
            counter->setTargetValue(0.0f);
        }
    }
    return true;
}

bool DesignerControls::buildPriceAndCommands() {
    engine::Node* price = makePanel(specsWidth, 46.0f, Point(screen_.width - 10.0f, screen_.height - 628.0f));
    LabelCounter* counter = LabelCounter::create();
    if (price == nullptr || counter == nullptr) {
        return false;
    }
    counter->setFonts("futurism_16p.fnt", "futurism_24p.fnt");
    counter->displayFormat = LabelCounter::formatWholeNumber;
    counter->centered = true;
    counter->colorRange = -1.0f;
    // The price takes the same negative range as the power balance and a fixed green, so its
    // colour does not depend on the amount.
    counter->valueLabel->setColor(engine::RgbColor{0, 255, 0});
    counter->setPosition(Point(specsWidth / 2.0f + 12.0f, 9.0f));
    counter->setTargetValue(0.0f);
    price->addChild(counter);
    counters_[Price] = counter;
    createGlowSymbol("resource_symbol_64.png", Point(0.0f, 0.5f), Point(14.0f, 23.0f), price, noZOrder, 0.4f);

    engine::Node* commands = makePanel(specsWidth, 84.0f, Point(screen_.width - 10.0f, screen_.height - 684.0f));
    if (commands == nullptr) {
        return false;
    }
    alignToPixels(createLabel("futurism_19p.fnt", "commands", Point(0.5f, 1.0f), Point(specsWidth / 2.0f, 80.0f),
                              commands, noZOrder, 1.0f));
    GuiMenu* menu = GuiMenu::create(host_.listener);
    commands->addChild(menu);
    const struct {
        int tag;
        const char* image;
        const char* tooltip;
    } entries[] = {{SaveTag, "save_icon_64.png", "save ship design"},
                   {ResetTag, "reset_symbol.png", "reset the ship to previously saved state"},
                   {EraseTag, "trash_can.png", "erase currently saved design"}};
    // Three buttons, 50 apart, centred in the panel: with a width of 170 they stand at 35, 85 and
    // 135. A fourth entry would need a new starting point.
    float x = specsWidth / 2.0f - 50.0f;
    for (const auto& entry : entries) {
        GuiButton* button = makeButton(menu, entry.tag, 40, entry.image, 1.0f, entry.tooltip);
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(Point(x, 28.0f));
        registerWidget(button);
        x += 50.0f;
    }
    return true;
}

// Creates the button, adds it to the given menu and records it in the first free slot of buttons_,
// where button() looks it up by tag. The builders here make eight in total, and one that finds no
// free slot would work in its menu but not be found by tag. Position and registration are left to
// the caller.
GuiButton* DesignerControls::makeButton(GuiMenu* menu, int tag, int side, const char* image, float imageScale,
                                        const char* tooltip) {
    GuiButton* button = createIconButton(tag, side, side, image);
    if (button == nullptr) {
        return nullptr;
    }
    if (engine::Node* picture = button->getImage()) {
        // Multiplies the scale the picture already has instead of replacing it, so imageScale is
        // relative to the fit made by createIconButton.
        picture->setScale(picture->getScale() * imageScale);
    }
    button->tooltip = tooltip;
    menu->addWidget(button);
    for (GuiButton*& slot : buttons_) {
        if (slot == nullptr) {
            slot = button;
            break;
        }
    }
    return button;
}

bool DesignerControls::buildTopButtons() {
    // Without a window menu from the host, the buttons go into this node's own menu.
    GuiMenu* menu = host_.windowMenu != nullptr ? host_.windowMenu : menu_;
    GuiButton* galaxy = makeButton(menu, GalaxyMapTag, 50, "galaxy_map_symbol.png", 0.8f, "galaxy map");
    GuiButton* research = makeButton(menu, ResearchTag, 50, "research_symbol.png", 0.7f, "research ship parts");
    GuiButton* help = makeButton(menu, HelpTag, 40, "question_mark.png", 1.0f, "show help");
    if (galaxy == nullptr || research == nullptr || help == nullptr) {
        return false;
    }
    galaxy->setAnchorPoint(Point(0.0f, 0.0f));
    galaxy->setPosition(Point(10.0f, 10.0f));
    research->setAnchorPoint(Point(0.0f, 0.0f));
    research->setPosition(Point(70.0f, 10.0f));
    help->setAnchorPoint(Point(1.0f, 0.0f));
    help->setPosition(Point(screen_.width - 10.0f, 10.0f));
    return true;
}

bool DesignerControls::buildHelp() {
    // The labels are made before the panel because its width comes from the widest one. They have
    // no parent until the second loop adds them.
    float width = 0.0f;
    std::vector<engine::LabelBMFont*> lines;
    for (const char* text : helpLines()) {
        engine::LabelBMFont* line = createLabel("futurism_24p.fnt", text, Point(0.0f, 1.0f), Point(), nullptr,
                                                noZOrder, 1.0f);
        width = std::max(width, line->getContentSize().width);
        lines.push_back(line);
    }
    // Adds 18 of margin on each side, matching the x of the lines below. Seven lines give a height
    // of 44 + 196 + 12 = 252.
    width = std::ceil(width) + 36.0f;
    const float height = 44.0f + helpLineHeight * static_cast<float>(lines.size()) + 12.0f;
    // Adding the height to 60 keeps the bottom edge at 60 however many lines there are, just above
    // the help button, which ends at 50.
    help_ = makePanel(width, height, Point(screen_.width - 10.0f, 60.0f + height));
    if (help_ == nullptr) {
        return false;
    }
    alignToPixels(createLabel("whiteGlowSmall.fnt", "Controls", Point(0.5f, 1.0f), Point(width / 2.0f, height - 8.0f),
                              help_, noZOrder, 1.0f));
    float y = height - 44.0f;
    for (engine::LabelBMFont* line : lines) {
        line->setPosition(Point(18.0f, y));
        help_->addChild(line);
        alignToPixels(line);
        y -= helpLineHeight;
    }
    return true;
}

bool DesignerControls::buildSwitches() {
    const struct {
        int tag;
        const char* caption;
        const char* tooltip;
    } entries[] = {{SnapSwitchTag, "snap to grid", "shape points snap to the grid"},
                   {FieldOfFireSwitchTag, "field of fire", "show turret field of fires"},
                   {MirrorSwitchTag, "mirror part", "mirrors the movement and commands for part"},
                   {ShieldRangeSwitchTag, "shield range", "shows shield ranges"},
                   {ArmourAreasSwitchTag, "armor areas", "show which damage area parts are position on"},
                   {BuildDirectionSwitchTag, "build direction", "switch the building direction"}};
    // Six entries give 16 + 384 = 400. buildImportAndOrientation repeats this sum with a literal 6
    // to place its buttons below the panel, so a new switch needs a change there too.
    const float height = 16.0f + switchStep * static_cast<float>(std::size(entries));
    // The right edge at 190 leaves a gap of 10 to the specs panel, whose left edge is 180 from the
    // screen's right.
    switchPanel_ = makePanel(switchPanelWidth, height, Point(screen_.width - 190.0f, screen_.height - 170.0f));
    if (switchPanel_ == nullptr) {
        return false;
    }
    GuiMenu* menu = GuiMenu::create(host_.listener);
    switchPanel_->addChild(menu);
    std::size_t i = 0;
    for (const auto& entry : entries) {
        GuiSwitch* toggle = GuiSwitch::create(entry.tag, GuiSwitch::StyleSlide, InterfaceColors::cyan, entry.caption);
        if (toggle == nullptr) {
            return false;
        }
        toggle->tooltip = entry.tooltip;
        // The first switch has its top at 390 and is placed at y 334; the sixth is placed at 14.
        const float top = height - 10.0f - switchStep * static_cast<float>(i);
        toggle->setPosition(Point(switchPanelWidth / 2.0f - toggle->getContentSize().width / 2.0f, top - 56.0f));
        alignToPixels(toggle->getCaption());
        menu->addWidget(toggle);
        // The build direction switch joins the menu and switches_ like the others but is not
        // announced to the host as a panel widget.
        if (entry.tag != BuildDirectionSwitchTag) {
            registerWidget(toggle);
        }
        switches_[i++] = toggle;
    }
    // The lookups are used without a null check, so they must come after the loop has stored the
    // switches.
    designerSwitch(ShieldRangeSwitchTag)->setOnInstant(true);
    designerSwitch(ArmourAreasSwitchTag)->setOnInstant(false);
    return true;
}

bool DesignerControls::buildImportAndOrientation() {
    const float x = screen_.width - 190.0f - switchPanelWidth / 2.0f;
    // The switch panel is 400 high and starts 170 below the top, so it ends at 570 and the buttons
    // are centred at 620.
    const float y = screen_.height - 170.0f - (16.0f + switchStep * 6.0f) - 50.0f;
    const struct {
        int tag;
        const char* image;
        const char* tooltip;
        const char* caption;
        float x;
    } entries[] = {{OrientationTag, "build_area_orientation_indicator.png", "change build area orientation",
                    "orientation", x - 60.0f},
                   {ImportTag, "import_symbol.png", "import ship design from previous game", "import", x}};
    for (const auto& entry : entries) {
        GuiButton* button = makeButton(menu_, entry.tag, 40, entry.image, 1.0f, entry.tooltip);
        if (button == nullptr) {
            return false;
        }
        button->setAnchorPoint(Point(0.5f, 0.5f));
        button->setPosition(Point(entry.x, y));
        engine::LabelBMFont* caption = createLabel("futurism_16p.fnt", entry.caption, Point(0.5f, 1.0f),
                                                   Point(entry.x, y - 24.0f), this, noZOrder, 1.0f);
        alignToPixels(caption);
        registerWidget(button);
        if (entry.tag == OrientationTag) {
            // The orientation is not offered: the button waits hidden.
            button->setDisabled(true);
            button->setVisible(false);
            caption->setVisible(false);
        }
    }
    return true;
}

// Returns null for an unknown tag or before the switches are built, so callers have to check
// unless they know the switch exists.
GuiSwitch* DesignerControls::designerSwitch(int tag) const {
    for (GuiSwitch* toggle : switches_) {
        if (toggle != nullptr && toggle->getTag() == tag) {
            return toggle;
        }
    }
    return nullptr;
}

// A tag without a switch is ignored.
void DesignerControls::setSwitch(int tag, bool on) {
    if (GuiSwitch* toggle = designerSwitch(tag)) {
        toggle->setOn(on);
    }
}

// Finds only buttons made through makeButton; the result is null if no recorded button has the
// tag.
GuiButton* DesignerControls::button(int tag) const {
    for (GuiButton* candidate : buttons_) {
        if (candidate != nullptr && candidate->getTag() == tag) {
            return candidate;
        }
    }
    return nullptr;
}

// Gives a position only, 30 in from the right and 45 down from the top; no selector is built here.
Point DesignerControls::classSelectorPlace() const { return Point(screen_.width - 30.0f, screen_.height - 45.0f); }

// Can be called repeatedly with unchanged figures: a counter gets a new target only when its value
// differs from the last one sent. Weapons is not updated here and keeps the 0 set in buildSpecs.
void DesignerControls::showFigures(const DesignFigures& figures, int halfOutlinePoints) {
    const auto target = [this](Counter which, float value) {
        if (counters_[which] != nullptr && targets_[which] != value) {
            targets_[which] = value;
            counters_[which]->setTargetValue(value);
        }
    };
    target(Mass, figures.mass);
    // The full outline is twice the half with one point counted once, so 5 half-outline points
    // show as 9.
    target(VertexCount, static_cast<float>(2 * halfOutlinePoints - 1));
    target(Mobility, figures.mobility);
    target(Shield, figures.shieldTotal);
    target(Armour, figures.health);
    target(PowerBalance, figures.powerBalance);
    target(Price, figures.price);
}

// The pulse depends on gameClock, so this has to be called regularly to animate. A balance of
// exactly zero counts as positive and is shown in steady green.
void DesignerControls::showPowerBalanceState(float powerBalance, float gameClock) {
    LabelCounter* counter = counters_[PowerBalance];
    if (counter == nullptr || counter->valueLabel == nullptr) {
        return;
    }
    if (powerBalance < 0.0f) {
        counter->valueLabel->setColor(engine::RgbColor{255, 0, 0});
        // The sine plus one runs from 0 to 2, so the opacity swings between 100 and 255 and fits
        // the eight-bit cast. One pulse takes about 2.5 units of the clock.
        const float opacity = 100.0f + 77.5f * (std::sin(2.5f * gameClock) + 1.0f);
        counter->valueLabel->setOpacity(static_cast<uint8_t>(opacity));
    } else {
        counter->valueLabel->setColor(engine::RgbColor{0, 255, 0});
        // Restores full opacity, which the pulse may have left at a lower value when the balance
        // recovered.
        counter->valueLabel->setOpacity(255);
    }
}

}  // namespace game
