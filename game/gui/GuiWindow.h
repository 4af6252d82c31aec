#pragma once
// GuiWindow is the frame behind every panel, dialog and box: a polygon
// (usually a rectangle) shown as a translucent gradient-lit body, a crisp
// outline with optional decor (strokes along the outline, dots, cross
// markers) and a soft outer glow that adds its light to what lies beneath.
// The frame is rendered once, at creation, into three sprites (body, glow,
// outline, drawn in that order); afterwards the window is an ordinary node
// that panels place, tag, fade and fill with their own children. It is drawn
// after the post-process pass of the scene it sits in directly.
//
// Decoration is not passed as arguments: a panel fills NextWindowStyle just
// before it creates the window, and every creation resets that style, so a
// decoration applies to exactly one window. The frame adds a margin of
// windowFrameMargin on every side: the caller's points are moved by it, and
// the content size is the polygon's extent plus twice the margin.
//
// Glows of equal outline, size and colour are rendered once and then shared
// through the texture cache: the glow's blur is the costliest part of a frame.
// Whole frames alike share all three pictures, across scenes too
// (FramePictures.h).
// A large frame's outline and glow are drawn round their empty middles
// (HollowSprite), found by reading each picture back once.
//
// Main thread only, with the GL context current.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Types.h"
#include "engine/scene/NodeRGBA.h"

namespace engine {
class Sprite;
}

namespace game {

// Panels tag their frame with it; the GUI blur finds the frame by it.
inline constexpr int GuiWindowFrameTag = 672225;
inline constexpr float windowFrameMargin = 6.0f;
// The most outline points the per-pixel polygon shaders take; longer
// outlines are cut to it (see "PixInPolygon_guiwindow.fsh").
inline constexpr int maxWindowPolygonPoints = 256;

// A stroke from start to end: kind 0 follows the window's outline between the
// outline points nearest its ends, any other kind is one straight stroke.
struct WindowDecorLine {
    engine::Point start;
    engine::Point end;
    int32_t kind = 0;
};

// The decoration of the next window created; one process-wide record.
struct NextWindowStyle {
    static NextWindowStyle& instance();

    std::vector<WindowDecorLine> decorLines;
    // Half-width of every decor stroke; set with the lines, never reset.
    float lineWidth = 5.0f;
    // In window coordinates before the frame margin.
    std::vector<engine::Point> decorPoints;
    float decorPointRadius = -1.0f;
    // In window coordinates, used as given; one kind per position (0 the
    // cross, 1 the tiny cross, others nothing).
    std::vector<engine::Point> crossPositions;
    std::vector<int32_t> crossKinds;
    // Not empty: the outline layer is also written to the HUD folder.
    std::string hudImageName;
    // Stored with the style but not read by the frame builder.
    bool decorOn = false;
    engine::RgbColor decorColor{255, 255, 255};
    engine::Point gradientPosition{0.0f, 0.001f};
    float gradientRadius = 150.0f;
};

class GuiWindow : public engine::NodeRGBA {
public:
    // The points are moved by the margin in place. The float and the name
    // have no effect. Resets the style (and its HUD image name) whatever
    // the outcome; null when the window cannot be built.
    static GuiWindow* create(engine::Point* points, int count, float unused, const engine::RgbColor& outline,
                             const engine::RgbColor& fill, const std::string& name);
    // A width x height rectangle (height at least 25); the leading integers,
    // the float, the 32-bit value and the name have no effect.
    static GuiWindow* createWithSize(int unused0, int unused1, int unused2, int unused3,
                                     const engine::RgbColor& outline, const engine::RgbColor& fill, float unused4,
                                     int32_t unused5, float width, float height, const std::string& name);

    GuiWindow();

    // The frame from three prebuilt images "<search path>/HUD/<name>_OUTLINE.png",
    // "_GRADIENT.png" and "_GLOW.png"; false when the outline image is missing.
    virtual bool loadHudImages(const std::string& name);
    virtual bool initWithPolygon(float unused, engine::Point* points, int count, const engine::RgbColor& outline,
                                 const engine::RgbColor& fill, const std::string& name);
    virtual bool initWithSize(float width, float height, const engine::RgbColor& outline, const engine::RgbColor& fill);

    // Inside a textured layer with the GUI blur, a registered frame drawn
    // over another registered panel first gets its own backdrop from the
    // layer, so the lower panel does not show through its body.
    void visit() override;

    engine::Sprite* getBody() const { return body_; }
    engine::Sprite* getGlow() const { return glow_; }
    engine::Sprite* getOutline() const { return outline_; }

private:
    // Places and adds the three pictures; false (all three dropped, logged)
    // when one is missing.
    bool addFrameSprites();

    engine::Sprite* body_ = nullptr;
    engine::Sprite* glow_ = nullptr;
    engine::Sprite* outline_ = nullptr;
};

// (0, 0), (0, height), (width, height), (width, 0).
std::vector<engine::Point> makeRectPolygon(float width, float height);
// Stores the colour, sets the decor flag, copies the lines, line width 5.
void setNextWindowDecor(const std::vector<WindowDecorLine>& lines, const engine::RgbColor& colour);
void setNextWindowDecorLines(const std::vector<WindowDecorLine>& lines);
// Empties the lists, clears the flag, gradient (0, 0.001) radius 150, decor
// point radius -1; line width and decor colour stay.
void resetNextWindowStyle();

// The points a kind-0 decor line passes: a, the outline points from the one
// nearest a to the one nearest b (walking the outline backwards from its last
// point), then b. Logs the indices found.
std::vector<engine::Point> decorLinePath(const std::vector<engine::Point>& outline, const engine::Point& a,
                                         const engine::Point& b);

// The blurred glow of the outline `points` (in a w x h picture) in the
// colour, kept to the outside of the outline; anchor (0, 0). Autoreleased;
// null when a render target cannot be made.
engine::Sprite* renderWindowGlow(const std::vector<engine::Point>& points, const engine::Size& size,
                                 const engine::RgbColor& colour);

// The glow is made in two render targets and three passes: the blur reads the
// stroked outline's own picture, and that target then takes the masked
// result. A panel frame's set-up makes its targets new (a software renderer
// fills each one twice), and a screen's panels are set up together while the
// galaxy loads. false brings back the old four targets and four passes (the
// outline copied into a target of its own first); the glows are the same.
inline bool windowGlowInTwoTargets = true;

// With two targets, the glow's 19 x 19 gaussian is drawn as two passes of 19
// taps (across, then down): about a tenth of the blur's work, the largest
// piece of a new frame's set-up on a software renderer (a panel's glow spans
// the panel and a 50-point margin). The glow is the same within a level (the
// picture between the passes has 8 bits a channel). false: one pass, as
// before.
inline bool windowGlowBlurredByAxis = true;

// With the blur by axis, its passes and the mask leave out a box inside the
// outline (found on the outline's points), which the mask would empty
// anyway: a large panel's middle is most of its glow's picture. The glow is
// the same to the level. false: the passes cover the whole picture.
inline bool windowGlowSkipsInside = true;

}  // namespace game
