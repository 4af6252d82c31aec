#pragma once
// The picture of the design in the ship designer: the backdrop, the build
// area with its grid lines, the squares inside the hull (cut to the hull by
// "ship_poly_fill.fsh" through a mask of the filled hull), the placement
// marks of a part being placed or moved, the hull outline with its editing
// aids, power lines growing from their reactor, armour groups and areas,
// shield arcs, links and outline, the wandering hull lights, the placed
// parts, the cursor's marker and the validator's pulsing markers.
//
// The window keeps one as a child and calls render() once per frame after
// its controller's update; render() draws everything into the composite
// render texture (in a frame that is shown; see Director::isFrameShown), a
// child of the canvas whose sprite shows the picture (the window takes it
// as a child of its own, under its panels, and puts its transition shader
// on it). All drawing is in window coordinates (the
// designer's screen space). The draw nodes, masks and sprites are retained
// and drawn by hand, never as children. Main thread only, inside the GL
// context.
//
// Kept (designerCanvasKept, the default): what lies under the hull lights
// (backdrop, grid, squares, marks, armour, power lines, arrow and parts)
// is drawn into a layer of its own only when it differs from what that
// layer holds (PictureKey: an edit, a zoom, a pan, a fade or a growing
// line); each shown frame copies the layer into the composite and draws the
// lights, the outline and the overlays over it. Otherwise everything is
// drawn again every shown frame; both ways give the same picture.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/designer/DesignerColors.h"
#include "game/gui/PictureKey.h"
#include "game/gui/Triangulation.h"

namespace engine {
class DrawNode;
class GLProgram;
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

// See above; tests switch it off to compare.
extern bool designerCanvasKept;

// On (the default), while kept: when only placed parts' pictures changed (a
// reactor's turning layers, a part fading in), the layer under the lights
// is drawn again only in the box they covered and cover now, and the
// picture's change is known to lie there and in the live layer's boxes;
// off: the whole layer is drawn again and the change is unknown.
extern bool designerCanvasRedrawsChangedParts;

// On (the default), while kept and redrawing changed parts: the layer's
// shapes (squares fading in, growing power lines, marks, armour, grid) count
// as parts do, each told by its own key and box, so that a change of some
// of them is drawn again only where they drew and draw now (with the hull's
// mask and the squares' layer in that box too); off: any shape's change
// draws the whole layer again.
extern bool designerCanvasRedrawsChangedShapes;

class DesignModel;
class DesignerController;
class ShipDesignValidator;
struct ShipBuilderHost;

class DesignerCanvas : public engine::Node {
public:
    // How long a square takes to fade in when it joins the hull (s).
    static constexpr float squareFadeSeconds = 0.6f;

    struct Frame {
        const DesignModel* model = nullptr;
        DesignerController* controller = nullptr;
        const ShipDesignValidator* validator = nullptr;
        const ShipBuilderHost* host = nullptr;
        float windowClock = 0.0f;
        float gameClock = 0.0f;
        bool mouseOverPanel = false;
    };

    // Autoreleased; null (logged) when a render texture or the square
    // program cannot be made.
    static DesignerCanvas* create(engine::Size size);
    ~DesignerCanvas() override;

    void setColors(const DesignerColors& colors) { colors_ = colors; }
    const DesignerColors& colors() const { return colors_; }

    void render(const Frame& frame);

    engine::RenderTexture* getComposite() const { return composite_; }
    // Whether every pixel of the picture is opaque: the backdrop picture,
    // opaque, is stretched over the whole canvas under everything else.
    bool isOpaque() const;
    engine::RenderTexture* getMask() const { return mask_; }
    // How many times the layer under the lights has been drawn whole, and
    // in a box round changed parts and shapes only.
    uint32_t underLayerDraws() const { return underLayerDraws_; }
    uint32_t underLayerPartDraws() const { return underLayerPartDraws_; }
    // How many times the picture has been drawn.
    uint64_t compositeDraws() const { return compositeDraws_; }
    // Where (window points) the last drawing of the picture changed it from
    // the one before: the boxes of the lights, outline and overlays of both
    // (the layer under them stood). False when that cannot be told (the
    // layer under them was drawn again, or the picture is drawn whole).
    bool lastChange(engine::Rect& box, bool& any) const {
        box = changedBox_;
        any = changedAny_;
        return changeKnown_;
    }
    engine::GLProgram* getSquareProgram() const { return squareProgram_; }
    // The build area's direction arrow, placed by the last render (null
    // when its picture is missing).
    engine::Sprite* getArrow() const { return arrow_; }
    // Vertices drawn by the last render, all layers together.
    uint32_t vertexCount() const;

private:
    explicit DesignerCanvas(engine::Size size);
    bool init() override;

    // Grid and parts (DesignerCanvas.cpp).
    void drawBuildArea(const Frame& frame);
    void drawSquares(const Frame& frame);
    void drawPlacementMarks(const Frame& frame);
    void drawHullMask(const Frame& frame);
    void drawPlacedParts(const Frame& frame);
    // Overlays (DesignerOverlays.cpp).
    void drawOutline(const Frame& frame);
    void drawAddPointPreview(const Frame& frame);
    void drawOutlinePointMarkers(const Frame& frame);
    void drawPointAddedRipple(const Frame& frame);
    void drawPowerLines(const Frame& frame);
    void drawTargetArmourGroup(const Frame& frame);
    void drawArmourAreas(const Frame& frame);
    void drawShields(const Frame& frame);
    void drawShieldLinks(const Frame& frame);
    void drawCursorTarget(const Frame& frame);
    void drawHoverRing(const Frame& frame);
    void drawValidationPulses(const Frame& frame);
    void drawHullLights(const Frame& frame);
    // The passes of a shown frame.
    // `box`: only there (the targets keep their pixels elsewhere).
    void drawSquareLayers(const engine::Rect* box = nullptr);
    void drawUnderLayer(const Frame& frame);
    void drawLiveLayer();
    // Writes down where the live layer drew (`stood`: the layer under it
    // stood) and what changed from the picture before.
    // `underBox`: where the layer under it was drawn again (empty: nowhere).
    void noteLiveLayer(bool stood, const engine::Rect& underBox);
    // What the layer under the lights is drawn from: the backdrop, the
    // arrow and which parts have which picture (rest); each placed part's
    // picture apart, and each shape node (grid, squares, mask, marks,
    // armour, power lines, plain parts) apart, with their boxes (window
    // points; empty when it draws nothing; of use only when boxesKnown).
    struct UnderLayerKey {
        PictureKey rest;
        std::vector<PictureKey> parts;
        std::vector<engine::Rect> partBoxes;
        std::vector<PictureKey> shapes;
        std::vector<engine::Rect> shapeBoxes;
        bool boxesKnown = true;
        bool operator==(const UnderLayerKey& other) const {
            return rest == other.rest && parts == other.parts && shapes == other.shapes;
        }
    };
    UnderLayerKey underLayerKey(const Frame& frame);
    // The box (whole pixels) round the parts' pictures and shapes that
    // differ from the key the layer was drawn from, then and now, and
    // whether the square layers (hull mask, squares) are among them; false
    // when the rest changed, a shape did while they are not redrawn apart,
    // or the box cannot be told or is too large.
    bool changedBox(const UnderLayerKey& key, engine::Rect& box, bool& squaresChanged) const;
    // The shape nodes, in the key's order.
    std::array<engine::DrawNode*, 8> shapeNodes() const;

    std::vector<engine::Point> screenHull(const Frame& frame) const;
    void quad(engine::DrawNode* node, const std::array<engine::Point, 4>& gridCorners, const Frame& frame,
              const engine::RgbaColorF& fill, float borderWidth, const engine::RgbaColorF& border);

    engine::Size size_;
    DesignerColors colors_;
    engine::RenderTexture* composite_ = nullptr;  // child
    engine::RenderTexture* mask_ = nullptr;
    engine::RenderTexture* squareLayer_ = nullptr;
    // While kept: the layer under the lights, and what it was drawn from.
    engine::RenderTexture* underLayer_ = nullptr;
    UnderLayerKey underKey_;
    bool hasUnderLayer_ = false;
    uint32_t underLayerDraws_ = 0;
    uint32_t underLayerPartDraws_ = 0;
    uint64_t compositeDraws_ = 0;
    // Where the live layer drew last (valid when liveKnown_), and what
    // changed with the last picture.
    engine::Rect liveBox_;
    bool liveAny_ = false;
    bool liveKnown_ = false;
    engine::Rect changedBox_;
    bool changedAny_ = false;
    bool changeKnown_ = false;
    engine::GLProgram* squareProgram_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    // Drawn in this order.
    engine::DrawNode* underlay_ = nullptr;
    engine::DrawNode* squares_ = nullptr;  // into the square layer
    engine::DrawNode* maskShape_ = nullptr;  // into the mask
    engine::DrawNode* grid_ = nullptr;
    engine::DrawNode* marks_ = nullptr;
    engine::DrawNode* armour_ = nullptr;
    engine::DrawNode* power_ = nullptr;
    engine::DrawNode* parts_ = nullptr;
    engine::DrawNode* lights_ = nullptr;
    engine::DrawNode* outline_ = nullptr;  // additive
    engine::DrawNode* overlay_ = nullptr;
    std::vector<engine::DrawNode*> allNodes_;
    // The hull (grid) the mask's triangles were cut from, and its triangles.
    std::vector<engine::Point> maskHull_;
    std::vector<Triangle> maskTriangles_;
};

}  // namespace game
