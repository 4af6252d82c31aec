/*
 * Builds a row of coloured dots, each drawn once into a texture, and turns a mouse release into a
 * chosen colour scheme. Setup runs in a fixed order: the frame settles the strip's size, the dots
 * are spread over that size, and only then is a first selection made. The selection routine copies
 * the scheme at once but moves a hidden indicator sprite gradually; the ring is redrawn at that
 * sprite's position, so the two together show the move.
 */
#include "game/screens/ColorPicker.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MoveToNonLinear.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/ColorSchemeTable.h"

namespace game {

namespace {

constexpr float indicatorScale = 0.55f;
constexpr float indicatorMoveSeconds = 0.5f;
constexpr int ringSegments = 60;
constexpr float ringLineWidth = 1.5f;
// The offered schemes, in display order: purple, then blue.
constexpr int32_t offeredSchemes[] = {3, 0};

}  // namespace

engine::Sprite* makeColorDot(const engine::RgbColor& color, int size) {
    engine::DrawNode* node = engine::DrawNode::create();
    engine::RenderTexture* target = engine::RenderTexture::createWithSize(size, size);
    if (node == nullptr || target == nullptr) {
        return nullptr;
    }
    // The node is never added to the scene: it is visited once between the begin and end of the
    // capture and only its image is kept. The radius stops one unit short of the texture's edge,
    // which leaves room for the softened rim. For size 20 the centre is (10, 10) and the radius 9.
    node->installAntialiasProgram();
    node->setPosition(engine::Point(0.0f, 0.0f));
    const float half = static_cast<float>(size) / 2.0f;
    node->appendDot(engine::Point(half, half), half - 1.0f,
                    engine::RgbaColorF{static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
                                       static_cast<float>(color.b) / 255.0f, 1.0f});
    // Clearing to zero alpha keeps the corners round the dot transparent, so the frame shows
    // through them.
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    node->visit();
    target->endCapture();
    engine::Sprite* sprite = spriteOfTarget(target);
    if (sprite != nullptr) {
        sprite->retain();
    }
    return sprite;
}

// The options hold plain pointers, so destroying the vector would not give back the reference that
// makeColorDot took for each dot. A dot that could not be drawn is null and has none to return.
ColorPicker::~ColorPicker() {
    for (const std::unique_ptr<ColorOption>& option : options) {
        if (option->dot != nullptr) {
            option->dot->release();
        }
    }
}

ColorPicker* ColorPicker::create() {
    auto* picker = new ColorPicker();
    if (!picker->init()) {
        picker->release();
        return nullptr;
    }
    return engine::autoreleased(picker);
}

bool ColorPicker::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    horizontal = true;
    width = 240;
    height = 40;
    dotSize = 20.0f;
    setIgnoreAnchorForPosition(false);

    std::vector<engine::Point> outline = makeRectPolygon(static_cast<float>(width), static_cast<float>(height));
    GuiWindow* background = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 0.0f,
                                              InterfaceColors::cyan, InterfaceColors::panelFill, "");
    if (background != nullptr) {
        background->setAnchorPoint(engine::Point(0.0f, 0.0f));
        background->setPosition(engine::Point(0.0f, 0.0f));
        addChild(background);
        // The frame's own content size replaces the requested 240 by 40. This has to come before
        // buildOptions, which places the dots by width and height, and before the content size is
        // set.
        const engine::Size size = background->getContentSize();
        width = static_cast<int>(size.width);
        height = static_cast<int>(size.height);
    }
    setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));

    registerMouseLayer();
    inputDisabled = false;
    buildOptions();

    indicator = createSprite("color_picker_indicator.png", engine::Point(0.5f, 0.5f), engine::Point(0.0f, 0.0f),
                             this, noZOrder, indicatorScale);
    // The sprite serves as a moving point, not as a picture: drawSelectionRing reads its position
    // while the move action changes it.
    indicator->setVisible(false);

    ring = engine::DrawNode::create();
    if (ring != nullptr) {
        ring->setAnchorPoint(engine::Point(0.0f, 0.0f));
        ring->setPosition(engine::Point(0.0f, 0.0f));
        ring->installAntialiasProgram();
        addChild(ring);
    }

    // A point midway along the strip is equally far from both dots, and the tie goes to the first.
    // With a width of 240 the dots stand at x 80 and 160, each 40 from x 120. The call needs the
    // options and the indicator to exist already.
    selectNearest(engine::Point(static_cast<float>(width) / 2.0f, 0.0f));
    engine::logMessage("color_picker_node_uri: %ld", static_cast<long>(getSerial()));
    return true;
}

// Creates the options first and places them afterwards, because the spacing depends on how many
// there are. Dividing by the count plus one leaves a full step at both ends: two dots on a width
// of 240 have a step of 80. Options are appended to the list, which is not emptied here; init
// makes the one call.
void ColorPicker::buildOptions() {
    ColorSchemeTable& table = ColorSchemeTable::build();
    for (const int32_t id : offeredSchemes) {
        addOption(table[id]);
    }
    const auto count = static_cast<float>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        engine::Sprite* dot = options[i]->dot;
        // An option without a dot still counts in the spacing, so its place stays as a gap and the
        // others do not shift.
        if (dot == nullptr) {
            continue;
        }
        const float place = static_cast<float>(i + 1);
        if (horizontal) {
            const float step = static_cast<float>(width) / (count + 1.0f);
            dot->setPosition(engine::Point(place * step, static_cast<float>(height) / 2.0f));
        } else {
            const float step = 200.0f / (count + 1.0f);
            dot->setPosition(engine::Point(25.0f, place * step));
        }
    }
}

void ColorPicker::addOption(const ColorScheme& scheme) {
    auto option = std::make_unique<ColorOption>();
    option->scheme = scheme;
    option->dot = makeColorDot(scheme.colors[dotColorSlot], static_cast<int>(dotSize));
    if (option->dot != nullptr) {
        addChild(option->dot);
    }
    // The option is stored even when its dot is null; selectNearest passes over it, so such a
    // scheme cannot be chosen.
    options.push_back(std::move(option));
}

void ColorPicker::selectNearest(const engine::Point& point) {
    const ColorOption* best = nullptr;
    float bestDistance = 0.0f;
    for (const std::unique_ptr<ColorOption>& option : options) {
        if (option->dot == nullptr) {
            continue;
        }
        const engine::Point at = option->dot->getPosition();
        const float distance = std::hypot(at.x - point.x, at.y - point.y);
        // A null best marks the first candidate, so the starting distance of 0 is never compared.
        // The strict comparison keeps the earlier of two equal distances.
        if (best == nullptr || distance < bestDistance) {
            best = option.get();
            bestDistance = distance;
        }
    }
    // With no drawable dot the previous selection stays untouched.
    if (best == nullptr) {
        return;
    }
    selectedScheme = best->scheme;
    if (indicator != nullptr) {
        // A move still running from an earlier click is stopped first, or two actions would drive
        // the same position. The new one starts from wherever the indicator is now.
        indicator->cancelActions();
        indicator->startAction(MoveToNonLinear::create(indicatorMoveSeconds, best->dot->getPosition()));
    }
}

void ColorPicker::onLeftMouseUp() {
    const engine::Point at = mousePosition;
    // The bounds test is needed because selectNearest finds a dot for a point at any distance;
    // without it a release elsewhere on the screen would change the scheme.
    if (at.x < 0.0f || at.x > static_cast<float>(width) || at.y < 0.0f || at.y > static_cast<float>(height)) {
        return;
    }
    selectNearest(at);
}

void ColorPicker::drawSelectionRing() {
    if (ring == nullptr || indicator == nullptr) {
        return;
    }
    // Shapes stay in the node until cleared, so without this each frame would add another arc and
    // leave a trail during a move. The radius is 0.7 x 20 = 14, which clears the dot's own radius
    // of 9.
    ring->clearShapes();
    ring->appendArc(indicator->getPosition(), ringRadiusFactor * dotSize, ringSegments, 0.0f, 1.0f, ringLineWidth,
                    engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f}, false);
}

}  // namespace game
