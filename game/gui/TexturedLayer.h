#pragma once
// TexturedLayer is the base of the full-screen interface layers (menu
// windows, score and end screens, the battle HUD). It never draws its
// children straight to the frame: each visit draws them into one design-size
// render texture (the layer texture) in the layer's own space, then shows that
// texture through the layer's transform, so the layer reaches the frame as one
// textured quad.
//
// It also carries the GUI blur. Panels of the layer register with
// addBlurWindow; once initGuiBlur has built the blur (only with the setting
// "render_gui_blur" on), renderGuiBlur, called once per frame from the
// subclass's update, draws the registered panels' window frames into a mask,
// blurs a half-size copy of the scene's last picture in a vertical and a
// horizontal pass, and leaves the result in the merge texture (half size too,
// shown scaled up), a child at z -1 whose program shows the blurred scene only
// where the full-size mask has a frame. The passes and the backdrop run only
// inside the boxes of the panels drawn into the mask (grown by the blur's
// reach where a pass reads its neighbours), so a small panel costs what it
// covers, not the whole screen.
// The backdrop lies under all the panels at once, so a panel drawn over
// another one would show the lower panel's content through its translucent
// body. Such a panel gets its own backdrop again, right before it is drawn
// (drawBackdropUnder, called by the panel's frame as it is visited) when its
// box meets the box of a panel drawn before it: its frame alone goes into a
// second mask, and the blurred picture is drawn through that mask in the
// panel's box (covering the lower panel's glow there too). Panels apart from
// each other cost nothing more; one over another costs what its box covers.
// The boxes are each panel's own (clipped to the layer), cut where they
// overlap so that no pixel is drawn twice: panels far apart, or in an L
// round an empty corner, cost what they cover, not the box that would
// hold them all; a menu in a panel adds its items, not its own size (the
// screen's). guiBlurJoinedBoxes brings back the older boxes, joined into
// the box holding both whenever two came within the blur's reach.
// The passes need not run at every frame: what they blur drifts slowly and
// the blur hides most of it. Given the frame's seconds, renderGuiBlur redraws
// the mask every shown frame but runs the passes again only once
// guiBlurRefreshSeconds of game time have gone by since the last run, or at
// once when the boxes or the source changed (a panel moved, opened, closed);
// in between the last blurred picture stays. At 5 frames a second every
// frame runs them, as at 60 every sixth. When they run only because panels
// moved, opened or closed (the source and the picture's age standing), they
// run only round those panels' old and new boxes (grown by what the passes
// reach), the blurred picture keeping its pixels elsewhere, and the layer
// texture's repaint is told that the backdrop changed only there: a panel
// sliding past a standing one does not repaint what lies under the standing
// one. A mask drawn again because a panel's frame changed tells its boxes
// the same way. guiBlurRepaintedWholeWhenPanelsMove brings back the whole
// passes and the repaint under every panel. The mask itself is drawn again
// only when what it is drawn from changed: the panels met, where they stand and
// everything their frames draw (PictureKey); a frame holding a node whose
// drawing the key cannot tell (PictureKey::tellsAll) has the mask drawn
// every shown frame. guiBlurMaskRedrawn brings back the mask drawn every
// shown frame. When what the passes read is the layer's own bottom and the
// subclass tells where that picture changed (takeBlurSourceChange), the
// passes due by age alone are left out while no change since their last
// run met the boxes they read: they would make the same picture again (and
// the layer texture's repaint under every panel with it).
// guiBlurKeptWhileSourceStands off brings back the passes by age alone.
// A mask drawn again because panels moved, opened, closed or
// changed is cleared and drawn only in those panels' old and new boxes
// (every panel drawn there, clipped to them): elsewhere each panel stands
// as it was drawn. guiBlurMaskDrawnInChangedBoxes off brings back the whole
// mask drawn again.
// Without the blur everything else works unchanged: renderGuiBlur returns at
// once and nothing waits for it.
// A layer whose lowest child is a design-size render texture of its own (a
// map drawn ahead of the frame) names it with setBottomTexture. While it is
// the first child drawn and stands as it is, each visit starts the layer
// texture as a copy of it (in place of a clear and a textured draw of it:
// the same pixels, a whole-screen pass less) and shows the texture whole.
// A layer that calls its bottom opaque (bottomIsOpaque) also has it drawn
// straight onto the target, under where the layer texture shows (copied
// there by a framebuffer blit when it lies on the target's pixels one to
// one, else drawn through its sprite), and shows the texture only in its
// children's boxes (see below): outside them the texture holds the bottom
// alone, which the target then shows already. Inside them the texture is
// blended over the bottom, as it was over a target showing the bottom
// (the designer's menu backdrop held its picture). Such a bottom hides
// everything under the layer (bottomCoversLayer), and the blur then reads
// the bottom itself. layerBottomCopiedIn brings back the texture shown whole
// over an opaque bottom too. Over such a bottom the texture is opaque in its
// boxes (the children blended over the copy of an opaque picture), so it is
// copied onto the target there by a blit, in place of a blended draw, when
// its sprite shows it as it is; its alpha is made opaque in the boxes first,
// which changes nothing for children blending premultiplied pictures (every
// interface picture) and keeps the frame opaque for one that blends its own
// alpha. layerTextureBlendedOverBottom brings back the blended draw.
// The texture then holds the bottom everywhere (copied in whole, or where
// it changed) with the children over it, so it alone is copied onto the
// target, whole, in place of the bottom's copy and its own in its boxes
// (layerTextureBlittedOverBottomInBoxes brings back the two copies).
// A texture copied onto the target that way holds, after the visit, the
// whole picture in its boxes; the next such visit draws it again only where
// it changed (TexturedLayerRepaint.cpp): where a child draws other than at
// the last visit (PictureKey.h: in its box then and now), where a child
// that cannot be written down draws, where the bottom's pixels changed (the
// subclass says where, takeBottomChange), and under the panels when the
// blur made a new backdrop. There the bottom is copied in again and the
// backdrop and the children meeting the boxes drawn again, each clipped to
// them (a panel's own backdrop under its clip too; a panel not drawn again
// still counts as drawn for one drawn over it), so that a tip sliding past
// a large panel draws only the strip it crossed, not the panel; elsewhere
// the texture keeps its pixels, the same as a whole drawing would give.
// layerRepaintClipsChildren off brings back the older boxes: grown by every
// child (and panel's own backdrop) meeting them, until none meets them
// partly, each drawn whole. A bottom whose change
// cannot be told, other children, or a visit of another kind before, draw
// the whole texture. layerTextureRepaintedWhole brings back the whole
// drawing of every visit. A child that only holds others (a plain node or
// layer, a menu: nothing drawn of its own, not a registered panel) counts
// as its children, each with its own box, so that a menu whose buttons lie
// in the four corners grows the boxes by the buttons met, not by the
// screen between them; its children met are drawn through its transform,
// in its order (layerRepaintSplitsHolders; off: such a child is one box).
// A class that says it draws only its children (DrawsOnlyItsChildren) counts
// the same (layerRepaintSplitsMarkedHolders): the designer's controls, whose
// panels line the whole right edge, then join the boxes panel by panel.
// What lies under the backdrop (the bottom and the children under it) shows
// nowhere the backdrop covers in full (the mask holds a frame there): a
// change there, or a child drawn only there, is left out (the mask read back
// once after it changed, in the backdrop's boxes).
//
// A layer may also draw what lies under it into its texture once its
// children are drawn (drawUnderLayerTexture, with the blend drawn under:
// engine/render/BlendDrawnUnder.h): the texture is then opaque, the picture
// it would have made blended over what lies under, and is copied onto the
// target by a blit in place of being blended over it (a whole-screen pass
// less). The blur's passes may then read another picture of what lies
// under (blurSourceForPasses), the target no longer holding it.
//
// Outside what its children draw, the layer texture stays clear, so it is
// shown only inside the boxes of what they drew this visit (each top child's
// box, grown by a point and, on the frame, by a pixel; a child that draws
// only through children far apart, a menu of buttons in the screen's
// corners, gives their boxes instead), cut so that no pixel
// is blended twice. It is cleared whole (on a software rasteriser that only
// marks its tiles, where clearing boxes fills their pixels). A child
// whose extent cannot be known, a bottom copied in but not opaque, or a
// program on the texture other than the plain one (a window's transition)
// makes the box the whole layer. layerTextureShownWhole brings back the
// whole-screen draw of every visit.
//
// A layer whose children draw only from what a PictureKey tells (sprites,
// labels, panels' frames; the score screen) may keep its picture while still
// (setKeptWhileStill): a visit whose children stand as they stood at the last
// one that drew them, with no new blurred backdrop since, shows the texture
// it already holds in the same boxes, without clearing it or drawing a child.
// Such a layer also draws its blur's mask only when the passes run (its boxes
// are still taken every frame, so a panel that moves runs them at once): the
// mask and the blurred picture change together, at most
// guiBlurRefreshSeconds of game time apart, as at 5 frames a second.
// A child that draws from state of its own, or a bottom texture, makes every
// visit draw again. layerTextureKeptWhileStill brings back both every frame.
//
// A child that moves every frame over standing panels (a help arrow) would
// have the texture drawn again round it at every visit, every panel it
// meets and their backdrop too. A layer may name such a child as drawn over
// its texture (drawOverLayerTexture): while the texture shows as it is
// (through the plain program, untinted, opaque) and nothing drawn after the
// child meets its box, the child is left out of the texture and drawn onto
// the target after it, through the layer's transform: the same pixels, as
// nothing drawn after it lies over it. Otherwise it is drawn into the
// texture like the others. layerChildrenDrawnOverTexture brings back the
// texture holding every child.
//
// Ownership: the layer texture and the merge texture are children; the mask
// and the two pass textures are retained; the blur source (the scene's
// target) is not owned; registered panels are not retained, and their owners
// remove them before they go. Main thread only, with the GL context current.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/gui/PictureKey.h"

namespace engine {
class Array;
class RenderTexture;
}  // namespace engine

namespace game {

enum class BoxEdges;

// How long (game seconds) a blurred picture may stand while its boxes stand;
// 0 runs the passes at every shown frame, as they once ran.
extern float guiBlurRefreshSeconds;

// On: the panels' boxes are joined into the box holding both whenever two
// come within the blur's reach (the older boxes); off: each panel keeps its
// own (the default).
extern bool guiBlurJoinedBoxes;

// On: the mask is drawn every shown frame (the older way); off: only when
// what it is drawn from changed (the default).
extern bool guiBlurMaskRedrawn;

// On (the default): a mask drawn again only because some panels changed
// is drawn again only in their boxes (see above); off: whole (the older
// way; TESSARY_BLUR_MASK_IN_BOXES=0 in the game).
extern bool guiBlurMaskDrawnInChangedBoxes;

// On: passes run because panels moved run over every panel's box, and the
// layer texture is drawn again under every panel (the older way); off: only
// round the panels that changed (the default). See above.
extern bool guiBlurRepaintedWholeWhenPanelsMove;

// On (the default): passes due by age alone are left out while the bottom
// they read stood in their read boxes since they last ran (see above); off:
// they run by age alone (the older way; TESSARY_BLUR_KEPT_WHILE_SOURCE_STANDS=0
// in the game).
extern bool guiBlurKeptWhileSourceStands;

// On: every visit shows the whole layer texture over the whole layer (the
// older way); off: only inside its children's boxes (the default).
extern bool layerTextureShownWhole;

// On (the default): the layer texture, when laid on the target's pixels one
// to one, is read with nearest filtering (the same pixels as the linear
// filter there, at about half a software rasteriser's cost); off: always
// linear (the older way).
extern bool layerTextureReadNearestInPlace;

// On: the layer texture is shown whole over an opaque bottom too (the older
// way); off: such a bottom is drawn straight onto the target and the texture
// shown in its children's boxes (the default). See above.
extern bool layerBottomCopiedIn;

// On: the layer texture is blended over an opaque bottom drawn straight (the
// older way); off: copied onto the target in its boxes (the default).
extern bool layerTextureBlendedOverBottom;

// On: every visit over an opaque bottom draws the whole texture (the older
// way); off: only where it changed (the default).
extern bool layerTextureRepaintedWhole;

// On (the default): a repaint draws the children meeting its boxes clipped
// to them; off: the boxes grow until every child met lies inside them, and
// each is drawn whole (the older way; TESSARY_REPAINT_CLIPPED=0 in the game).
extern bool layerRepaintClipsChildren;

// On (the default): a repaint counts a child that only holds others as its
// children (see above); off: as one child (the older way).
extern bool layerRepaintSplitsHolders;

// On (the default): so does a child of a class marked DrawsOnlyItsChildren
// (DrawnExtent.h: the designer's controls); off: only the plain holders.
extern bool layerRepaintSplitsMarkedHolders;

// On: a layer texture copied onto the target over an opaque bottom goes
// there in its boxes after the bottom is copied whole (the older way); off:
// the texture, which holds the bottom everywhere and the children over it,
// is copied whole in place of both (the default).
extern bool layerTextureBlittedOverBottomInBoxes;

// On: the repaint reads the whole blur mask back to tell what the backdrop
// hides (the older way); off: only the boxes the backdrop is drawn in, the
// only ones it asks about (the default).
extern bool layerMaskReadWhole;

// On (the default): a layer texture shown whole through a program that draws
// only in part of the layer this frame (programDrawsOnlyIn) is drawn in that
// part alone; off: over the whole layer (the older way).
extern bool layerTextureShownWhereProgramDraws;

// On (the default): a bottom texture drawn into the layer texture as a child
// (through a program of its own) is drawn only in the rows the texture is
// then shown in, when a program shows it only there (see above); off: over
// the whole layer (the older way). TESSARY_BOTTOM_WHERE_SHOWN=0 turns it off
// for the process.
extern bool layerBottomDrawnWhereProgramShows;

// On (the default): a layer kept while still (setKeptWhileStill) shows its
// last texture again when nothing it draws changed, and draws its mask only
// with the blur's passes; off: every visit draws it again (the older way).
extern bool layerTextureKeptWhileStill;

// On: each child of the layer shows the texture in the one box holding all
// it draws (the older way); off: a child drawing only through children far
// apart (a menu of buttons in opposite corners) shows it in their boxes
// (addDrawnBoxes; the default).
extern bool layerBoxesJoinedPerChild;

// On (the default): children named by drawOverLayerTexture are drawn onto
// the target over the layer texture when that keeps the picture (see
// above); off: into the texture like the others (the older way).
extern bool layerChildrenDrawnOverTexture;

class TexturedLayer : public engine::Layer {
public:
    // For profiling: when set, each child the visit draws into the layer
    // texture (the blurred backdrop too) is drawn by calling this with the
    // child and its drawing, which the observer runs once. Unset: drawn
    // directly.
    using ChildDrawObserver = std::function<void(engine::Node& child, const std::function<void()>& draw)>;
    static ChildDrawObserver childDrawObserver;

    // The z of the merge texture, the blurred backdrop of the panels.
    static constexpr int blurBackdropZ = -1;
    // The z for text that belongs to the scene rather than to a panel (the
    // build area's captions, a map's names): above the layer's own picture,
    // under the panels' blurred backdrop, so a panel slid over it covers it
    // as it covers the picture.
    static constexpr int sceneTextZ = -5;

    TexturedLayer();
    ~TexturedLayer() override;

    // Creates the layer texture; does not run Layer::init. Subclasses call it
    // first in their own init.
    bool init() override;
    void visit() override;

    // Builds the blur on the scene's target; nothing with the setting off,
    // refused (logged) when already built.
    void initGuiBlur(engine::RenderTexture* source);
    // The picture the blur reads from now on (not owned; null: none).
    void setBlurSource(engine::RenderTexture* source) { blurSource_ = source; }
    engine::RenderTexture* getBlurSource() const { return blurSource_; }
    // Refreshes the mask and the blurred picture for the coming frame.
    void renderGuiBlur();
    // The same, `seconds` of game time after the last call: the passes run
    // only when due (see above).
    void renderGuiBlur(float seconds);
    // Whether the last shown refresh ran the passes, and whether it drew the
    // mask.
    bool ranBlurPassesLastRefresh() const { return ranPasses_; }
    // Whether those passes ran only round the panels that changed.
    bool ranPartialBlurPassesLastRefresh() const { return ranPartialPasses_; }
    bool redrewMaskLastRefresh() const { return redrewMask_; }
    // Whether the last shown refresh left out passes due by age because
    // what they read stood (guiBlurKeptWhileSourceStands).
    bool keptPassesForStandingSourceLastRefresh() const { return passesKeptForSource_; }
    // Whether that drawing was only in the changed panels' boxes.
    bool maskDrawnInPartLastRefresh() const { return maskDrawnInPart_; }
    // Appends an entry (no duplicate check); the node is not retained.
    void addBlurWindow(engine::Node* node);
    // Removes the first entry with the node's serial; nothing when none.
    void removeBlurWindow(engine::Node* node);
    // Called by a frame as it is visited (before it draws anything): when the
    // node is the frame of a registered panel whose box meets the box of one
    // drawn earlier in this visit, the blurred picture is drawn again under
    // it, through its own frame. Nothing outside the layer's visit, for
    // nodes that are not registered, or twice for one node in one visit.
    void drawBackdropUnder(engine::Node* frame);
    // Names a child to be drawn over the layer texture where that keeps the
    // picture (see above); not retained, only compared with the children.
    void drawOverLayerTexture(const engine::Node* child);
    // How many children the last visit drew over the texture.
    int drawnOverLastVisit() const { return drawnOverLastVisit_; }
    // The child copied into the layer texture in place of a clear and its
    // draw (see above); not retained; null for none.
    void setBottomTexture(engine::RenderTexture* bottom) { bottomTexture_ = bottom; }
    // Whether the last visit started the layer texture as a copy of it.
    bool copiedBottomLastVisit() const { return bottomCopied_; }
    // Whether the last visit drew it straight onto the target, and whether
    // by a blit.
    bool bottomDrawnStraightLastVisit() const { return bottomDrawnStraight_; }
    bool bottomBlittedLastVisit() const { return bottomBlitted_; }
    // Whether the last visit copied the layer texture onto the target.
    bool layerBlittedLastVisit() const { return layerBlitted_; }
    // Whether it was copied whole, in place of the bottom's copy (see
    // layerTextureBlittedOverBottomInBoxes).
    bool layerCopiedWholeLastVisit() const { return copiedWhole_; }
    // Whether the last visit drew the texture only where it changed, and
    // where (layer points; empty: nowhere).
    bool repaintedPartLastVisit() const { return repaintedPart_; }
    const std::vector<engine::Rect>& getRepaintedBoxes() const { return repaintedBoxes_; }
    // Whether the last visit drew what lies under the layer into its texture
    // (drawUnderLayerTexture), and whether it then copied it by a blit.
    bool drewUnderLastVisit() const { return drewUnder_; }
    // Whether the last visit drew the bottom into the texture only in the
    // rows a program then showed it in (layerBottomDrawnWhereProgramShows).
    bool bottomDrawnInRowsLastVisit() const { return bottomInRows_; }
    bool blittedTextureLastVisit() const { return textureBlitted_; }
    // Whether a visit now would draw the bottom straight and opaque over the
    // whole layer, so that nothing under the layer shows (the blur then
    // reads the bottom).
    bool bottomCoversLayer();
    // The boxes (pixels of the target it was drawn on) the last visit showed
    // the layer texture in; empty when it showed it whole, one empty box
    // when nowhere.
    const std::vector<engine::Rect>& getShownBoxes() const { return shownBoxes_; }
    // Whether the layer may keep its picture while still (see above).
    void setKeptWhileStill(bool kept) { keptWhileStill_ = kept; }
    bool isKeptWhileStill() const { return keptWhileStill_; }
    // Whether the last visit showed the texture it held without drawing.
    bool keptLastVisit() const { return keptLastVisit_; }
    // A layer effect pass that no layer switches on: no effect.
    void setEffectDuration(float) {}
    void advanceEffectTime(float) {}

    engine::RenderTexture* getLayerTexture() const { return layerTexture_; }
    engine::RenderTexture* getCaptureTexture() const { return captureTexture_; }
    engine::RenderTexture* getMergeTexture() const { return mergeTexture_; }
    const std::vector<engine::Node*>& getBlurWindows() const { return blurWindows_; }
    // Where the backdrop shows, in the layer's points: the boxes of the panels
    // the last refresh drew into the mask, cut so that none overlaps another
    // (or, with guiBlurJoinedBoxes, joined where their passes would overlap).
    const std::vector<engine::Rect>& getBlurBoxes() const { return blurBoxes_; }
    // How many panels got their own backdrop in the last visit.
    int getPanelBackdropCount() const { return panelBackdrops_; }
    bool isBlurFrozen() const { return blurFrozen_; }
    // While frozen, renderGuiBlur keeps the last blurred picture.
    void setBlurFrozen(bool frozen) { blurFrozen_ = frozen; }
    float getBlurFactor() const { return blurFactor_; }

protected:
    // Before init: the layer texture is made kept the window's way (where
    // engine::targetsKeptWindowWay and the driver allow; WindowWayStorage.h),
    // for a layer whose texture is copied whole onto a frame stored that
    // way (the designer's, under AAScene's frame target).
    void setLayerTextureKeptWindowWay(bool on) { layerTextureWindowWay_ = on; }

    // Whether the bottom texture's program shows its texels unchanged this
    // frame (a transition program at rest, or the plain one).
    virtual bool bottomProgramShowsTexels() const { return true; }
    // Whether every texel of the bottom texture is opaque.
    virtual bool bottomIsOpaque() const { return false; }
    // Where (layer points) the layer texture's program can draw anything
    // this frame, for a texture shown whole through a program that leaves
    // part of the layer untouched (a window's fade-in not yet past some
    // rows); false when it may draw anywhere. The texture is then shown in
    // that box alone (nowhere when it is empty).
    virtual bool programDrawsOnlyIn(engine::Rect& box) const {
        (void)box;
        return false;
    }
    // Whether the layer texture's program, shown whole this frame, draws
    // nothing but its texels moved at most `sideways` layer points left or
    // right (filtered reads included): the texture is then shown only that
    // far around the boxes its children drew.
    virtual bool programMovesTexelsAtMost(float& sideways) const {
        (void)sideways;
        return false;
    }
    // Where (layer points) the bottom texture's pixels changed since the
    // last call (`any`: anywhere at all); false when that cannot be told.
    // Called once per visit that draws an opaque bottom straight.
    virtual bool takeBottomChange(engine::Rect& box, bool& any) {
        box = engine::Rect();
        any = false;
        return false;
    }
    // The same as takeBottomChange, counted apart: where the bottom's
    // pixels changed since the last call, for the blur's passes, called once
    // per shown refresh that reads the bottom.
    virtual bool takeBlurSourceChange(engine::Rect& box, bool& any) {
        box = engine::Rect();
        any = false;
        return false;
    }
    // Called as a visit has drawn its children into the layer texture (a
    // capture running; no opaque bottom drawn straight): a layer that draws
    // what lies under it into the texture here (engine::setBlendDrawnUnder),
    // so that the texture is opaque, returns true, and the texture is then
    // copied onto the target (or, where it cannot be, shown whole) in place
    // of being blended over it.
    virtual bool drawUnderLayerTexture() { return false; }
    // Called once as each visit starts drawing the layer texture, with the
    // bottom it would start as a copy of (null: none): whether the texture
    // holds that copy already, drawn there ahead of the frame in its place
    // (it then starts as it stands). A layer that drew its bottom's picture
    // into the texture but is asked another way puts that picture back into
    // its bottom first.
    virtual bool layerTextureHoldsBottom(const engine::RenderTexture* bottom) {
        (void)bottom;
        return false;
    }
    // The picture the blur's passes read this time, in `readBoxes` (layer
    // points) at least: `source` unless the layer gives another.
    virtual engine::RenderTexture* blurSourceForPasses(engine::RenderTexture* source,
                                                       const std::vector<engine::Rect>& readBoxes) {
        (void)readBoxes;
        return source;
    }

private:
    // The bottom texture when the children's first drawn one is it, standing
    // as it is: placed as the layer texture, its sprite untinted, opaque,
    // placed and blended as the layer texture's own; else null.
    engine::RenderTexture* copiedBottom(engine::Array& children);
    // The named children this visit draws over the texture (visible, with
    // nothing drawn after them meeting their boxes), in drawing order; each
    // is marked to be skipped in the texture until drawOverTexture.
    std::vector<engine::Node*> takeDrawnOver(engine::Array* children);
    // Draws them through the current transform, marks cleared.
    void drawOverTexture(const std::vector<engine::Node*>& over);
    // The node an entry puts into the mask (its frame, or itself), or null
    // when it is left out this frame (hidden, fading).
    engine::Node* maskNodeOf(engine::Node* entry) const;
    // Carries the node into the layer's space and takes its box there (the
    // layer's points, or an empty box); draws it into the current capture
    // too when `draw`.
    engine::Rect drawIntoMask(engine::Node* node, bool draw = true);
    // Whether this layer keeps its picture while still, with the switch on.
    bool keepsWhileStill() const;
    // Whether the children (sorted) draw what the texture holds: writes down
    // what they draw now for the next visit.
    bool childrenDrawTheKeptTexture(engine::Array* children);
    // Clears the texture, draws the children into it and shows it (the
    // visit's drawing); what it showed is kept for a visit that keeps it.
    void drawLayerTexture(engine::Array* children);
    void drawBackdrop();
    // The key of the mask drawn from the nodes; false when their drawing
    // cannot be told by one.
    // `nodeKeys` gets each node's own part of it.
    bool maskKey(const std::vector<engine::Node*>& nodes, PictureKey& key, std::vector<PictureKey>& nodeKeys);
    // Whether the layer texture is shown through the plain texture program,
    // each pixel from the texel under it.
    bool showsTexelsInPlace() const;
    // Whether a texture shown whole may be shown only where its program
    // draws (switches; no scissor test already cutting the target).
    bool programLimitsShowing() const;
    // Whether a texture shown whole this frame is shown only in `box`
    // (programDrawsOnlyIn, where programLimitsShowing).
    bool programShowsOnlyIn(engine::Rect& box) const;
    // Whether a bottom standing as it is would be drawn straight.
    bool drawsBottomStraightWhenStanding() const;
    // Draws the bottom onto the current target through the layer's
    // transform; true when by a blit.
    bool drawBottomStraight(engine::RenderTexture& bottom);
    bool blitBottom(engine::RenderTexture& bottom);
    // Copies the layer texture onto the target in the drawn boxes when it
    // lies there as the bottom blitted under it; false when it cannot.
    bool blitLayerTexture(const std::vector<engine::Rect>& drawn);
    // Whether the layer texture's sprite shows it unchanged (untinted,
    // opaque, premultiplied).
    bool showsAsItIs() const;
    // The boxes (layer points) of what this visit draws into the layer
    // texture; false when they cannot be known.
    bool drawnBoxes(engine::Array& children, engine::RenderTexture* copied, std::vector<engine::Rect>& boxes) const;
    // Starts the capture as a copy of `copied` (when not null and the copy
    // can be made) or cleared.
    void beginLayerCapture(engine::RenderTexture* copied);
    // A child drawn into the texture: where it draws (layer points, whole
    // pixels; empty when nowhere) and what (valid when recorded).
    // A child held by a child of the layer that only holds others names
    // that holder, and takes its z.
    struct DrawnChild {
        const engine::Node* node = nullptr;
        const engine::Node* holder = nullptr;
        int z = 0;
        engine::Rect box;
        bool recorded = false;
        PictureKey record;
    };
    // Writes down what the children draw now (TexturedLayerRepaint.cpp);
    // false when a child's box cannot be told.
    bool takeDrawnChildren(engine::Array& children, engine::RenderTexture* copied,
                           std::vector<DrawnChild>& now) const;
    // Whether the child is drawn as its children (see above).
    bool splitsAsHolder(engine::Node& child) const;
    // Writes down one drawn child (held by `holder`, or a child of the
    // layer when null); false when its box cannot be told.
    static bool takeDrawnChild(engine::Node& child, engine::Node* holder, std::vector<DrawnChild>& now);
    // The boxes the texture must be drawn again in, and which children meet
    // them (by index into `now`); false when the whole texture must be.
    bool changedBoxes(const std::vector<DrawnChild>& now, bool bottomKnown, const engine::Rect& bottomBox,
                      bool bottomAny, std::vector<engine::Rect>& boxes, std::vector<bool>& redrawn) const;
    // Runs `visit` (the child's drawing) once in each of the repaint boxes
    // meeting the child's box, clipped to that box; notes the panels in the
    // child when it meets none.
    void visitClipped(const engine::Rect& box, const std::vector<engine::Rect>& repaint,
                      const std::function<void()>& visit, engine::Node& child);
    // Notes the registered panels drawn by the node and its children, as a
    // visit would meet them, without drawing anything.
    void notePanelsIn(engine::Node& node);
    // Whether the backdrop, as the mask now stands, covers every pixel of
    // the box (layer points) in full, hiding what lies under it.
    bool hiddenUnderBackdrop(const engine::Rect& box) const;
    // Copies the bottom into the texture being drawn, in the boxes.
    void copyBottomInBoxes(engine::RenderTexture& bottom, const std::vector<engine::Rect>& boxes) const;
    // Shows the layer texture through the current transform inside the
    // drawn boxes, or whole.
    void showLayerTexture(bool whole, const std::vector<engine::Rect>& drawn);

    // A panel drawn into the mask at the last refresh: its mask node and its
    // box (with the backdrop's margin). The node is only compared, never read.
    struct MaskedPanel {
        const engine::Node* node;
        engine::Rect box;
        PictureKey key;
    };
    // The boxes of the panels drawn into the mask now that were not drawn
    // the same (node, box and key) before, and of those before that are not
    // now.
    std::vector<engine::Rect> changedPanelBoxes(const std::vector<MaskedPanel>& before) const;
    // Runs the passes only round the changed boxes, the blurred picture
    // keeping its pixels elsewhere; returns the boxes it changed in (layer
    // points).
    std::vector<engine::Rect> runPassesAround(const std::vector<engine::Rect>& changed, engine::RenderTexture* source);
    // Where one run of the passes draws (layer points): the source's copy,
    // the vertical pass and the blurred picture; each target is cleared
    // first in its own clear boxes, or whole when `whole`.
    struct PassRegion {
        bool whole = true;
        std::vector<engine::Rect> copy, vertical, merge;
        std::vector<engine::Rect> copyClear, verticalClear, mergeClear;
    };
    void runPasses(engine::RenderTexture* source, const PassRegion& region);

    int32_t blurAlphaLocation_ = -1;
    float blurAlpha_ = 0.0f;
    engine::RenderTexture* layerTexture_ = nullptr;
    bool layerTextureWindowWay_ = false;
    engine::RenderTexture* bottomTexture_ = nullptr;
    bool bottomCopied_ = false;
    bool bottomDrawnStraight_ = false;
    bool bottomBlitted_ = false;
    bool layerBlitted_ = false;
    bool copiedWhole_ = false;
    // What the children drew into the texture at the last visit that left
    // the whole picture in its boxes (valid while repaintValid_), the blur
    // boxes then, and the boxes the last visit drew in.
    std::vector<DrawnChild> drawnChildren_;
    bool repaintValid_ = false;
    std::vector<engine::Rect> repaintBlurBoxes_;
    std::vector<engine::Rect> repaintPanelBoxes_;
    bool repaintedPart_ = false;
    // The mask's alpha, read back when first asked after it was drawn.
    mutable std::vector<uint8_t> maskAlpha_;
    mutable bool maskRead_ = false;
    // The boxes maskAlpha_ holds the mask in (valid with maskRead_).
    mutable std::vector<engine::Rect> maskReadBoxes_;
    std::vector<engine::Rect> repaintedBoxes_;
    bool drewUnder_ = false;
    bool bottomInRows_ = false;
    bool textureBlitted_ = false;
    std::vector<engine::Rect> shownBoxes_;
    bool blurFrozen_ = false;
    std::vector<engine::Node*> blurWindows_;
    std::vector<engine::Rect> blurBoxes_;
    // Where the passes read around the boxes, and how box edges become
    // pixels (the cut boxes share edges, so they take the nearest pixel).
    std::vector<engine::Rect> readBoxes_;
    BoxEdges boxEdges_{};
    std::vector<MaskedPanel> maskedPanels_;
    // The mask's panel boxes (with the backdrop's margin) and what it was
    // drawn from; valid while a key could be made.
    std::vector<engine::Rect> maskBoxes_;
    PictureKey maskKey_;
    bool maskValid_ = false;
    bool redrewMask_ = false;
    bool maskDrawnInPart_ = false;
    bool maskOwed_ = false;  // measured changed, drawn with the next passes
    // During visit: the panels met so far, and their boxes.
    bool visiting_ = false;
    bool drawingPanelMask_ = false;
    std::vector<const engine::Node*> drawnPanels_;
    std::vector<engine::Rect> drawnPanelBoxes_;
    int panelBackdrops_ = 0;
    // The mask of one panel drawn over others, made when first needed.
    engine::RenderTexture* panelMask_ = nullptr;
    engine::RenderTexture* blurSource_ = nullptr;
    engine::RenderTexture* captureTexture_ = nullptr;
    engine::RenderTexture* verticalPassTexture_ = nullptr;
    engine::RenderTexture* horizontalPassTexture_ = nullptr;
    engine::RenderTexture* mergeTexture_ = nullptr;
    float blurFactor_ = 2.0f;
    // Game seconds since the passes last ran, and what they ran over; the
    // source is only compared.
    float blurAge_ = 0.0f;
    bool passesValid_ = false;
    bool ranPasses_ = false;
    std::vector<engine::Rect> passBoxes_;
    const engine::RenderTexture* passSource_ = nullptr;
    // Where the bottom the passes read changed since they last ran whole
    // (valid while sourceChangeKnown_), and whether the last refresh left
    // them out because it stood.
    bool sourceChangeKnown_ = false;
    bool sourceChangedAny_ = false;
    engine::Rect sourceChanged_;
    bool passesKeptForSource_ = false;
    // Kept while still: what the children drew into the texture (valid when
    // they could be written down), where it was shown, and whether the
    // passes made a new backdrop since.
    bool keptWhileStill_ = false;
    bool keptLastVisit_ = false;
    bool drawnKeyValid_ = false;
    PictureKey drawnKey_;
    bool shownWhole_ = true;
    // Whether the last drawing of the texture knew the boxes its children
    // drew (kept in shownDrawn_) though it showed the texture whole.
    bool drawnKnown_ = false;
    std::vector<engine::Rect> shownDrawn_;
    bool backdropChanged_ = true;
    // Where the backdrop changed since the layer texture was last drawn
    // (layer points), unless it changed everywhere.
    bool backdropChangedWhole_ = true;
    std::vector<engine::Rect> backdropChangedBoxes_;
    bool ranPartialPasses_ = false;
    std::vector<const engine::Node*> drawnOverChildren_;
    int drawnOverLastVisit_ = 0;
};

}  // namespace game
