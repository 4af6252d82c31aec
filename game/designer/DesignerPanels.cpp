/*
 * Builds the ship designer's side panels, lets the window reach them through callbacks, and
 * redraws the overlays on the design every frame. attach() makes the node, build() creates the
 * panels with lambdas that read the window's current state, and fillHost() then points the
 * window's host entries back at the panels, so it must come after a successful build(). In a
 * frame, step() clears three shared draw nodes, has the rotator, fields of fire and placement ring
 * draw into them, and gives the glow new input in screen coordinates, which draw() later shows.
 */
#include "game/designer/DesignerPanels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/ShipDesignPart.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/designer/ArmourGroupSet.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerController.h"
#include "game/designer/DesignerControls.h"
#include "game/designer/DesignerGlow.h"
#include "game/designer/GuiBuilderPartButton.h"
#include "game/designer/PartRotator.h"
#include "game/designer/PowerLineRouter.h"
#include "game/designer/ShieldCoverage.h"
#include "game/designer/ShipBuilder.h"
#include "game/designer/ShipBuilderHoverNode.h"
#include "game/designer/ShipPartInfoPanel.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// The fields of fire fade out this long after their switch goes off (s).
constexpr float fieldsOfFireFade = 0.5f;

// Both bounds are exclusive: a laser turret with a fov of 90 qualifies, while one with 0 or 360
// has no sector to aim and is left out.
bool showsHeldFieldOfFire(const PartSpec& spec) {
    const int32_t type = spec.unit_type;
    return (type == UNIT_SHIP_PART_TURRET_BASIC || type == UNIT_SHIP_PART_TURRET_MISSILE ||
            type == UNIT_SHIP_PART_TURRET_LASER || type == UNIT_SHIP_PART_SHIELD_GENERATOR) &&
           spec.fov > 0.0f && spec.fov < 360.0f;
}

// Where a placed part's picture stands (an engine's squares lie above its
// drop point).
Point pictureCentre(const ShipDesignPart& part) {
    Point centre = part.position;
    if (part.unitType == UNIT_SHIP_PART_ENGINE) {
        // The offset is in design coordinates, added before the caller converts to the screen, so
        // it follows the view's zoom. An engine dropped at y 100 gets its picture at y 132.
        centre.y += 32.0f;
    }
    return centre;
}

}  // namespace

DesignerPanels::DesignerPanels(ShipBuilder& window) : window_(window) {}

// Gives back the references build() took with retain(). The pointers are still null when build()
// stopped before making the nodes, hence the check.
DesignerPanels::~DesignerPanels() {
    for (engine::DrawNode* node : {fills_, outlines_, marks_}) {
        if (node != nullptr) {
            node->release();
        }
    }
}

// On failure the node is released before it was ever added to the window, and the window's host
// entries stay as they were, because fillHost() runs only after build() succeeded.
DesignerPanels* DesignerPanels::attach(ShipBuilder& window) {
    auto* panels = new DesignerPanels(window);
    if (!panels->init() || !panels->build()) {
        engine::logMessage("THE DESIGNER'S PANELS COULD NOT BE BUILT");
        panels->release();
        return nullptr;
    }
    // Hands the creation reference to the autorelease pool; from addChildWithZ on, the window's
    // child list keeps the node alive.
    engine::autoreleased(panels);
    panels->setTag(nodeTag);
    window.addChildWithZ(panels, zOrder);
    panels->fillHost();
    // Without a profile or its tech tree there is nothing to make part buttons from, so the
    // palette waits for a later rebuildPartList().
    if (window.profile() != nullptr && window.profile()->techTree != nullptr) {
        panels->rebuildPartList();
    }
    panels->showFigures();
    return panels;
}

DesignerPanels* DesignerPanels::of(ShipBuilder& window) {
    return dynamic_cast<DesignerPanels*>(window.findChildByTag(nodeTag));
}

bool DesignerPanels::build() {
    const engine::Size screen = window_.getContentSize();
    DesignModel& model = window_.model();

    // This view is shared with the palette. Its entries are functions, not stored values, so a
    // dragged part follows the pointer, zoom and mirror mode as they change.
    dragView_ = std::make_shared<PartDragView>();
    dragView_->iconLayer = &window_;
    dragView_->pointer = [this] { return window_.mousePosition; };
    dragView_->zoom = [this] { return window_.model().view().zoom; };
    dragView_->axisScreenX = [this] { return window_.model().view().axisScreenX(); };
    dragView_->mirrorMode = [this] { return window_.model().placement().mirrorMode; };

    ShipPartsPanelHost paletteHost;
    paletteHost.partListener = &window_;
    paletteHost.dragView = dragView_;
    paletteHost.addPanelWidget = [this](engine::Node* widget) { window_.addPanelWidget(widget); };
    paletteHost.showPartInfo = [this](int32_t partId) {
        // The palette is created before the information panel, so a call arriving during its
        // creation would find partInfo_ still null.
        if (partInfo_ != nullptr) {
            partInfo_->showPart(partId);
        }
    };
    palette_ = ShipPartsPanel::create(paletteHost);
    partInfo_ = ShipPartInfoPanel::create();

    DesignerControlsHost controlsHost;
    controlsHost.listener = &window_;
    controlsHost.windowMenu = window_.windowMenu;
    controlsHost.addPanelWidget = [this](engine::Node* widget) { window_.addPanelWidget(widget); };
    controlsHost.addBlurWindow = [this](engine::Node* panel) { window_.addBlurWindow(panel); };
    controls_ = DesignerControls::create(screen, controlsHost);

    glow_ = DesignerGlow::create(screen);
    if (palette_ == nullptr || partInfo_ == nullptr || controls_ == nullptr || glow_ == nullptr) {
        return false;
    }

    // The palette and the part information down the left edge, under their titles.
    const float left = 10.0f;
    // The palette's top edge stays 60 below the top of the screen whatever its height: on a screen
    // 768 high, a palette 400 high stands at y 308. The information panel is placed from that
    // position, 40 below it, so the palette must be positioned first.
    palette_->setPosition(Point(left, screen.height - 60.0f - palette_->getContentSize().height));
    window_.addPanel(palette_);
    partInfo_->setPosition(Point(left, palette_->getPositionY() - 40.0f - ShipPartInfoPanel::height));
    window_.addPanel(partInfo_);
    window_.addChildWithZ(controls_, 10);
    window_.setCommandButtons(controls_->button(DesignerControls::HelpTag),
                              controls_->button(DesignerControls::ResearchTag));

    // The extra retain() keeps these pointers valid until the destructor, independently of the
    // child list. They must exist before the rotator's host is filled below, which copies the
    // pointers.
    for (engine::DrawNode** node : {&fills_, &outlines_, &marks_}) {
        *node = engine::DrawNode::create();
        (*node)->retain();
        addChild(*node);
    }
    marks_->installAntialiasProgram();

    PartRotatorHost rotatorHost;
    rotatorHost.model = &model;
    rotatorHost.pointer = [this] { return window_.mousePosition; };
    rotatorHost.gameClock = [this] { return window_.gameClock(); };
    rotatorHost.windowClock = [this] { return window_.windowClock; };
    rotatorHost.showInfoMessage = [this](const std::string& text, float seconds, int sound) {
        window_.showInfoMessage(text, seconds, sound);
    };
    rotatorHost.showAllFieldsOfFire = [this] { return window_.controller().showFieldsOfFire(); };
    rotatorHost.showAllOnTime = [this] { return window_.controller().fieldsOfFireOnTime(); };
    rotatorHost.showAllOffTime = [this] { return window_.controller().fieldsOfFireOffTime(); };
    rotatorHost.outlineNode = outlines_;
    rotatorHost.fillNode = fills_;
    rotatorHost.antialiasNode = marks_;
    rotator_ = PartRotator::create(rotatorHost);
    addChild(rotator_);
    rotator_->endRotation();

    HoverInfoSource source;
    source.hoveredPart = [this]() -> const ShipDesignPart* {
        const CursorTarget& target = window_.controller().cursorTarget();
        // The target's part pointer counts only while isPart is set; otherwise the hover text is
        // told that no part is hovered.
        return target.isPart ? target.part : nullptr;
    };
    source.armourGroup = [this](int32_t id) { return window_.model().armourGroups().group(id); };
    source.shieldGroups = [this] { return window_.controller().shieldLinks(); };
    source.pointer = [this] { return window_.mousePosition; };
    hover_ = ShipBuilderHoverNode::create(source);
    addChild(hover_);
    selector_ = ShipPartSelector::create();
    addChild(selector_);
    return true;
}

// The lambdas keep this pointer and use the palette, information panel, rotator and controls
// directly, so build() must have succeeded first.
void DesignerPanels::fillHost() {
    ShipBuilderHost& host = window_.host();
    host.palettePartOf = [](engine::Node* sender) -> const PalettePart* {
        // A sender that is not a palette button fails the cast and gives null, so callers can pass
        // any node.
        const auto* button = dynamic_cast<GuiBuilderPartButton*>(sender);
        return button != nullptr ? &button->palettePart() : nullptr;
    };
    host.heldPalettePart = [this]() -> const PalettePart* {
        const GuiBuilderPartButton* held = palette_->heldButton();
        return held != nullptr ? &held->palettePart() : nullptr;
    };
    host.hoveredPalettePart = [this] {
        const GuiBuilderPartButton* hovered = palette_->hoveredButton();
        return hovered != nullptr ? hovered->partId() : -1;
    };
    // A placed part can be picked up only if the palette has a button for its part id.
    host.partPickable = [this](const ShipDesignPart& part) { return palette_->buttonFor(part.partId) != nullptr; };
    host.showPartInfo = [this](int32_t partId) { partInfo_->showPart(partId); };
    host.beginRotation = [this](ShipDesignPart& part) { rotator_->beginRotation(part); };
    host.endRotation = [this] { rotator_->endRotation(); };
    host.rotating = [this] { return rotator_->rotating(); };
    host.updatePanels = [this](float dt) { step(dt); };
    // Placed parts have no picture of their own: this borrows the one of the palette button with
    // the same part id and sets it up for the given part. Two parts with one id therefore share a
    // node that holds the settings of the latest call, so a caller must finish with it before
    // asking for the next part.
    host.placedPartNode = [this](const ShipDesignPart& part) -> engine::Node* {
        const GuiBuilderPartButton* button = palette_->buttonFor(part.partId);
        engine::NodeRGBA* picture = button != nullptr ? button->partPicture() : nullptr;
        if (picture == nullptr) {
            return nullptr;
        }
        const DesignerView& view = window_.model().view();
        const PartEditState* state = window_.model().editState(part);
        const float placed = state != nullptr ? state->placementTime : 0.0f;
        // A new part fades in over half a second: placed at 10.0 and asked for at 10.25, it gets
        // 0.5, which with a controller factor of 1 gives opacity 127. The clamp holds the part's
        // own share at 1 afterwards. A part without edit state counts as placed at time 0.
        const float fade = std::clamp((window_.windowClock - placed) * 2.0f, 0.0f, 1.0f) *
                           window_.controller().fadeFactor();
        picture->setPosition(view.toScreen(pictureCentre(part)));
        picture->setScale(view.zoom);
        picture->setRotation(part.rotation);
        picture->setOpacity(static_cast<uint8_t>(fade * 255.0f));
        return picture;
    };
    host.setSwitch = [this](int tag, bool on) { controls_->setSwitch(tag, on); };
    host.figuresChanged = [this] { showFigures(); };
    host.shipClassChanged = [this](int32_t shipClass) {
        palette_->setShipClass(shipClass);
        // Showing the current category again makes the visible page take up the class just set.
        palette_->showCategory(palette_->currentCategory());
    };
    host.partRemoving = [this](const ShipDesignPart& part) { rotator_->partRemoving(part); };

    host.showPaletteCategory = [this](int tag) { palette_->showCategory(tag); };
    host.paletteCategory = [this] { return palette_->currentCategory(); };
    host.setPaletteSizeFilter = [this](int filter) { palette_->setSizeFilter(filter); };
    host.addPartButton = [this](int32_t partId) { palette_->addPartButton(partId); };
}

void DesignerPanels::rebuildPartList() {
    // The class goes in first, so that the rebuild works with the model's present class.
    palette_->setShipClass(window_.model().shipClass());
    palette_->rebuildPartList();
}

void DesignerPanels::showFigures() {
    const DesignModel& model = window_.model();
    controls_->showFigures(model.figures(), static_cast<int>(model.outline().leftShape.size()));
}

void DesignerPanels::step(float dt) {
    // Clearing must come before everything else here, since the rotator, the fields of fire and
    // the placement ring all add shapes to these nodes and last frame's would otherwise pile up.
    for (engine::DrawNode* node : {fills_, outlines_, marks_}) {
        node->clearShapes();
    }
    rotator_->update(dt);
    drawFieldsOfFire();
    // While the pointer is over a panel the hover text is not updated, as the design beneath is
    // not what the player points at.
    if (!window_.isMouseOverPanel()) {
        hover_->update(dt);
    }
    const GuiBuilderPartButton* held = palette_->heldButton();
    selector_->active = held != nullptr;
    if (held != nullptr) {
        const engine::Size footprint = partSizeToPixels(held->sizeCode());
        // Half the longer side of the footprint, scaled to the screen: a 64 by 32 part at zoom 0.5
        // gives 0.5 * 64 * 0.5 = 16. The cast drops any fraction.
        selector_->ringRadius = static_cast<int32_t>(0.5f * std::max(footprint.width, footprint.height) *
                                                     window_.model().view().zoom);
        selector_->setPosition(window_.mousePosition);
    }
    selector_->drawRangeRing(marks_);
    controls_->showPowerBalanceState(window_.model().figures().powerBalance, window_.gameClock());
    renderGlow();
}

void DesignerPanels::drawFieldsOfFire() {
    const DesignerController& controller = window_.controller();
    const float off = controller.fieldsOfFireOffTime();
    // An off time of 0 means there is no switch-off to fade from. Switched off at 20.0, the fields
    // are still drawn at 20.4 and no longer at 20.5, which leaves the rotator time to fade them.
    if (controller.showFieldsOfFire() || (off > 0.0f && window_.windowClock - off < fieldsOfFireFade)) {
        rotator_->drawAllFieldsOfFire();
    }
    const GuiBuilderPartButton* held = palette_->heldButton();
    const PartSpec* spec = held != nullptr ? held->spec() : nullptr;
    // The held part's own field shows whether or not the switch is on, but not over a panel, where
    // the part cannot be aimed at the design.
    if (spec != nullptr && showsHeldFieldOfFire(*spec) && !window_.isMouseOverPanel()) {
        rotator_->drawFieldOfFire(*spec, window_.mousePosition);
    }
}

// Gathers the glow's input anew from the model and controller. Points are converted with
// view.toScreen() here, so panning and zooming show in the next frame without the model changing.
void DesignerPanels::renderGlow() {
    const DesignModel& model = window_.model();
    const DesignerView& view = model.view();
    const DesignerController& controller = window_.controller();
    const DesignerColors& colors = window_.canvas()->colors();
    DesignerGlow::Frame frame;
    for (const Point& p : model.outline().hull) {
        frame.hull.push_back(view.toScreen(p));
    }
    frame.hullColor = colors.outline;
    frame.fade = controller.fadeFactor();
    frame.zoom = view.zoom;
    frame.lineColor = colors.lines;
    const TechTree* catalogue = model.catalogue();
    for (const ShipDesignPart* part : model.parts()) {
        const PartEditState* state = model.editState(*part);
        // This stands before the power line checks and their continue, so a generator that is
        // sliding or has no line still shows its arc.
        if (controller.shieldDisplay() && part->unitType == UNIT_SHIP_PART_SHIELD_GENERATOR && catalogue != nullptr) {
            if (const PartSpec* spec = catalogue->findPartSpec(part->partId)) {
                std::vector<Point> arc = shieldArcPoints(part->position, part->rotation, spec->fov, spec->range);
                for (Point& p : arc) {
                    p = view.toScreen(p);
                }
                frame.shieldArcs.push_back(std::move(arc));
            }
        }
        // A line needs two points to form a segment, and a part that is still sliding is left out
        // until it comes to rest.
        if (state == nullptr || state->sliding() || part->unitType == UNIT_SHIP_PART_DAMAGE_ABSORBER ||
            part->powerLine.size() < 2) {
            continue;
        }
        // The time since powerLineTime decides how much of the line has grown, so resetting that
        // time makes the line grow again.
        for (const auto& [from, to] : grownPowerLine(part->powerLine, window_.windowClock - state->powerLineTime)) {
            frame.powerLines.push_back({view.toScreen(from), view.toScreen(to)});
        }
    }
    for (const Point& corner : model.buildAreaCorners()) {
        frame.buildAreaFrame.push_back(view.toScreen(corner));
    }
    const HoverRing& ring = controller.hoverRing();
    if (ring.visible) {
        frame.ringCentre = ring.position;
        frame.ringRadius = ring.radius;
    }
    glow_->render(frame);
}

// True with an empty box means nothing is drawn, true with a filled box bounds the light, and
// false means no bound can be given. The box is reset first so that a caller's old value never
// remains.
bool DesignerPanels::ownDrawnBox(engine::Rect& box) const {
    box = engine::Rect();
    if (glow_ == nullptr) {
        return true;
    }
    if (!designerGlowKept) {
        return false;
    }
    box = glow_->lightBox();
    return true;
}

bool DesignerPanels::addOwnDrawing(PictureKey& key) const {
    // What draw() asks of the glow: nothing without a canvas.
    const bool drawsGlow = glow_ != nullptr && window_.canvas() != nullptr;
    // This word keeps the key of a picture with the glow apart from one without it. Without the
    // glow the word says everything, so the answer is true; otherwise the glow decides.
    key.addWord(drawsGlow ? 1u : 0u);
    return !drawsGlow || glow_->addDrawing(key);
}

void DesignerPanels::draw() {
    // The same condition as in addOwnDrawing(). The two must change together, or the key would no
    // longer describe what is drawn.
    if (glow_ != nullptr && window_.canvas() != nullptr) {
        glow_->draw();
    }
}

}  // namespace game
