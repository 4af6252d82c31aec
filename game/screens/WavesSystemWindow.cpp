// The waves window's star-system window (the number selector, the drawing of
// the chosen system with its blurred glow, the system's size) and the
// sliding of the window's side panels out of the screen and back.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_panels/FleetManagerPanel.h"
#include "game/galaxy_panels/ShipCollectionPanel.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/DrawnExtent.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/GuiButton.h"
#include "game/gui/GuiMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PanelParts.h"
#include "game/menus/TutorialPanel.h"
#include "game/screens/WavesFleetAndBattleView.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"

namespace game {

// While set, renderSystemGlow keeps the finished glow in glowShown and blurs again only when the
// drawn system changes, the picture ages out or the window comes back on screen. When cleared,
// both blur passes run on each call and glowPassV is shown directly.
bool wavesSystemGlowKept = true;
// Lets glowAgedOut line the glow's refresh up with the backdrop blur's own frames instead of a
// fixed time.
bool wavesGlowRefreshedWithBlur = true;
// Limits both blur passes to the box round the dots. It takes effect only while the glow is kept
// and glowScale is 1, as glowPassBoxes works in window units.
bool wavesGlowBlurredRoundItsDots = !engine::environmentSwitchedOff("TESSARY_WAVES_GLOW_ROUND_DOTS");
// Also trims the final sprite to that box. It depends on the switch above: without pass boxes
// showGlowIn gets null and shows the whole target.
bool wavesGlowShownRoundItsDots = !engine::environmentSwitchedOff("TESSARY_WAVES_GLOW_SHOWN_ROUND_DOTS");

using engine::logMessage;
using engine::Point;

namespace {

// World units of the galaxy model to units of the system window.
constexpr float worldToWindow = 2.45e-4f * 0.65f;
// The size at which systemSizeFraction gives 0; adding sunRange gives 80000, where it reaches 1.
constexpr float smallestSun = 24000.0f;
constexpr float sunRange = 56000.0f;
// Distance from the window's top edge down to the centre of the drawn system, where the sun is
// placed.
constexpr float drawingDrop = 180.0f;

// Channels go from 0..255 to 0..1, so 51 becomes 0.2. Alpha is fixed at 1, so bodies are drawn
// opaque.
engine::RgbaColorF bodyColour(const BodyColour& colour) {
    return engine::RgbaColorF{static_cast<float>(colour.r) / 255.0f, static_cast<float>(colour.g) / 255.0f,
                              static_cast<float>(colour.b) / 255.0f, 1.0f};
}

// Rotates about the origin, counter-clockwise for positive degrees with y up: (1, 0) turned by 90
// becomes (0, 1).
Point turned(const Point& p, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Point(p.x * c - p.y * s, p.x * s + p.y * c);
}

// A render target of the given size whose sprite blurs along one axis.
engine::RenderTexture* glowPass(const engine::Size& size, const char* fragment, float pixelSize) {
    // The target's size is cut to whole pixels, while pixelSize comes from the caller as one over
    // the unrounded width or height, the step of one texel along the blurred axis.
    engine::RenderTexture* target =
        engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    if (target == nullptr) {
        return nullptr;
    }
    engine::Sprite* sprite = target->getSprite();
    sprite->setAnchorPoint(Point(0.5f, 0.5f));
    // Additive blending: black, clear texels add nothing, so the glow brightens what lies beneath
    // it without covering it.
    sprite->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    if (engine::Texture2D* texture = sprite->getTexture()) {
        texture->useLinearFiltering();
    }
    // The blur belongs to the target's sprite, not to what is drawn into the target. The target
    // therefore holds the picture before this blur, which is applied when the sprite is drawn
    // somewhere else.
    if (engine::GLProgram* program = buildEffectProgram(fragment)) {
        program->setUniform1f("pixel_size", pixelSize);
        sprite->setShaderProgram(program);
        // The local reference is given up only after the sprite has been handed the program.
        program->release();
    }
    return target;
}

// How far the glow's two passes spread a dot (in points of the pass
// targets, made at the window's size): nine taps 1.5 texels apart across,
// thirteen down (BlurGlow_horz.fsh, BlurGlow_vert_builder.fsh), each read
// filtered from the texel beside it too, and a point more for the dots'
// own soft edges.
constexpr float glowSpreadAcross = 4.0f * 1.5f + 2.0f;
// Thirteen taps reach six steps to each side, so 6 * 1.5 + 2 = 11 points down; nine taps reach
// four, which gives 8 across. If a shader's taps or step change, these must follow, or the boxes
// cut the glow's edge off.
constexpr float glowSpreadDown = 6.0f * 1.5f + 2.0f;

// Gives null when the button can't be made, so the caller tests it before adding it to the menu.
// The anchor decides which edge of the button stands at the given point.
GuiButton* selectorButton(int tag, const char* image, const Point& anchor, const Point& at) {
    GuiButton* button = createIconButton(tag, 30, 30, image);
    if (button != nullptr) {
        button->setAnchorPoint(anchor);
        button->setPosition(at);
    }
    return button;
}

}  // namespace

// Linear between the two limits and clamped outside them: 52000 gives 28000 / 56000 = 0.5, and
// 10000 gives 0. drawHomeSystemState turns the result into the percentage and its colour.
float WavesFleetAndBattleView::systemSizeFraction(float sunDiameter) {
    return std::clamp((sunDiameter - smallestSun) / sunRange, 0.0f, 1.0f);
}

// Builds the window once; a second call returns at once. It has to come before buildSystemGlow,
// which does nothing without the window and takes its target sizes from it.
void WavesFleetAndBattleView::buildSystemWindow() {
    if (systemWindow != nullptr) {
        return;
    }
    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);
    NextWindowStyle& style = NextWindowStyle::instance();
    // The decor and style are set before GuiWindow::create because they describe the window made
    // next.
    setNextWindowDecor({{{0.0f, 372.0f}, {28.0f, 400.0f}, 1},
                        {{272.0f, 400.0f}, {300.0f, 372.0f}, 1},
                        {{300.0f, 28.0f}, {272.0f, 0.0f}, 1}},
                       InterfaceColors::cyan);
    style.lineWidth = 5.0f;
    style.decorOn = true;
    style.decorPoints = {{10, 390}, {290, 390}, {290, 10}, {27, 14}, {14, 27}};
    // The outline in the window's own 300 by 400 units: the corner at (0, 0) is cut by 20, and
    // both long sides step in by 4 between heights 134 and 266.
    std::vector<Point> outline = {{20, 0},    {0, 20},    {0, 130},   {4, 134},   {4, 266},   {0, 270},  {0, 400},
                                  {300, 400}, {300, 270}, {296, 266}, {296, 134}, {300, 130}, {300, 0}};
    systemWindow = GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f, InterfaceColors::cyan,
                                     InterfaceColors::panelFill, "");
    if (systemWindow == nullptr) {
        logMessage("WAVES SYSTEM WINDOW COULD NOT BE MADE");
        return;
    }
    // The anchor is the top right corner, so this is where that corner stands. In a design of 1600
    // by 1000 it is (1450, 850), or (1480, 850) with a hudScale above 0.
    systemShownPos = Point(w - 0.15f * h + (hudScale > 0.0f ? 30.0f : 0.0f), h - 0.15f * h);
    // One whole design width further right, at the same height, so the panel slides straight
    // sideways.
    systemHiddenPos = systemShownPos + Point(w, 0.0f);
    systemWindow->setAnchorPoint(Point(1.0f, 1.0f));
    systemWindow->setPosition(systemShownPos);
    systemWindow->setTag(GuiWindowFrameTag);
    addChildWithZ(systemWindow, 5);
    addBlurWindow(systemWindow);

    const engine::Size size = systemWindow->getContentSize();
    engine::LabelBMFont* title = createLabel("futurism_19p.fnt", "SYSTEM", Point(0.5f, 1.0f),
                                             Point(size.width / 2.0f, size.height - 20.0f), systemWindow, 4, 1.0f);
    title->setColor(engine::RgbColor{0, 255, 0});
    // Layers inside the window: the crisp system at 1, the glow over it at 2, the texts at 4 and
    // the buttons at 5. Without this node drawHomeSystemState draws no system at all.
    systemDrawNode = engine::DrawNode::create();
    if (systemDrawNode != nullptr) {
        systemDrawNode->installAntialiasProgram();
        systemDrawNode->setAnchorPoint(Point(0.0f, 0.0f));
        systemDrawNode->setPosition(Point(0.0f, 0.0f));
        systemWindow->addChildWithZ(systemDrawNode, 1);
    }
    // The number's centre is the reference for the lower part of the window. The up button's left
    // edge lies 40 to its right, the down button's right edge 40 to its left, and the size texts
    // hang from 60 and 40 above it.
    const Point numberAt(size.width / 2.0f, 35.0f);
    systemNumberLabel = createLabel("futurism_19p.fnt", "1/4", Point(0.5f, 0.5f), numberAt, systemWindow, 4, 1.0f);
    if (GuiMenu* menu = GuiMenu::create(this)) {
        menu->setAnchorPoint(Point(0.0f, 0.0f));
        menu->setPosition(Point(0.0f, 0.0f));
        systemWindow->addChildWithZ(menu, 5);
        if (GuiButton* up = selectorButton(systemUpTag, "parts_page_forward_arrow.png", Point(0.0f, 0.5f),
                                           numberAt + Point(40.0f, 0.0f))) {
            menu->addWidget(up);
        }
        if (GuiButton* down = selectorButton(systemDownTag, "parts_page_back_arrow.png", Point(1.0f, 0.5f),
                                             numberAt - Point(40.0f, 0.0f))) {
            menu->addWidget(down);
        }
    }
    systemSizeCaption = createLabel("futurism_19p.fnt", "system size", Point(0.5f, 1.0f),
                                    numberAt + Point(0.0f, 60.0f), systemWindow, 4, 1.0f);
    systemSizeLabel = createLabel("futurism_19p.fnt", "-", Point(0.5f, 1.0f), numberAt + Point(0.0f, 40.0f),
                                  systemWindow, 4, 1.0f);
}

// Turns selectedSystemNumber, which counts from 1, into a system of the galaxy, stores its index
// in the profile and restarts the growing animation that drawHomeSystemState takes from
// lastSelectionTime. The empty-galaxy test also keeps the clamp below valid, since its upper bound
// would otherwise be -1.
void WavesFleetAndBattleView::selectSystem() {
    GameState& state = GameState::instance();
    PlayerProfile* profile = state.profile;
    if (profile == nullptr || state.galaxy == nullptr || state.galaxy->systems.empty()) {
        return;
    }
    // A selection sooner than selectionGap after the last one is dropped, leaving the selected
    // system and the profile as they were. A time of 0 means nothing was selected yet, so the
    // first selection passes.
    if (lastSelectionTime > 0.0f && menuClock - lastSelectionTime < selectionGap) {
        return;
    }
    const auto last = static_cast<int32_t>(state.galaxy->systems.size()) - 1;
    // With four systems, number 0 gives index 0, number 3 gives 2 and number 9 gives 3.
    const int32_t index = std::clamp(selectedSystemNumber - 1, 0, last);
    selectedSystem = state.galaxy->systems[static_cast<std::size_t>(index)];
    logMessage("INDEX: %d SELECTED_STAR_SYSTEM_INDEX: %d  SYS_NAME: %s", index, selectedSystemNumber,
               selectedSystem != nullptr ? selectedSystem->name.c_str() : "-");
    profile->selectedSystemIndex = index;
    // Both times start from the same clock reading, so the wave pulse and the growth of the system
    // begin together.
    wavePulseStart = menuClock;
    lastSelectionTime = menuClock;
}

// Redraws the chosen system from nothing, putting the bodies into two nodes: systemDrawNode, which
// is seen in the window, and glowDrawNode, which only feeds the blur. Run it before
// renderSystemGlow, which compares and blurs what these nodes hold at that moment.
void WavesFleetAndBattleView::drawHomeSystemState() {
    // Cleared before the early return, so that without a selected system no old picture stays
    // behind.
    for (engine::DrawNode* node : {systemDrawNode, glowDrawNode}) {
        if (node != nullptr) {
            node->clearShapes();
        }
    }
    if (selectedSystem == nullptr || systemWindow == nullptr || systemDrawNode == nullptr) {
        return;
    }
    const float s = systemSizeFraction(selectedSystem->sunRadius);
    if (systemSizeLabel != nullptr) {
        systemSizeLabel->setLabelText(std::to_string(static_cast<int>(100.0f * s)) + "%");
        // The hue runs from 120 (green) for the smallest system to 0 (red) for the largest; a
        // fraction of 0.25 shows "25%" at hue 90.
        const auto hue = static_cast<int>((1.0f - s) * 120.0f);
        systemSizeLabel->setColor(colorFromHsl(hue, 100, 50));
    }
    // Growth factor of the bodies: after a selection it eases from 0 to 1 within one second and
    // then stays at 1.
    float f = 1.0f;
    if (lastSelectionTime > 0.0f) {
        f = smootherStep(std::min(menuClock - lastSelectionTime, 1.0f));
    } else if (afterBattlePending) {
        // After a battle, with nothing selected yet, the bodies have no size until the first
        // selection.
        f = 0.0f;
    }
    const engine::Size size = systemWindow->getContentSize();
    const Point c(size.width / 2.0f, size.height - drawingDrop);
    // For a sunRadius of 40000 this is 40000 * 0.00015925 * 2, about 12.7 window units once fully
    // grown.
    const float sun = selectedSystem->sunRadius * worldToWindow * 2.0f * f;
    const engine::RgbaColorF sunColour = bodyColour(selectedSystem->sunColour);
    systemDrawNode->appendDot(c, sun, sunColour);
    if (glowDrawNode != nullptr) {
        // Only the glow's copy of the sun swells and shrinks with the noise. The crisp disc stays
        // steady, and so does the picture key taken from systemDrawNode.
        glowDrawNode->appendDot(c, sun + 5.0f * menuNoiseSlow, sunColour);
    }
    const engine::RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const PlanetData& planet : selectedSystem->planets) {
        const Point p = turned(planet.position * (worldToWindow * 1.5f), planet.mapAngle);
        // The ring's radius is the planet's distance from the sun times the growth, so it widens
        // until it passes through the planet. The planet itself stands at its final place from the
        // start and only its disc grows.
        const float orbit = std::sqrt(p.x * p.x + p.y * p.y) * f;
        systemDrawNode->appendCircleOutline(c, orbit, 1.2f, 27, white);
        const engine::RgbaColorF colour = bodyColour(planet.planetColour);
        const float radius = planet.radius * worldToWindow * 4.0f * 1.2f * f;
        systemDrawNode->appendDot(c + p, radius, colour);
        if (glowDrawNode != nullptr) {
            glowDrawNode->appendDot(c + p, radius, colour);
        }
        for (const PlanetData& moon : planet.moons) {
            // The offset is measured from the system's centre, not from the planet, and turned by
            // the planet's angle. The extra 1.35 moves moons outward, and they take the planet's
            // colour.
            const Point m = turned(moon.position * (worldToWindow * 1.5f * 1.35f), planet.mapAngle);
            const float moonRadius = moon.radius * worldToWindow * 4.0f * 1.2f * 2.0f * f;
            systemDrawNode->appendDot(c + m, moonRadius, colour);
            if (glowDrawNode != nullptr) {
                glowDrawNode->appendDot(c + m, moonRadius, colour);
            }
        }
    }
}

// Makes the chain of targets that renderSystemGlow fills: glowPassH takes the dots, glowPassV
// takes them blurred across, and glowShown takes them blurred both ways. Only glowPassV and
// glowShown join the window, with just one of them visible at a time once renderSystemGlow has
// run.
void WavesFleetAndBattleView::buildSystemGlow() {
    if (systemWindow == nullptr) {
        return;
    }
    // At 1 the targets have the window's size and its coordinates; glowPassBoxes refuses to give
    // boxes for any other scale.
    glowScale = 1.0f;
    const engine::Size size = systemWindow->getContentSize();
    const engine::Size passSize(size.width / glowScale, size.height / glowScale);
    glowPassH = glowPass(passSize, "BlurGlow_horz.fsh", 1.0f / passSize.width);
    glowPassV = glowPass(passSize, "BlurGlow_vert_builder.fsh", 1.0f / passSize.height);
    if (glowPassH == nullptr || glowPassV == nullptr) {
        logMessage("WAVES SYSTEM GLOW COULD NOT BE MADE");
        // Both are cleared even if one was made, so that the null test in renderSystemGlow
        // switches the glow off as a whole.
        glowPassH = nullptr;
        glowPassV = nullptr;
        return;
    }
    // This target is never added to a node, so it needs a reference of its own. glowPassV is held
    // by the window as its child.
    glowPassH->retain();
    glowPassH->getSprite()->setScale(glowScale);
    glowPassV->getSprite()->setScale(glowScale);
    glowPassV->getSprite()->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
    systemWindow->addChildWithZ(glowPassV, 2);
    // Plain: the vertical pass is drawn into it.
    glowShown = engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    // This target may be missing: renderSystemGlow then shows glowPassV directly and blurs on each
    // call.
    if (glowShown != nullptr) {
        engine::Sprite* shown = glowShown->getSprite();
        shown->setAnchorPoint(Point(0.5f, 0.5f));
        shown->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
        shown->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
        if (engine::Texture2D* texture = shown->getTexture()) {
            texture->useLinearFiltering();
        }
        // Hidden until renderSystemGlow chooses between it and glowPassV; both visible at once
        // would add the glow twice.
        glowShown->setVisible(false);
        systemWindow->addChildWithZ(glowShown, 2);
    }
    glowDrawNode = engine::DrawNode::create();
    if (glowDrawNode != nullptr) {
        // Retained for the same reason as glowPassH: the node is in no tree and is visited by
        // hand, into the first target.
        glowDrawNode->retain();
        glowDrawNode->installAntialiasProgram();
        glowDrawNode->setAnchorPoint(Point(0.0f, 0.0f));
        glowDrawNode->setPosition(Point(0.0f, 0.0f));
        glowDrawNode->setBlendFunc(engine::BlendFunc{GL_ONE, GL_ONE});
    }
}

// Tells whether an unchanged picture is due for a new blur. With a refresh time of 0.2 s and the
// backdrop's timing in use, a blur frame brings it from 0.1 s on, and it comes at 0.4 s at the
// latest; otherwise it comes at 0.2 s.
bool WavesFleetAndBattleView::glowAgedOut() const {
    if (wavesGlowRefreshedWithBlur && blurTimedByBackdrop()) {
        // The blur's passes repaint the window on their frames, a refresh
        // time apart: the flicker goes with them (a standing backdrop
        // bringing none, on its own after twice its time).
        return (blurRefreshedForAge() && glowAge >= 0.5f * wavesGlowRefreshSeconds) ||
               glowAge >= 2.0f * wavesGlowRefreshSeconds;
    }
    return glowAge >= wavesGlowRefreshSeconds;
}

// Runs dots to glowPassH, its sprite (blur across) to glowPassV, and that sprite (blur down) to
// glowShown. Without keeping, the last step is left to the window's own drawing of glowPassV. The
// order is fixed, since each capture reads the target filled just before it.
void WavesFleetAndBattleView::renderSystemGlow(float seconds) {
    if (glowPassH == nullptr || glowPassV == nullptr || glowDrawNode == nullptr) {
        return;
    }
    const bool kept = wavesSystemGlowKept && glowShown != nullptr && systemDrawNode != nullptr;
    glowPassV->setVisible(!kept);
    if (glowShown != nullptr) {
        glowShown->setVisible(kept);
    }
    if (kept) {
        // The age grows on skipped frames too and goes back to 0 only when a new blur is about to
        // be made.
        glowAge += seconds;
        // Slid out of the screen, the window shows no glow: blurred again
        // as soon as it is back.
        const Point corner = systemWindow->getPosition();
        const engine::Size size = systemWindow->getContentSize();
        // The position is the window's top right corner, so subtracting the size gives the left
        // and bottom edges. The window is out when it lies wholly beyond one side of the screen; a
        // partly visible one still gets its glow.
        if (corner.x <= 0.0f || corner.x - size.width >= static_cast<float>(engine::designWidth) || corner.y <= 0.0f ||
            corner.y - size.height >= static_cast<float>(engine::designHeight)) {
            glowDrawingValid = false;
            return;
        }
        // The key is built from the crisp node, not from glowDrawNode, whose sun changes with the
        // noise. The flicker therefore shows at the pace of glowAgedOut instead of forcing a blur
        // on each frame.
        PictureKey drawing;
        drawing.addNode(*systemDrawNode);
        if (glowDrawingValid && drawing == glowDrawing && !glowAgedOut()) {
            return;
        }
        // When the key can't describe the drawing completely, the kept picture counts as invalid
        // and the next call blurs again.
        glowDrawingValid = drawing.tellsAll();
        glowDrawing = std::move(drawing);
        glowAge = 0.0f;
    }
    // Undoes the enlargement of the pass sprites, so the dots fit targets that are smaller by
    // glowScale.
    glowDrawNode->setScale(1.0f / glowScale);
    glowPassH->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    glowDrawNode->visit();
    glowPassH->endCapture();
    const engine::Size size = systemWindow->getContentSize();
    // Each pass is drawn where it can give more than nothing (the targets
    // are cleared whole, which costs a software rasteriser next to nothing).
    std::vector<engine::Rect> passBoxes;
    // True with an empty list means there are no dots to blur, while false means the extent is
    // unknown or boxes are switched off and the passes cover the whole target.
    const bool roundDots = kept && glowPassBoxes(passBoxes);
    const auto drawPass = [&](const std::function<void()>& pass) {
        if (roundDots) {
            drawInBoxes(passBoxes, size, pass);
        } else {
            pass();
        }
    };
    engine::Sprite* across = glowPassH->getSprite();
    across->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
    glowPassV->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawPass([across] { across->visit(); });
    glowPassV->endCapture();
    if (kept) {
        // The vertical pass as it would be drawn over the window, in the
        // window's space.
        engine::Sprite* down = glowPassV->getSprite();
        glowShown->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        drawPass([down] { down->visit(); });
        glowShown->endCapture();
        showGlowIn(roundDots && wavesGlowShownRoundItsDots ? &passBoxes : nullptr);
    }
}

// Chooses the part of glowShown that is drawn. The texture rectangle and the sprite's position are
// set from the same rectangle, so the glow's texels stay where they were blurred; changing one
// without the other would shift the glow.
void WavesFleetAndBattleView::showGlowIn(const std::vector<engine::Rect>* boxes) {
    const engine::Size size = systemWindow->getContentSize();
    engine::Rect shown(0.0f, 0.0f, size.width, size.height);
    if (boxes != nullptr) {
        // Added over the window, the glow's clear texels give nothing: it
        // is drawn over its passes' box alone, two points more round it so
        // that no filtered read outside the box meets a texel inside it.
        constexpr float margin = 2.0f;
        // Starts empty, so with no dots, or dots wholly outside the window, the sprite shows
        // nothing instead of the full target.
        shown = engine::Rect();
        float left = size.width;
        float bottom = size.height;
        float right = 0.0f;
        float top = 0.0f;
        for (const engine::Rect& box : *boxes) {
            // The edges go outward to whole texels and stop at the window's border. A box from
            // 100.4 to 150.2 across gives 98 on the left and 153 on the right.
            left = std::min(left, std::max(0.0f, std::floor(box.origin.x - margin)));
            bottom = std::min(bottom, std::max(0.0f, std::floor(box.origin.y - margin)));
            right = std::max(right, std::min(size.width, std::ceil(box.origin.x + box.size.width + margin)));
            top = std::max(top, std::min(size.height, std::ceil(box.origin.y + box.size.height + margin)));
        }
        if (right > left && top > bottom) {
            shown = engine::Rect(left, bottom, right - left, top - bottom);
        }
    }
    engine::Sprite* sprite = glowShown->getSprite();
    sprite->setTextureRect(shown);
    sprite->setPosition(Point(shown.origin.x + shown.size.width / 2.0f, shown.origin.y + shown.size.height / 2.0f));
}

// Gives the area the blur can reach. False tells the caller to draw everything; true with no boxes
// tells it that nothing is drawn.
bool WavesFleetAndBattleView::glowPassBoxes(std::vector<engine::Rect>& boxes) const {
    boxes.clear();
    if (!wavesGlowBlurredRoundItsDots || glowDrawNode == nullptr || glowScale != 1.0f) {
        return false;
    }
    // The dots lie in the pass targets as in the window (scale 1, at the
    // origin); nothing of the blur reaches past their box grown by the
    // passes' spread, where both passes give nothing.
    engine::Rect dots;
    bool any = false;
    if (!addDrawnExtent(*glowDrawNode, glowDrawNode->localToParentTransform(), dots, any)) {
        return false;
    }
    if (any) {
        // Dots spanning 100 to 150 across give a box from 92 to 158; up and down it grows by 11 at
        // each end.
        boxes.emplace_back(dots.origin.x - glowSpreadAcross, dots.origin.y - glowSpreadDown,
                           dots.size.width + 2.0f * glowSpreadAcross, dots.size.height + 2.0f * glowSpreadDown);
    }
    return true;
}

// One list serves both directions, so a panel added here goes out and comes back with the same
// last argument. The fleet panel's slot window is a node of its own with its own pair of positions
// and has to be moved beside it.
void WavesFleetAndBattleView::slideWaveFleetPanels(bool shown) {
    engine::Node* slots = fleetPanel != nullptr ? fleetPanel->slotWindowHolder() : nullptr;
    slidePanel(fleetPanel, shown ? fleetPanelShownPos : fleetPanelHiddenPos, 0.75f);
    slidePanel(slots, shown ? fleetSubShownPos : fleetSubHiddenPos, 0.75f);
    slidePanel(queensWindow, shown ? queensShownPos : queensHiddenPos, 0.65f);
    slidePanel(systemWindow, shown ? systemShownPos : systemHiddenPos, 0.85f);
    slidePanel(waveWindow, shown ? waveShownPos : waveHiddenPos, 1.0f);
}

void WavesFleetAndBattleView::hideWaveFleetPanels() {
    logMessage("HIDE WAVE FLEET PANELS");
    slideWaveFleetPanels(false);
}

// Bringing the panels back also closes the tutorial and an open ship collection; hiding the panels
// leaves both alone.
void WavesFleetAndBattleView::showWaveFleetPanels() {
    logMessage("SHOW WAVE FLEET PANELS");
    slideWaveFleetPanels(true);
    if (tutorialPanel != nullptr) {
        tutorialPanel->close();
    }
    if (fleetPanel != nullptr && fleetPanel->shipCollectionPanel() != nullptr &&
        fleetPanel->shipCollectionPanel()->isShown()) {
        fleetPanel->shipCollectionPanel()->hide(true);
    }
}

}  // namespace game
