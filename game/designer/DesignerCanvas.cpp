// The canvas's frame, the build area and its squares, the hull mask and the
// placed parts; the overlays are in DesignerOverlays.cpp.

#include "game/designer/DesignerCanvas.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/DesignModel.h"
#include "game/designer/DesignerController.h"
#include "game/designer/OutlineGeometry.h"
#include "game/designer/PartFootprints.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;
using engine::RgbaColorF;

// Builds a picture of a ship design in two stages. render() first refills the draw nodes with
// shapes in window coordinates, then, in a shown frame, visits those nodes into render textures. A
// key taken from the filled nodes and the placed parts' pictures decides whether the layer under
// the lights is kept, redrawn in one box or redrawn whole. That layer is then copied into the
// composite and the lights, outline and overlays go on top. The nodes must therefore be filled
// before the key is taken, and the mask and squares drawn before the under layer, which samples
// them.
bool designerCanvasKept = true;
bool designerCanvasRedrawsChangedParts = true;
bool designerCanvasRedrawsChangedShapes = true;

namespace {

// The texture unit the square program reads the hull mask from.
constexpr uint32_t maskUnit = 1;
constexpr RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};

// Placed parts are plain squares in a colour of their kind until the part
// palette gives them pictures.
RgbaColorF kindColour(int32_t unitType) {
    // The alpha of 1 here is not what gets drawn: drawPlacedParts takes only red, green and blue,
    // darkens them to 45% for the body and sets its own opacity. A basic turret's body is thus
    // (0.45, 0.279, 0.081) under a full orange rim.
    switch (unitType) {
    case UNIT_SHIP_PART_TURRET_BASIC:
        return {1.0f, 0.62f, 0.18f, 1.0f};
    case UNIT_SHIP_PART_TURRET_MISSILE:
        return {1.0f, 0.35f, 0.25f, 1.0f};
    case UNIT_SHIP_PART_TURRET_LASER:
        return {0.95f, 0.35f, 0.95f, 1.0f};
    case UNIT_SHIP_PART_ENGINE:
        return {0.3f, 0.85f, 1.0f, 1.0f};
    case UNIT_SHIP_PART_REACTOR:
        return {1.0f, 0.92f, 0.3f, 1.0f};
    case UNIT_SHIP_PART_SHIELD_GENERATOR:
        return {0.35f, 1.0f, 0.45f, 1.0f};
    case UNIT_SHIP_PART_DAMAGE_ABSORBER:
        return {0.62f, 0.7f, 0.82f, 1.0f};
    default:
        return {0.75f, 0.6f, 1.0f, 1.0f};
    }
}

engine::DrawNode* makeNode() {
    // The nodes have no parent to hold them, so the retain keeps them alive until the destructor
    // releases them. Null is passed on and makes init() fail.
    engine::DrawNode* node = engine::DrawNode::create();
    if (node != nullptr) {
        node->retain();
    }
    return node;
}

// Clears the current target (in the scissor box when one is set).
void clearToNothing() {
    // The clear colour belongs to the whole GL context, so it is read first and put back, leaving
    // later clears elsewhere with the colour they set.
    GLfloat saved[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}

engine::RenderTexture* makeTarget(engine::Size size) {
    // The texture has whole-pixel sides, so fractions are cut off: 1023.7 becomes 1023. The
    // position is the middle of the canvas, so that a target visited like a sprite covers it from
    // corner to corner; 800 by 600 gives (400, 300).
    engine::RenderTexture* target =
        engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    if (target != nullptr) {
        target->retain();
        target->setPosition(Point(size.width * 0.5f, size.height * 0.5f));
    }
    return target;
}

}  // namespace

DesignerCanvas::DesignerCanvas(engine::Size size) : size_(size) {}

DesignerCanvas* DesignerCanvas::create(engine::Size size) {
    auto* canvas = new DesignerCanvas(size);
    if (!canvas->init()) {
        delete canvas;
        return nullptr;
    }
    // The caller gets no hold of its own: it must retain the canvas or add it to a parent before
    // the autorelease pool is emptied.
    canvas->autorelease();
    return canvas;
}

bool DesignerCanvas::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(size_);
    composite_ = makeTarget(size_);
    mask_ = makeTarget(size_);
    squareLayer_ = makeTarget(size_);
    underLayer_ = makeTarget(size_);
    squareProgram_ = engine::GLProgram::createWithFiles("BlurGlow.vsh", "ship_poly_fill.fsh");
    if (composite_ == nullptr || mask_ == nullptr || squareLayer_ == nullptr || underLayer_ == nullptr ||
        squareProgram_ == nullptr) {
        engine::logMessage("SHIP BUILDER CANVAS NOT MADE");
        return false;
    }
    squareProgram_->retain();
    addChild(composite_);
    engine::logMessage("SHIP FILL MASK TEXTURE UNIFORM LOCATION: %d", squareProgram_->uniformLocation("mask_texture"));
    // Visiting squareLayer_ now runs this program, which is how drawUnderLayer cuts the squares to
    // the hull; the mask has to be bound to its unit at that moment.
    squareLayer_->getSprite()->setShaderProgram(squareProgram_);

    background_ = createSprite("builder_grid_bg.png", Point(0.5f, 0.5f), Point(size_.width * 0.5f, size_.height * 0.5f),
                               nullptr, noZOrder, 1.0f);
    // A missing backdrop is not a failure: the pointer stays null, the draw passes skip it and
    // isOpaque() answers false. Otherwise each side is stretched on its own, so an 800 wide
    // picture on a 1600 wide canvas gets a scale of 2; the floor of 1 keeps an empty picture from
    // dividing by zero.
    if (background_ != nullptr) {
        background_->retain();
        const engine::Size picture = background_->getContentSize();
        background_->setScaleX(size_.width / std::max(picture.width, 1.0f));
        background_->setScaleY(size_.height / std::max(picture.height, 1.0f));
    }
    // The arrow picture points right; turned a quarter it stands on its tail
    // above the build area, pointing the way the ship flies.
    arrow_ = createSprite("build_direction_arrow.png", Point(0.0f, 0.5f), Point(), nullptr, noZOrder, 0.5f);
    if (arrow_ != nullptr) {
        arrow_->retain();
        arrow_->setRotation(-90.0f);
        arrow_->setColor(engine::RgbColor{41, 234, 255});
    }

    // allNodes_ is what render() clears, vertexCount() sums and the destructor releases, so a new
    // node has to join this list or its shapes would pile up from frame to frame.
    for (engine::DrawNode** node : {&underlay_, &squares_, &maskShape_, &grid_, &marks_, &armour_, &power_, &parts_,
                                    &lights_, &outline_, &overlay_}) {
        *node = makeNode();
        if (*node == nullptr) {
            return false;
        }
        // Added only after the null check, so the loops over allNodes_ need none.
        allNodes_.push_back(*node);
    }
    // With one and one as factors the colour is added whole and its alpha does not weigh it, so
    // anything in this node can only fade by having its colour darkened.
    outline_->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
    return true;
}

DesignerCanvas::~DesignerCanvas() {
    for (engine::DrawNode* node : allNodes_) {
        node->release();
    }
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{mask_, squareLayer_, underLayer_, background_, arrow_}) {
        if (node != nullptr) {
            node->release();
        }
    }
    if (squareProgram_ != nullptr) {
        squareProgram_->release();
    }
    // This hold is separate from the one a parent has on the child, and keeps composite_ valid for
    // the canvas even after the window has taken it under another parent.
    if (composite_ != nullptr) {
        composite_->release();
    }
}

bool DesignerCanvas::isOpaque() const { return background_ != nullptr && background_->isVisible(); }

uint32_t DesignerCanvas::vertexCount() const {
    // Counts what the nodes hold, even if the last frame was not shown or the kept layer was
    // merely copied. The backdrop, the arrow and the parts' own pictures are not in the sum.
    uint32_t count = 0;
    for (const engine::DrawNode* node : allNodes_) {
        count += node->vertexCount();
    }
    return count;
}

std::vector<Point> DesignerCanvas::screenHull(const Frame& frame) const {
    std::vector<Point> hull;
    // Points keep their order and number, so index i here is outline point i.
    hull.reserve(frame.model->outline().hull.size());
    for (const Point& p : frame.model->outline().hull) {
        hull.push_back(frame.model->view().toScreen(p));
    }
    return hull;
}

void DesignerCanvas::quad(engine::DrawNode* node, const std::array<Point, 4>& gridCorners, const Frame& frame,
                          const RgbaColorF& fill, float borderWidth, const RgbaColorF& border) {
    // Corners come in grid coordinates and must go round the shape in order, while the border
    // width is in screen points and does not follow the zoom. Colours are expected with plain
    // alpha, since they are premultiplied here; doing it beforehand too would darken them twice.
    Point corners[4];
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = frame.model->view().toScreen(gridCorners[i]);
    }
    node->appendPolygon(corners, 4, premultiplied(fill), borderWidth, premultiplied(border));
}

// --- Frame -------------------------------------------------------------------------

void DesignerCanvas::render(const Frame& frame) {
    // Shapes are appended, so without this the last frame's would stay. How the nodes lie over
    // each other is settled by the visits in drawUnderLayer and drawLiveLayer, not by the order of
    // the calls below.
    for (engine::DrawNode* node : allNodes_) {
        node->clearShapes();
    }
    drawBuildArea(frame);
    drawSquares(frame);
    drawPlacementMarks(frame);
    drawHullMask(frame);
    drawArmourAreas(frame);
    drawTargetArmourGroup(frame);
    drawPowerLines(frame);
    drawPlacedParts(frame);
    drawHullLights(frame);
    drawOutline(frame);
    drawAddPointPreview(frame);
    drawOutlinePointMarkers(frame);
    drawPointAddedRipple(frame);
    drawShields(frame);
    drawShieldLinks(frame);
    drawCursorTarget(frame);
    drawHoverRing(frame);
    drawValidationPulses(frame);

    // The passes only feed the picture: a frame that is not shown keeps the
    // last one's.
    if (!engine::Director::instance()->isFrameShown()) {
        // Leaving before the key is taken keeps underKey_ and the live boxes as they were at the
        // last shown frame, so the next one is compared with what the textures really hold.
        return;
    }
    if (!designerCanvasKept) {
        // The mask and squares are redrawn on this path without underKey_ being updated, so the
        // kept layer is given up; switching back to keeping then starts with a whole redraw.
        hasUnderLayer_ = false;
        drawSquareLayers();
        composite_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawUnderLayer(frame);
        drawLiveLayer();
        composite_->endCapture();
        noteLiveLayer(false, engine::Rect());
        return;
    }
    UnderLayerKey key = underLayerKey(frame);
    const bool underStood = hasUnderLayer_ && key == underKey_;
    engine::Rect partsBox;
    bool squaresChanged = false;
    // The tests run left to right, so changedBox() is asked only when there is an earlier layer to
    // compare with. When it answers false, partsBox and squaresChanged may be half filled and are
    // not read.
    const bool partsOnly =
        !underStood && hasUnderLayer_ && designerCanvasRedrawsChangedParts && changedBox(key, partsBox, squaresChanged);
    if (partsOnly) {
        // Only some part pictures or shapes changed (turning, fading in,
        // growing): the layer is drawn again in the box they covered and
        // cover now, everything in it.
        if (squaresChanged) {
            // The under layer samples these two targets, so they are brought up to date in the
            // same box before it is drawn.
            drawSquareLayers(&partsBox);
        }
        // Capturing without a clear keeps the pixels outside the box. Inside it the old ones must
        // be wiped first, or half-transparent shapes would blend over their former selves and grow
        // denser with each redraw.
        underLayer_->beginCapture();
        drawInBoxes({partsBox}, size_, [this, &frame] {
            clearToNothing();
            drawUnderLayer(frame);
        });
        underLayer_->endCapture();
        ++underLayerPartDraws_;
    } else if (!underStood) {
        drawSquareLayers();
        underLayer_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawUnderLayer(frame);
        underLayer_->endCapture();
        ++underLayerDraws_;
    }
    // Stored even when the layer stood. The key is moved from here, so nothing below may read it;
    // the decisions taken from it are already in underStood and partsOnly.
    underKey_ = std::move(key);
    hasUnderLayer_ = true;
    // When the direct copy cannot be had, the composite is cleared and the layer is drawn into it
    // through its own sprite instead.
    if (!composite_->beginCaptureFromCopy(*underLayer_)) {
        composite_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        underLayer_->visit();
    }
    drawLiveLayer();
    composite_->endCapture();
    // A redraw in a box still counts as a layer that stood, because the box is passed along and
    // joined to the change. After a whole redraw the change is reported as unknown.
    noteLiveLayer(underStood || partsOnly, partsOnly ? partsBox : engine::Rect());
}

bool DesignerCanvas::changedBox(const UnderLayerKey& key, engine::Rect& box, bool& squaresChanged) const {
    // The same parts in the same order, the backdrop and arrow as they
    // stood, each changed part or shape told by its key and its box known
    // then and now.
    if (key.rest != underKey_.rest || key.parts.size() != underKey_.parts.size() ||
        key.shapes.size() != underKey_.shapes.size() || !key.boxesKnown || !underKey_.boxesKnown) {
        return false;
    }
    if (!designerCanvasRedrawsChangedShapes && key.shapes != underKey_.shapes) {
        return false;
    }
    bool any = false;
    const auto addChanged = [&](const std::vector<PictureKey>& now, const std::vector<PictureKey>& then,
                                const std::vector<engine::Rect>& nowBoxes, const std::vector<engine::Rect>& thenBoxes,
                                std::size_t i) {
        // True means go on to the next entry, false means give up and redraw the whole layer. An
        // unchanged entry adds nothing to the box.
        if (now[i] == then[i]) {
            return true;
        }
        if (!now[i].tellsAll() || !then[i].tellsAll()) {
            return false;
        }
        // The old place has to be wiped and the new one painted. A part that covered x 100 to 150
        // and now covers 120 to 170 gives a box from 100 to 170. Empty boxes are left out so they
        // cannot pull the union towards the origin.
        for (const engine::Rect& changed : {nowBoxes[i], thenBoxes[i]}) {
            if (!isEmptyBox(changed)) {
                box = any ? unionBox(box, changed) : changed;
                any = true;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < key.parts.size(); ++i) {
        if (!addChanged(key.parts, underKey_.parts, key.partBoxes, underKey_.partBoxes, i)) {
            return false;
        }
    }
    squaresChanged = false;
    // The key's shapes were gathered from this same list, so index i names the same node in both.
    const std::array<engine::DrawNode*, 8> shapes = shapeNodes();
    for (std::size_t i = 0; i < key.shapes.size(); ++i) {
        if (!addChanged(key.shapes, underKey_.shapes, key.shapeBoxes, underKey_.shapeBoxes, i)) {
            return false;
        }
        // These two nodes do not draw straight into the under layer but into targets of their own,
        // which then need redrawing as well.
        if (key.shapes[i] != underKey_.shapes[i] && (shapes[i] == squares_ || shapes[i] == maskShape_)) {
            squaresChanged = true;
        }
    }
    // The keys differ, yet no changed entry has a box, so there is nothing to bound the redraw
    // with.
    if (!any) {
        return false;
    }
    // Whole pixels, a pixel more for the filtered edges of the pictures.
    const engine::Rect within(0.0f, 0.0f, size_.width, size_.height);
    const engine::Rect grown = commonBox(grownBox(box, 2.0f), within);
    if (isEmptyBox(grown)) {
        return false;
    }
    const float x0 = std::floor(grown.getMinX());
    const float y0 = std::floor(grown.getMinY());
    // The size runs from the rounded-down start to the rounded-up end; rounding the width alone
    // could fall short. An extent from 8.9 to 20.1 becomes 8 to 21, 13 wide, where the rounded
    // width of 12 would end at 20. On a 1000 by 800 canvas the box must then stay under 400000
    // square pixels.
    box = engine::Rect(x0, y0, std::ceil(grown.getMaxX()) - x0, std::ceil(grown.getMaxY()) - y0);
    // A box over most of the layer costs as much as the whole.
    return box.size.width * box.size.height < 0.5f * size_.width * size_.height;
}

void DesignerCanvas::noteLiveLayer(bool stood, const engine::Rect& underBox) {
    ++compositeDraws_;
    engine::Rect box;
    bool any = false;
    bool known = true;
    for (engine::DrawNode* node : {lights_, outline_, overlay_}) {
        // Once one node cannot tell its extent the rest are skipped and the box is incomplete,
        // which does no harm because known is then false and the box is not relied on.
        known = known && addDrawnExtent(*node, node->localToParentTransform(), box, any);
    }
    // The previous live box must be known too, since what was drawn there has vanished from the
    // new picture. When this is false, changedBox_ holds only the new live box, so callers of
    // lastChange() must heed its result.
    changeKnown_ = stood && known && liveKnown_;
    changedBox_ = box;
    changedAny_ = any;
    if (changeKnown_ && liveAny_) {
        changedBox_ = changedAny_ ? unionBox(changedBox_, liveBox_) : liveBox_;
        changedAny_ = true;
    }
    if (changeKnown_ && !isEmptyBox(underBox)) {
        changedBox_ = changedAny_ ? unionBox(changedBox_, underBox) : underBox;
        changedAny_ = true;
    }
    // Only this frame's own box is remembered, not the union above; storing the union would make
    // the changed area grow with every frame.
    liveBox_ = box;
    liveAny_ = any;
    liveKnown_ = known;
}

DesignerCanvas::UnderLayerKey DesignerCanvas::underLayerKey(const Frame& frame) {
    UnderLayerKey key;
    for (engine::DrawNode* node : shapeNodes()) {
        PictureKey& shapeKey = key.shapes.emplace_back();
        shapeKey.addVertices(*node);
        engine::Rect box;
        bool any = false;
        key.boxesKnown = key.boxesKnown && addDrawnExtent(*node, node->localToParentTransform(), box, any);
        // One box is pushed for each key, empty or not, to keep the two lists in step for
        // changedBox().
        key.shapeBoxes.push_back(any ? box : engine::Rect());
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{background_, arrow_}) {
        // The 1 or 0 tells a missing picture from a present one, so that one appearing or
        // vanishing changes the key.
        key.rest.addNumber(node != nullptr ? 1.0f : 0.0f);
        if (node != nullptr) {
            key.rest.addNode(*node);
        }
    }
    if (frame.host != nullptr && frame.host->placedPartNode) {
        // Parts without a picture leave no entry here; their plain squares are in parts_ and are
        // covered by that node's shape key. Addresses go in by list order, so adding, removing or
        // reordering pictured parts changes the rest and forces a whole redraw.
        for (const ShipDesignPart* part : frame.model->parts()) {
            if (engine::Node* node = frame.host->placedPartNode(*part)) {
                // Which picture, for which part, in the rest; what it shows
                // and where, in the part's own key.
                key.rest.addAddress(part);
                key.rest.addAddress(node);
                PictureKey& partKey = key.parts.emplace_back();
                partKey.addNode(*node);
                engine::Rect box;
                bool any = false;
                key.boxesKnown = key.boxesKnown && addDrawnExtent(*node, node->localToParentTransform(), box, any);
                key.partBoxes.push_back(any ? box : engine::Rect());
            }
        }
    }
    return key;
}

std::array<engine::DrawNode*, 8> DesignerCanvas::shapeNodes() const {
    // lights_, outline_ and overlay_ are left out because they are redrawn every shown frame. A
    // node visited in drawUnderLayer but absent here could change without the kept layer being
    // redrawn.
    return {underlay_, squares_, maskShape_, grid_, marks_, armour_, power_, parts_};
}

// The hull's mask and the squares, each into its own target.
void DesignerCanvas::drawSquareLayers(const engine::Rect* box) {
    for (const auto& [target, shape] : {std::pair{mask_, maskShape_}, std::pair{squareLayer_, squares_}}) {
        if (box == nullptr) {
            target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
            shape->visit();
        } else {
            // Pixels outside the box are kept, so the clear has to happen inside the boxed drawing
            // and not at the start of the capture.
            target->beginCapture();
            drawInBoxes({*box}, size_, [shape] {
                clearToNothing();
                shape->visit();
            });
        }
        target->endCapture();
    }
}

// Everything under the hull lights, drawn into the current target (after
// drawSquareLayers): the backdrop, the grid, the squares cut to the hull,
// the marks, armour, power lines, the arrow and the parts.
void DesignerCanvas::drawUnderLayer(const Frame& frame) {
    if (background_ != nullptr) {
        background_->visit();
    }
    underlay_->visit();
    grid_->visit();
    // The sampler uniform takes the number of the texture unit, not the texture's name. Both must
    // be set before squareLayer_ is visited, and the unit is emptied afterwards so the mask does
    // not stay bound when it is next drawn into.
    engine::bindTexture2DOnUnit(maskUnit, mask_->getTexture()->getName());
    squareProgram_->setUniform1i("mask_texture", static_cast<int32_t>(maskUnit));
    squareLayer_->visit();
    engine::bindTexture2DOnUnit(maskUnit, 0);
    marks_->visit();
    armour_->visit();
    power_->visit();
    if (arrow_ != nullptr) {
        arrow_->visit();
    }
    parts_->visit();
    // Later parts in the model's list cover earlier ones, and the pictures lie over the plain
    // squares of parts_.
    if (frame.host != nullptr && frame.host->placedPartNode) {
        for (const ShipDesignPart* part : frame.model->parts()) {
            if (engine::Node* node = frame.host->placedPartNode(*part)) {
                node->visit();
            }
        }
    }
}

// The hull lights, the outline (added) and the overlays.
void DesignerCanvas::drawLiveLayer() {
    lights_->visit();
    outline_->visit();
    overlay_->visit();
}

// --- Build area -------------------------------------------------------------------

void DesignerCanvas::drawBuildArea(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const DesignerView& view = model.view();
    const std::array<Point, 4> area = model.buildAreaCorners();
    const Point low = view.toScreen(area[0]);
    const Point high = view.toScreen(area[2]);
    const RgbaColorF line = premultiplied(colors_.gridLine, 0.28f);
    const RgbaColorF dot = premultiplied(colors_.gridLine, 0.8f);
    const Point mouse = frame.controller->mouse();
    const bool mouseInside = model.isInsideBuildArea(mouse);
    const float step = 64.0f * view.zoom;
    const float inset = 48.0f * view.zoom;

    // Inner lines, each with a dot near the area's left or lower edge; the
    // dots of the lines nearest the mouse get a ring.
    int nearestColumn = -1;
    int nearestRow = -1;
    if (mouseInside) {
        // With the area starting at x 100 and a zoom of 0.5 the step is 32, so a mouse at 210
        // gives 110 / 32 = 3.44 and column 3. Near the edges this may give 0 or the column count,
        // which the loop below does not reach, so no ring is drawn.
        nearestColumn = static_cast<int>(std::lround((mouse.x - low.x) / step));
        nearestRow = static_cast<int>(std::lround((mouse.y - low.y) / step));
    }
    for (int32_t column = 1; column < model.areaColumns(); ++column) {
        const float x = low.x + step * static_cast<float>(column);
        grid_->appendSegment(Point(x, low.y), Point(x, high.y), 1.3f * 0.5f, line);
        // The inset follows the zoom, but line widths and dot sizes are fixed in screen points, so
        // the grid stays readable when zoomed far out.
        grid_->appendDot(Point(x, low.y + inset), 3.0f, dot);
        if (column == nearestColumn) {
            grid_->appendCircleOutline(Point(x, low.y + inset), 7.0f, 1.2f, 60, dot);
        }
    }
    for (int32_t row = 1; row < model.areaRows(); ++row) {
        const float y = low.y + step * static_cast<float>(row);
        grid_->appendSegment(Point(low.x, y), Point(high.x, y), 1.3f * 0.5f, line);
        grid_->appendDot(Point(low.x + inset, y), 3.0f, dot);
        if (row == nearestRow) {
            grid_->appendCircleOutline(Point(low.x + inset, y), 7.0f, 1.2f, 60, dot);
        }
    }
    const float axisX = view.axisScreenX();
    grid_->appendSegment(Point(axisX, low.y), Point(axisX, high.y), 1.0f, premultiplied(colors_.gridLine, 0.6f));

    // The area's rounded frame: a dark fill under everything, and its border.
    const float radius = 64.0f * view.zoom;
    // Size and radius are cut to whole numbers, so the frame can end up to a point short of the
    // high corner.
    const std::vector<Point> frameOutline =
        makeRoundedRectPolygon(static_cast<int>(high.x - low.x), static_cast<int>(high.y - low.y),
                               static_cast<int>(radius), low);
    if (frameOutline.size() >= 3) {
        underlay_->appendPolygon(frameOutline.data(), static_cast<uint32_t>(frameOutline.size()),
                                 premultiplied(RgbaColorF{0.01f, 0.01f, 0.01f, 0.5f}), 0.0f, RgbaColorF{0, 0, 0, 0});
        grid_->appendPolyline(frameOutline.data(), static_cast<uint32_t>(frameOutline.size()), 1.0f,
                              premultiplied(colors_.gridLine), true);
    }
    if (arrow_ != nullptr) {
        // The arrow's anchor is the left middle of its picture, so this is where its tail stands.
        // For 20 rows it is (10 + 1.5) * 64 = 736 grid units above the anchor.
        const Point tip(view.gridAnchor.x,
                        view.gridAnchor.y + (static_cast<float>(model.areaRows()) / 2.0f + 1.5f) * 64.0f);
        arrow_->setPosition(view.toScreen(tip));
    }
}

// --- Squares and the hull mask -----------------------------------------------------

void DesignerCanvas::drawSquares(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const float fade = frame.controller->fadeFactor();
    // Gap in grid units that never gets thinner than one screen point: at zoom 1 it is 3, at zoom
    // 0.25 it is 1 / 0.25 = 4, which is one point on screen. The zoom must be above zero.
    const float gap = std::max(1.0f, 3.0f * model.view().zoom) / model.view().zoom;
    for (const BuildSquare* square : model.grid().shownSquares()) {
        const float age = std::min(squareFadeSeconds, frame.windowClock - square->insideHullTime) / squareFadeSeconds;
        // Rises along a quarter sine to at most 0.8. Halfway through the fade, 0.3 s in and with a
        // fade factor of 1, it is sin(45°) * 0.8, about 0.57. A square whose time lies ahead of
        // the clock counts as age 0 and is skipped.
        const float alpha = std::sin(std::max(age, 0.0f) * fade * std::numbers::pi_v<float> * 0.5f) * 0.8f;
        if (alpha <= 0.0f) {
            continue;
        }
        const float shade = 0.6f + 0.4f * square->shade;
        const RgbaColorF fill{colors_.squareFill.r * shade, colors_.squareFill.g * shade,
                              colors_.squareFill.b * shade, alpha};
        const Point p = square->position;
        quad(squares_,
             {Point(p.x + gap, p.y + gap), Point(p.x + gap, p.y + 64.0f - gap),
              Point(p.x + 64.0f - gap, p.y + 64.0f - gap), Point(p.x + 64.0f - gap, p.y + gap)},
             frame, fill, 0.0f, fill);
    }
}

void DesignerCanvas::drawPlacementMarks(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const bool palettePart = frame.host != nullptr && frame.host->heldPalettePart && frame.host->heldPalettePart();
    // Marks appear only while something is being fitted: a palette part is held, a placed part is
    // moved or an outline point is dragged.
    if (!palettePart && model.placement().movedPart == nullptr && !model.outline().isMovingPoint()) {
        return;
    }
    for (const BuildSquare* square : model.grid().hullSquares()) {
        RgbaColorF fill = green;
        RgbaColorF border = green;
        // The order of the tests matters. Marked and blocked together must come before either
        // alone, and occupied comes last, so an occupied square is passed over only when it is
        // neither marked nor blocked.
        if (square->marked && square->blocked) {
            fill = red;
            border = red;
        } else if (square->marked) {
            fill.a = 0.9f;
        } else if (square->blocked) {
            fill = RgbaColorF{1.0f, 0.0f, 0.0f, 0.4f};
            border = red;
        } else if (square->occupied) {
            continue;
        } else {
            fill.a = 0.4f;
        }
        quad(marks_, square->corners, frame, fill, 0.5f, border);
    }
}

void DesignerCanvas::drawHullMask(const Frame& frame) {
    const HullOutline& outline = frame.model->outline();
    if (outline.hull.size() < 3) {
        return;
    }
    // A hull crossing itself cannot be cut into triangles: the last good one
    // stands in for it.
    const std::vector<Point>& hull =
        outlineSelfIntersects(outline.hull) && outline.lastValidHull.size() >= 3 ? outline.lastValidHull : outline.hull;
    // The triangles are kept in grid coordinates, so panning and zooming only convert them again
    // and cutting runs only when the hull itself changes. If a crossing hull has no earlier one of
    // three points, it is cut as it is.
    if (hull != maskHull_) {
        maskHull_ = hull;
        maskTriangles_ = triangulatePolygon(hull);
    }
    const RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Triangle& triangle : maskTriangles_) {
        const Point corners[3] = {frame.model->view().toScreen(triangle[0]), frame.model->view().toScreen(triangle[1]),
                                  frame.model->view().toScreen(triangle[2])};
        maskShape_->appendPolygon(corners, 3, white, 0.0f, RgbaColorF{0, 0, 0, 0});
    }
}

// --- Placed parts ------------------------------------------------------------------

void DesignerCanvas::drawPlacedParts(const Frame& frame) {
    const DesignModel& model = *frame.model;
    const DesignerView& view = model.view();
    const float fade = frame.controller->fadeFactor();
    for (const ShipDesignPart* part : model.parts()) {
        // Parts with a picture are visited in drawUnderLayer; drawing them here as well would show
        // them twice.
        if (frame.host != nullptr && frame.host->placedPartNode && frame.host->placedPartNode(*part) != nullptr) {
            continue;
        }
        const PartEditState* state = model.editState(*part);
        const float placed = state != nullptr ? state->placementTime : 0.0f;
        // Fades in over half a second: 0.25 s after placing gives 0.5, times the controller's
        // fade. A part without an edit state counts as placed at clock 0.
        const float opacity = std::clamp((frame.windowClock - placed) * 2.0f, 0.0f, 1.0f) * fade;
        if (opacity <= 0.0f) {
            continue;
        }
        // The footprint about the part's centre (an engine stands 32 below it).
        Point centre = part->position;
        if (part->unitType == UNIT_SHIP_PART_ENGINE) {
            centre.y += 32.0f;
        }
        const RgbaColorF colour = kindColour(part->unitType);
        const RgbaColorF body{colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, 0.9f * opacity};
        const RgbaColorF rim{colour.r, colour.g, colour.b, opacity};
        const std::vector<Point>& footprint = partFootprint(part->sizeCode);
        Point lowest(1e9f, 1e9f);
        Point highest(-1e9f, -1e9f);
        for (const Point& offset : footprint) {
            // Each offset is the centre of a 64 unit square, drawn 56 wide so neighbours show a
            // gap of 8. The extremes start inverted so that the first square sets them: offsets
            // (0, 0) and (64, 0) about the origin span x from -32 to 96.
            const Point c = centre + offset;
            lowest = Point(std::min(lowest.x, c.x - 32.0f), std::min(lowest.y, c.y - 32.0f));
            highest = Point(std::max(highest.x, c.x + 32.0f), std::max(highest.y, c.y + 32.0f));
            quad(parts_,
                 {Point(c.x - 28.0f, c.y - 28.0f), Point(c.x - 28.0f, c.y + 28.0f), Point(c.x + 28.0f, c.y + 28.0f),
                  Point(c.x + 28.0f, c.y - 28.0f)},
                 frame, body, 0.0f, body);
        }
        // Without any square the extremes are still at their starting values and would give a huge
        // inside-out rim.
        if (footprint.empty()) {
            continue;
        }
        const float inset = 6.0f;
        const Point box[4] = {view.toScreen(Point(lowest.x + inset, lowest.y + inset)),
                              view.toScreen(Point(lowest.x + inset, highest.y - inset)),
                              view.toScreen(Point(highest.x - inset, highest.y - inset)),
                              view.toScreen(Point(highest.x - inset, lowest.y + inset))};
        // The rim runs 6 units inside the footprint, so the example above is framed from -26 to
        // 90. Its width follows the zoom but stays at least one point, to remain visible when
        // zoomed out.
        parts_->appendPolyline(box, 4, std::max(1.0f, 3.0f * view.zoom), premultiplied(rim), true);
        parts_->appendDot(view.toScreen(part->position), std::max(1.5f, 8.0f * view.zoom), premultiplied(rim));
    }
}

}  // namespace game
