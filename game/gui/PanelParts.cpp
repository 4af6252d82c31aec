/*
 * Puts together the recurring pieces of the panels: frames, value boxes, icon buttons, glowing
 * symbols and hover boxes. The outline and decor functions return plain points and lines, which
 * createPanelFrame turns into a window. Part of a frame's look travels through shared next-window
 * settings rather than arguments, so these have to be written right before the window is created.
 */
#include "game/gui/PanelParts.h"

#include <GL/glew.h>

#include <cmath>
#include <utility>

#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/GuiButton.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolygonHelpers.h"
#include "game/shell/GameSettings.h"

namespace game {

using engine::Point;

namespace {

constexpr float notchDepth = 4.0f;
constexpr float cornerStroke = 28.0f;
constexpr float boxCornerArgument = 8.0f;
constexpr int closeButtonSide = 30;

void giveGlow(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (sprite != nullptr && sprite->getTexture() != nullptr) {
        sprite->useGlowProgram();
    }
}

}  // namespace

// Twelve points from the bottom-left corner up the left side, across the top and down the right.
// With height 100 and notchLength 40 both sides step inwards by 4 between y = 30 and y = 70.
// notchLength must not exceed the height, or the notch ends leave the panel.
std::vector<Point> notchedPanelOutline(float width, float height, float notchLength) {
    const float low = height / 2.0f - notchLength / 2.0f;
    const float high = height / 2.0f + notchLength / 2.0f;
    return {{0.0f, 0.0f},   {0.0f, low},     {notchDepth, low}, {notchDepth, high},         {0.0f, high},
            {0.0f, height}, {width, height}, {width, high},     {width - notchDepth, high}, {width - notchDepth, low},
            {width, low},   {width, 0.0f}};
}

// One stroke cuts across each corner, in the order bottom right, bottom left, top right, top left.
// At width 200 the first runs from (200, 28) to (172, 0). Strokes on a side shorter than 56
// overlap.
std::vector<WindowDecorLine> cornerDecorLines(float width, float height) {
    return {{{width, cornerStroke}, {width - cornerStroke, 0.0f}, 0},
            {{cornerStroke, 0.0f}, {0.0f, cornerStroke}, 0},
            {{width - cornerStroke, height}, {width, height - cornerStroke}, 0},
            {{0.0f, height - cornerStroke}, {cornerStroke, height}, 0}};
}

GuiWindow* createPanelFrame(std::vector<Point> outline, const std::vector<WindowDecorLine>& decor,
                            float cornerArgument) {
    // Decor and style have no parameter in GuiWindow::create, so they must be set before it runs.
    setNextWindowDecor(decor, InterfaceColors::cyan);
    NextWindowStyle& style = NextWindowStyle::instance();
    style.lineWidth = 5.0f;
    style.gradientPosition = Point(0.0f, 1.0f);
    GuiWindow* window = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), cornerArgument,
                                          InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (window == nullptr) {
        return nullptr;
    }
    window->setAnchorPoint(Point(0.0f, 0.0f));
    // Moves the window down and left by its margin, so that the point one margin inside it falls
    // on the parent's origin.
    window->setPosition(Point(-windowFrameMargin, -windowFrameMargin));
    window->setTag(GuiWindowFrameTag);
    return window;
}

GuiWindow* createValueBox(float width, float height) {
    std::vector<Point> outline = makeRectPolygon(width, height);
    GuiWindow* box = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), boxCornerArgument,
                                       InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (box != nullptr) {
        // Callers position a value box by its middle, unlike a panel frame, which is anchored at
        // its bottom-left corner.
        box->setAnchorPoint(Point(0.5f, 0.5f));
    }
    return box;
}

// An empty imageFile gives a button without an icon. The glow is applied after setImage, because
// it needs the sprite that call puts in place.
GuiButton* createIconButton(int tag, int width, int height, const std::string& imageFile) {
    GuiButton* button = GuiButton::create(tag, GuiButton::KindStandard, InterfaceColors::cyan, width, height,
                                          InterfaceColors::panelFill);
    if (button == nullptr) {
        return nullptr;
    }
    if (!imageFile.empty()) {
        button->setImage(imageFile);
        giveGlow(button->getImage());
    }
    return button;
}

GuiButton* createCloseButton(int tag) {
    return createIconButton(tag, closeButtonSide, closeButtonSide, "dismiss_x_25.png");
}

engine::Sprite* createGlowSymbol(const std::string& imageFile, const Point& anchor, const Point& position,
                                 engine::Node* parent, int z, float scale) {
    engine::Sprite* sprite = createSprite(imageFile, anchor, position, parent, z, scale);
    giveGlow(sprite);
    return sprite;
}

engine::Sprite* createCircuitMarker(engine::Node* parent) {
    engine::Sprite* marker =
        createSprite("reserach_glow_dot.png", Point(0.5f, 0.5f), Point(0.0f, 0.0f), parent, noZOrder, 1.0f);
    marker->setColor(engine::RgbColor{255, 163, 43});
    // Adds the marker's light to what lies beneath, so black parts of the picture leave the
    // background unchanged.
    marker->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    // Starts invisible; whoever shows the marker has to raise its opacity.
    marker->setOpacity(0);
    return marker;
}

// The filter belongs to the texture, so other labels drawing from the same one are smoothed as
// well.
void smoothLabelFont(engine::LabelBMFont* label) {
    if (label != nullptr && label->getTexture() != nullptr) {
        label->getTexture()->useLinearFiltering();
    }
}

// A hudScale of 0 or less leaves the node as it is. The scale is set, not multiplied: repeated
// calls are harmless, but a scale the node had before is lost. The blur scale is set along with it
// so that the two stay equal.
void applyHudScale(engine::Node* node) {
    if (node == nullptr || hudScale <= 0.0f) {
        return;
    }
    node->setScale(hudScale);
    node->setBlurScale(hudScale);
}

// Replaces the node's earlier shapes and returns the padded box, for instance for placing things
// around it. The drawn shape has its sides rounded up to whole units, so it can be up to one unit
// larger than the returned box. A null node gives an empty rectangle.
engine::Rect drawHoverGlass(engine::DrawNode* node, const engine::Rect& content) {
    constexpr float padding = 8.0f;
    constexpr int corner = 8;
    if (node == nullptr) {
        return engine::Rect();
    }
    node->clearShapes();
    const engine::Rect box = grownBox(content, padding);
    const std::vector<engine::Point> outline = makeRoundedRectPolygon(
        static_cast<int>(std::ceil(box.size.width)), static_cast<int>(std::ceil(box.size.height)), corner, box.origin);
    node->appendPolygon(outline.data(), static_cast<uint32_t>(outline.size()), InterfaceColors::tooltipGlass, 0.0f,
                        engine::RgbaColorF{0.0f, 0.0f, 0.0f, 0.0f});
    return box;
}

}  // namespace game
