// The galaxy map's drawing passes: the star-map overlay (links, system
// rings, rim), the glow overlay (mission route, warp path, trails, the fleet
// crosshair, queen icons and the fleet sprite, blurred twice), the sharp
// route pass (warp route, end shockwave, rim with its decor and ticks,
// delivery pulse, trails, routes, warp target marker, name label, crosshair),
// the status icons of held systems, the resource ship markers and the damage
// numbers, and the frame's capture of all of it into the map texture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/EnvironmentSwitch.h"
#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLProgram.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/galaxy/GalaxyData.h"
#include "game/galaxy/GalaxyGeometry.h"
#include "game/galaxy/GalaxyMapRules.h"
#include "game/galaxy/GalaxyQueen.h"
#include "game/galaxy/GalaxyResourceShip.h"
#include "game/galaxy/StarSystemData.h"
#include "game/galaxy_map/GalaxyViewWindow.h"
#include "game/galaxy_map/MapGlowCells.h"
#include "game/galaxy_map/StarMapOverGradient.h"
#include "game/galaxy_panels/GalaxyWeaponNode.h"
#include "game/galaxy_panels/StarSystemInfoPanel.h"
#include "game/gui/BlurBoxes.h"
#include "game/gui/ColorHelpers.h"
#include "game/gui/Easing.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/MenuClock.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/PolylineGeometry.h"
#include "game/hud/GasCloudsNode.h"
#include "game/menus/BackgroundLayer.h"
#include "game/menus/MainMenuManager.h"
#include "game/shell/DifficultyBalance.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::DrawNode;
using engine::Point;
using engine::RgbaColorF;

namespace {

// Builds each map frame in two phases: shapes are gathered into draw nodes, then painted in a
// fixed order into one target texture. drawMapFrame drives it all. drawStarMapOverlay and
// drawMapOverlay come first because they paint textures of their own, the star map and the glow,
// which are redone when what they show has changed. The frame then starts from a copy of the parts
// that stand still, and the moving parts go on top. stillLayerPaints is the version number that
// the kept pictures are checked against. A frame that is not captured still gathers shapes but
// paints no texture.
constexpr float pi = 3.14159265f;
constexpr float degrees = pi / 180.0f;
// Equal to the 240 map units of a system's ring, so that links and routes end at the ring instead
// of crossing it.
constexpr float linkInset = 240.0f;
// The rim stands at 1.1 times the galaxy's radius: a radius of 10000 puts it at 11000 map units.
constexpr float rimShare = 1.1f;
constexpr float rimTickDepth = 160.0f;
// Map units of the ring about a system the fleet reaches this turn: outside
// the system's own rings (240, a metal system's 320).
constexpr float warpRangeRingRadius = 380.0f;

const RgbaColorF routeColour{1.0f, 60.0f / 255.0f, 0.0f, 1.0f};
const RgbaColorF interfaceColour{19.0f / 255.0f, 217.0f / 255.0f, 246.0f / 255.0f, 1.0f};
const RgbaColorF trailColour{69.0f / 255.0f, 181.0f / 255.0f, 1.0f, 1.0f};
const RgbaColorF queenTrailColour{1.0f, 217.0f / 255.0f, 64.0f / 255.0f, 1.0f};
const RgbaColorF lightCyan{142.0f / 255.0f, 238.0f / 255.0f, 1.0f, 1.0f};
const RgbaColorF lightBlue{0.0f, 200.0f / 255.0f, 1.0f, 1.0f};
const RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
const RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};
const RgbaColorF yellow{1.0f, 1.0f, 0.0f, 1.0f};
const RgbaColorF magenta{1.0f, 0.0f, 1.0f, 1.0f};
const RgbaColorF white{1.0f, 1.0f, 1.0f, 1.0f};

RgbaColorF withAlpha(RgbaColorF colour, float alpha) {
    colour.a = alpha;
    return colour;
}

float length(Point p) { return std::hypot(p.x, p.y); }

// The segment from a to b with `inset` cut off at both ends; false when
// nothing is left.
bool shortened(Point a, Point b, float inset, Point& from, Point& to) {
    const Point d = b - a;
    const float l = length(d);
    // With an inset of 240, systems 1000 apart keep a segment of 520, and at 480 or less nothing
    // is left. The test also keeps a zero length away from the division below; from and to are
    // then left untouched.
    if (l <= 2.0f * inset) {
        return false;
    }
    const Point u = d * (1.0f / l);
    from = a + u * inset;
    to = b - u * inset;
    return true;
}

// Widens from the front of the deque to its back: with four points and a scale of 1 the three
// segments are 0.75, 1.5 and 2.25 wide. Fewer than two points draw nothing.
void drawTrail(DrawNode* node, const std::deque<Point>& points, const GalaxyCamera& camera, RgbaColorF colour,
               float widthScale) {
    const std::size_t n = points.size();
    for (std::size_t i = 1; i < n; ++i) {
        const float w = 3.0f * static_cast<float>(i) / static_cast<float>(n) * widthScale;
        node->appendSegment(camera.toScreen(points[i]), camera.toScreen(points[i - 1]), w, colour);
    }
}

// Draws a node into the capture running now.
void visitInto(engine::Node* node) {
    if (node != nullptr && node->isVisible()) {
        node->visit();
    }
}

// The glow's cells: a multiple of the glow's scale, so that their edges fall
// on whole pixels of the half-size targets too, and small: what glows is
// mostly small dots (suns, planets, queens' icons) spread over the screen,
// and a dot with its reach takes a few small cells where it took up to four
// large ones (at the opening zoom 64-point cells covered three fifths of the
// screen, 16-point ones a quarter; 8-point ones with the tighter reach hold
// it more tightly still). The reach covers how far a drawn edge can spread:
// its antialiased fringe (a texel of the half-size overlay, 2 points), the
// taps of both blur passes (1.5 points apart: 6 points across, 9 down), a
// texel more for each pass's linear read and one for the scaled-up
// composite's: 2 + 9 + 3 x 2 = 17 points down, 14 across; 20 leaves a
// margin. (The older 24 kept a wider one.)
constexpr float glowCell = 8.0f;
constexpr float glowReach = 20.0f;
// The larger cells and reach that drawMapOverlay uses while mapGlowCellsFitTheBlur is off.
constexpr float wideGlowCell = 16.0f;
constexpr float wideGlowReach = 24.0f;

// Copies raw memory, so T has to be trivially copyable. The bytes are there to be compared, not
// read back: two floats match when their bits do.
template <typename T>
void appendBytes(std::vector<unsigned char>& bytes, const T* data, std::size_t count) {
    const std::size_t at = bytes.size();
    bytes.resize(at + count * sizeof(T));
    std::memcpy(bytes.data() + at, data, count * sizeof(T));
}

// The count goes in front even when it is 0, so that shapes moving from one node to the next still
// change the bytes: three vertices then none differs from none then three.
void appendShapes(std::vector<unsigned char>& bytes, const DrawNode* node) {
    const uint32_t count = node != nullptr ? node->vertexCount() : 0;
    appendBytes(bytes, &count, 1);
    if (count > 0) {
        appendBytes(bytes, node->vertices(), count);
    }
}

}  // namespace

// Off, drawsMenuBackdropUnder is false, and the kept backdrop picture and drawing into the layer
// texture go with it.
bool mapBackdropDrawnUnder = true;
bool mapBackdropKeptUnderStill = true;
bool mapCloudsMixedPerStep = true;
bool mapOrbitsKeptWithBackdrop = true;
// Overrides the reuse switches around it: no still layer, no kept glow, no keyed star map, no
// drawing into the layer texture, and the glow passes cover the whole screen.
bool mapRedrawsEverything = false;
// Rebuilds the star map's shapes each frame; the byte comparison in drawStarMapOverlay can still
// spare the repaint.
bool starMapBuiltEveryFrame = false;
bool mapGlowCellsInOneDraw = true;
bool mapGlowKeptWhileStill = true;
// Off unless the environment turns it on, while the three switches after it are on unless the
// environment turns them off.
bool mapGlowCellsFitTheBlur = engine::environmentSwitchedOn("TESSARY_MAP_GLOW_FITTED_CELLS");
bool mapGradientInStarMapPass = !engine::environmentSwitchedOff("TESSARY_MAP_STAR_MAP_ONE_PASS");
bool mapDrawnIntoLayerTexture = !engine::environmentSwitchedOff("TESSARY_MAP_INTO_LAYER_TEXTURE");
bool mapStillDrawnStraightWhenMoving = !engine::environmentSwitchedOff("TESSARY_MAP_STILL_STRAIGHT_WHEN_MOVING");

// The gate for everything that counts on the map lying on the screen one to one. A window that is
// shifted, scaled, or shares the screen with a previous window still visible fails it, and
// drawUnderLayerTexture, backdropUnderStillLayer and mapFrameTarget then take their plainer ways.
bool GalaxyViewWindow::drawsMenuBackdropUnder() const {
    const MainMenuWindow* previous = menuManager != nullptr ? menuManager->getPreviousWindow() : nullptr;
    // At rest, alone, laid on the screen as the frame: the layer texture is
    // then copied in from the map and shown one to one.
    return mapBackdropDrawnUnder && !menuBackdropCanvas && menuManager != nullptr &&
           menuManager->getBackgroundLayer() != nullptr && menuManager->getCurrentWindow() == this &&
           (previous == nullptr || previous == this || !previous->isVisible()) && isShown && isVisible() &&
           bottomProgramShowsTexels() && getPosition() == Point(0.0f, 0.0f) && getScale() == 1.0f;
}

// True means the clouds and stars are accounted for, either drawn here or already inside the
// captured map; false means this call drew nothing.
bool GalaxyViewWindow::drawUnderLayerTexture() {
    BackgroundLayer* backdrop = menuManager != nullptr ? menuManager->getBackgroundLayer() : nullptr;
    if (backdrop == nullptr || !backdrop->leftCloudsAndStarsToWindow() || !drawsMenuBackdropUnder()) {
        return false;
    }
    // The map texture under the picture already holds them, opaque.
    if (!backdropInMapTexture) {
        backdrop->drawCloudsAndStars(true);
    }
    return true;
}

// Has three outcomes. Null: no backdrop can go under, and the frame starts from the still layer
// alone. The kept picture: the caller copies it into its target. The target itself, with begun
// set: the capture is already open and filled, and the caller goes on drawing and ends it.
engine::RenderTexture* GalaxyViewWindow::backdropUnderStillLayer(engine::RenderTexture& target, bool& begun) {
    begun = false;
    BackgroundLayer* backdrop = menuManager != nullptr ? menuManager->getBackgroundLayer() : nullptr;
    if (!mapBackdropKeptUnderStill || mapRedrawsEverything || backdrop == nullptr ||
        !backdrop->leftCloudsAndStarsToWindow() || !drawsMenuBackdropUnder() || stillLayer == nullptr) {
        return nullptr;
    }
    const GasCloudsNode* clouds = backdrop->getClouds();
    const double clock = clouds != nullptr ? clouds->clock() : static_cast<double>(menuClock);
    // The clouds' clock is cut into whole steps, so that all frames within one step share a
    // picture instead of each needing its own.
    const auto step = static_cast<int64_t>(std::floor(clock / backdropStepSeconds));
    const Point starScroll = camera.scroll * menuStarScrollShare;
    const bool cloudsShown = backdrop->cloudsEnabled && !backdrop->cloudsAndStarsLeftOut;
    // The orbits are the first shapes drawn when the fainter ones are none.
    std::vector<unsigned char> orbits;
    // drawMapFrame visits node 4 before node 2. Were node 4 not empty, putting node 2 into the
    // backdrop would turn that order round and lay the orbits under the fainter shapes.
    if (mapOrbitsKeptWithBackdrop && drawNodes[4]->vertexCount() == 0 && drawNodes[2]->vertexCount() > 0) {
        appendShapes(orbits, drawNodes[2]);
    }
    // The map texture drawn again for the frame a visit took: the picture
    // that frame started from, while it stands for the same still layer
    // (the clouds' clock and the stars moved on since).
    const bool again = drawingMapTextureAgain_ && backdropStillPaints_ == stillLayerPaints && backdropOrbits_ == orbits;
    // The kept picture serves while everything painted into it is unchanged: the still layer's
    // version, the cloud step, the star scroll, whether the clouds show, and the orbits' exact
    // vertices. Anything new drawn by drawOverStill needs its place in this test.
    if (backdropPicture_ != nullptr && backdropStillPaints_ == stillLayerPaints &&
        ((backdropStep_ == step && backdropStarScroll_ == starScroll && backdropClouds_ == cloudsShown &&
          backdropOrbits_ == orbits) ||
         again)) {
        return backdropPicture_;
    }
    const auto drawOverStill = [&] {
        // The stars where the frame puts them (the menu's tick set them back).
        menuManager->scrollMenuStars(starScroll);
        engine::pushMatrix();
        // The backdrop and orbits are laid out in screen coordinates, so the transform in force at
        // the caller must not shift them inside the texture.
        engine::loadIdentityMatrix();
        backdrop->drawCloudsAndStars(true);
        if (!orbits.empty()) {
            drawNodes[2]->visit();
        }
        engine::popMatrix();
        // Empties the captured local, so the lambda may run just once per call; the straight way
        // returns after it, and the kept way below then runs it for itself.
        backdropOrbits_ = std::move(orbits);
    };
    // Made anew this frame (the camera moved), the still picture and the
    // backdrop over it would be drawn into their targets only to be copied
    // into this frame's: drawn straight into it, both are then owed.
    if (stillLayerOwedSince_ == stillLayerPaints && stillLayerChangedThisFrame_) {
        // No clear is needed, since the star map is asked to replace what the target holds. If it
        // cannot be drawn that way, the capture is closed again and the kept picture is used after
        // all.
        target.beginCapture();
        if (drawStarMapOverGradient(true)) {
            drawOverStill();
            // backdropOrbits_ now describes this frame, but backdropPicture_ was not repainted.
            // Marking the picture as matching no still layer keeps the next call from taking it
            // for a current one.
            backdropStillPaints_ = -1;
            ++backdropDrawnStraight;
            begun = true;
            return &target;
        }
        target.endCapture();
    }
    // Made on first use. If it cannot be made, the map does without the backdrop and its frame
    // starts from the still layer.
    if (backdropPicture_ == nullptr) {
        backdropPicture_ = keep(engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight));
        if (backdropPicture_ == nullptr) {
            return nullptr;
        }
    }
    // The still layer may be a version behind, its painting put off while the camera moved; it has
    // to be brought up to date before it is copied.
    paintOwedStillLayer();
    if (!backdropPicture_->beginCaptureFromCopy(*stillLayer)) {
        backdropStillPaints_ = -1;
        return nullptr;
    }
    drawOverStill();
    backdropPicture_->endCapture();
    // The key is stored once the painting is done; a failed copy above leaves the picture marked
    // invalid instead.
    backdropStillPaints_ = stillLayerPaints;
    backdropStep_ = step;
    backdropStarScroll_ = starScroll;
    backdropClouds_ = cloudsShown;
    ++backdropPictureDraws;
    return backdropPicture_;
}

// Swaps in a picture of the clouds and stars when the blur would read the scene's own target and
// that target was left without them. Any other source is passed through, as it is when the
// replacement texture cannot be made.
engine::RenderTexture* GalaxyViewWindow::blurSourceForPasses(engine::RenderTexture* source,
                                                             const std::vector<engine::Rect>& readBoxes) {
    BackgroundLayer* backdrop = menuManager != nullptr ? menuManager->getBackgroundLayer() : nullptr;
    // The scene's target held the clouds and stars of the last frame unless
    // it went without them; drawn here, they stand as the last frame drew
    // them (the clouds turn after the windows' update).
    if (backdrop == nullptr || source != backdrop->blurSource() || !backdrop->leftCloudsAndStarsToWindow()) {
        return source;
    }
    if (blurBackdrop_ == nullptr) {
        blurBackdrop_ = keep(engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight));
        if (blurBackdrop_ == nullptr) {
            return source;
        }
    }
    // The stars where the frame puts them (the menu's tick set them back).
    menuManager->scrollMenuStars(camera.scroll * menuStarScrollShare);
    const engine::Size screen(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
    engine::pushMatrix();
    engine::loadIdentityMatrix();
    blurBackdrop_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    // Painting is confined to the boxes the blur will read; the rest of the texture stays the
    // opaque black of the clear.
    drawInBoxes(readBoxes, screen, [backdrop] { backdrop->drawCloudsAndStars(false); });
    blurBackdrop_->endCapture();
    engine::popMatrix();
    return blurBackdrop_;
}

Point GalaxyViewWindow::fleetScreenPosition() const { return camera.toScreen(player()->galaxyPosition); }

// Shapes one band along the rim, centred on 90 degrees, and turns copies of it by quarter turns.
// The points are in map units about the galaxy's centre, so drawRouteOverlay has to convert them
// with the camera each frame.
void GalaxyViewWindow::initDecorPolygons() {
    decorPolygons.clear();
    if (galaxy() == nullptr) {
        return;
    }
    const float r = rimShare * galaxy()->radius;
    logMessage("INIT DECOR POLYS current_galaxy_radius: %f", static_cast<double>(r));
    // A rim no larger than the band's depth would give an inner edge at or past the centre, so the
    // list stays empty.
    if (r <= rimTickDepth) {
        return;
    }
    // Half the angle, in degrees, of an arc 1024 map units long at the rim (1024 * 360 = 368640),
    // so the band keeps its length whatever the galaxy's size. For r = 11000 that is 368640 /
    // 69115 / 2, about 2.67, and the band runs from 87.33 to 92.67 degrees.
    const float d = 368640.0f / (2.0f * pi * r) * 0.5f;
    std::vector<Point> band;
    std::vector<Point> inner;
    // Steps of two degrees; the small allowance keeps a last point that lands on the far edge from
    // being lost to rounding. For the 2.67 above, the points fall at 87.33, 89.33 and 91.33.
    for (float a = 90.0f - d; a <= 90.0f + d + 1e-3f; a += 2.0f) {
        band.push_back(Point(std::cos(a * degrees), std::sin(a * degrees)) * r);
        inner.push_back(Point(std::cos(a * degrees), std::sin(a * degrees)) * (r - rimTickDepth));
    }
    // The inner edge goes in backwards, so that the outline runs out along the rim and back inside
    // it without crossing itself.
    band.insert(band.end(), inner.rbegin(), inner.rend());
    for (int k = 0; k <= 4; ++k) {
        std::vector<Point> copy;
        copy.reserve(band.size());
        for (const Point& p : band) {
            copy.push_back(rotatedDegrees(p, 90.0f * static_cast<float>(k)));
        }
        decorPolygons.push_back(std::move(copy));
    }
}

// Leaves routes holding one route or none. They are cleared first, so each early return also takes
// down the old route. The front mission alone is looked at, and it must be accepted and have a
// path.
void GalaxyViewWindow::refreshMissionPath() {
    routes.clear();
    PlayerProfile* profile = player();
    if (profile == nullptr || galaxy() == nullptr || flow.currentSystem == nullptr || profile->missions.empty()) {
        return;
    }
    const GalaxyMission& mission = profile->missions.front();
    if (!mission.accepted || !mission.hasPath) {
        return;
    }
    Point target;
    // A target queen goes before a target system. Her position is read at this moment, so the
    // route follows her when this is called again and not by itself.
    if (mission.targetQueen != nullptr) {
        target = mission.targetQueen->position;
    } else if (mission.targetSystem != nullptr) {
        target = mission.targetSystem->position;
    } else {
        return;
    }
    GalaxyRoute route = findRoute(*galaxy(), *flow.currentSystem, nullptr, target);
    // The drawing passes widen the route's line during the second after this stamp.
    route.creationTime = menuClock;
    route.kind = 7;
    routes.push_back(std::move(route));
}

// The order matters throughout. Shapes are cleared and gathered, the star map and glow textures
// are brought up to date, a target is opened with the best starting picture at hand, and the rest
// is painted over it. dt is passed on to drawRouteOverlay alone; the other animations read clocks.
void GalaxyViewWindow::drawMapFrame(float dt) {
    // Decides for the whole frame whether textures are painted; the passes below read it too.
    capturingFrame = renderTargets && engine::Director::instance()->isFrameShown();
    stillLayerChangedThisFrame_ = false;
    // The passes append, so shapes left from the last frame would pile up. starMapNode is not in
    // this list: it keeps its shapes until drawStarMapOverlay rebuilds them.
    for (DrawNode* node : drawNodes) {
        node->clearShapes();
    }
    drawFleetDestroyedNotice();
    drawStarMapOverlay();
    drawMapOverlay();
    for (GalaxyObject* object : flow.mapObjects) {
        object->drawMap(drawNodes[1], drawNodes[0]);
    }
    if (weaponPanel != nullptr) {
        weaponPanel->drawTargeting(drawNodes[0]);
    }

    // Without a capture the route pass still has to run: it moves the shockwave, ends a faded warp
    // route and places the fleet's name label.
    if (!capturingFrame) {
        drawRouteOverlay(dt);
        drawAlertRing();
        return;
    }
    // The still layer holds the cleared texture with the gradient and the
    // star map drawn; the warp target's marker goes under them, so a frame
    // with it draws them itself.
    const bool fromStill =
        !mapRedrawsEverything && stillLayer != nullptr && !stillShapes.empty() && !warpMarkerShown();
    // With the clouds and stars kept under it, when the map lies over them.
    engine::RenderTexture* target = mapFrameTarget();
    bool begun = false;
    engine::RenderTexture* under = fromStill ? backdropUnderStillLayer(*target, begun) : nullptr;
    // The test of begun comes first because the target's capture is then already open and must not
    // be opened a second time.
    backdropInMapTexture = under != nullptr && (begun || target->beginCaptureFromCopy(*under));
    // Then only that picture (and the blur) reads the clouds' mix: made once
    // per step of their clock too, in time for the picture's next drawing.
    GasCloudsNode* clouds = backdropInMapTexture ? menuManager->getBackgroundLayer()->getClouds() : nullptr;
    if (clouds != nullptr && mapCloudsMixedPerStep) {
        clouds->mixStepSecondsOnce = backdropStepSeconds;
    }
    mapStartedFromStillLayer = backdropInMapTexture || (fromStill && startFromStillLayer(*target));
    // Nothing could be copied in, so the frame starts transparent and the gradient and star map
    // are drawn further down.
    if (!mapStartedFromStillLayer) {
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Run inside the open capture and not with the shapes above, because it paints the warp target
    // marker at once instead of adding it to a node.
    drawRouteOverlay(dt);
    drawAlertRing();
    if (!mapStartedFromStillLayer) {
        placeBackgroundGradient();
        // False asks for blending rather than replacing, as the warp marker may already be in the
        // target. When the single pass is not available the gradient and the star map follow one
        // after the other.
        if (!drawStarMapOverGradient(false)) {
            if (galaxy() != nullptr) {
                visitInto(backgroundGradient);
            }
            if (starMapTexture != nullptr) {
                starMapTexture->visit();
            }
        }
    }
    // A backdrop that already carries the orbits must not get them a second time: their soft edges
    // would be blended twice and look heavier.
    orbitsInMapTexture = backdropInMapTexture && !backdropOrbits_.empty();
    // Painted from back to front, so node 0, with the sharp lines, ends on top. Node 3 is missing
    // on purpose: its shapes are part of the star map texture.
    for (const std::size_t i : {std::size_t{4}, std::size_t{2}, std::size_t{1}, std::size_t{0}}) {
        if (i != 2 || !orbitsInMapTexture) {
            drawNodes[i]->visit();
        }
    }
    drawFleetSprite();
    drawSystemStatus();
    drawResourceShipMarkers();
    if (glowTexture != nullptr) {
        drawGlowStep(*glowTexture);
    }
    for (GalaxyObject* object : flow.mapObjects) {
        object->updateSprite();
    }
    countQueenIcons();
    drawDamageNumbers();
    target->endCapture();
    // Notes where this frame went. For the layer texture the capture count is kept too, so that
    // layerTextureHoldsBottom can tell whether anyone has captured into it since; mapTexture is up
    // to date only in the other case.
    mapInLayerTexture_ = target != mapTexture;
    if (mapInLayerTexture_) {
        mapLayerCaptures_ = target->captureCount();
        ++mapFramesInLayerTexture;
    } else {
        mapTextureStale_ = false;
    }
}

// Picks the layer texture when the map would be copied there one to one anyway, which spares the
// copy. It has to match mapTexture in pixel format and pixel size, and the window has to lie at
// rest; in all other cases the frame goes to mapTexture.
engine::RenderTexture* GalaxyViewWindow::mapFrameTarget() {
    engine::RenderTexture* layer = getLayerTexture();
    if (!mapDrawnIntoLayerTexture || mapRedrawsEverything || layer == nullptr || layer->keptWindowWay() ||
        !drawsMenuBackdropUnder()) {
        return mapTexture;
    }
    const engine::Texture2D* mine = mapTexture->getTexture();
    const engine::Texture2D* theirs = layer->getTexture();
    const bool alike = mine != nullptr && theirs != nullptr &&
                       mapTexture->getPixelFormat() == layer->getPixelFormat() &&
                       mine->getContentSizeInPixels() == theirs->getContentSizeInPixels();
    return alike ? layer : mapTexture;
}

// Tells the caller whether the layer texture already holds the picture it was about to copy in. On
// false, mapTexture has been brought up to date as far as possible: copied back from the layer, or
// drawn again.
bool GalaxyViewWindow::layerTextureHoldsBottom(const engine::RenderTexture* bottom) {
    if (mapInLayerTexture_) {
        // The claim is used up by the first question; a later one has to go by mapTextureStale_.
        mapInLayerTexture_ = false;
        engine::RenderTexture* layer = getLayerTexture();
        // A different count means something else was captured into the layer after the map, so the
        // frame there is gone and mapTexture has to be drawn again.
        if (layer->captureCount() == mapLayerCaptures_) {
            if (bottom == mapTexture) {
                ++mapFramesTakenInPlace;
                // The frame exists in the layer alone, so mapTexture is behind until something
                // asks for it.
                mapTextureStale_ = true;
                return true;
            }
            // Asked another way (the window began to move or fade since):
            // the map texture gets the frame back.
            if (mapTexture->beginCaptureFromCopy(*layer)) {
                mapTexture->endCapture();
                mapTextureStale_ = false;
                return false;
            }
        }
        mapTextureStale_ = true;
    }
    if (mapTextureStale_) {
        drawMapTextureAgain();
    }
    return false;
}

// Runs the whole frame once more with the layer switch off, which makes mapFrameTarget choose
// mapTexture. The drawingMapTextureAgain_ flag lets backdropUnderStillLayer accept the picture the
// first run started from. Both are put back afterwards.
void GalaxyViewWindow::drawMapTextureAgain() {
    // The planets turn by the map's clock, the glow and the star map stand
    // while what they show does, and the kept backdrop picture is the one
    // the frame started from: as the map stands, the same frame.
    const bool intoLayer = mapDrawnIntoLayerTexture;
    mapDrawnIntoLayerTexture = false;
    drawingMapTextureAgain_ = true;
    engine::pushMatrix();
    engine::loadIdentityMatrix();
    // A dt of 0 keeps the end shockwave from advancing twice in one frame.
    drawMapFrame(0.0f);
    engine::popMatrix();
    drawingMapTextureAgain_ = false;
    mapDrawnIntoLayerTexture = intoLayer;
    // If this run could not capture, mapTexture is still behind and the next request tries again.
    mapTextureStale_ = !capturingFrame;
    ++mapFramesDrawnAgain;
}

// The null asks for no particular texture, so the frame is not left in the layer: it is copied
// back or redrawn before mapTexture is handed out.
engine::RenderTexture* GalaxyViewWindow::mapPicture() {
    layerTextureHoldsBottom(nullptr);
    return mapTexture;
}

void GalaxyViewWindow::placeBackgroundGradient() {
    if (backgroundGradient != nullptr && galaxy() != nullptr) {
        backgroundGradient->setPosition(camera.toScreen(Point()));
        // Chosen so that 954 of the sprite's own units reach the rim on screen: a radius of 10000
        // at zoom 0.05 gives 11000 / 954 * 0.05, about 0.577, and 954 times that is 550 points.
        backgroundGradient->setScale(galaxy()->radius * rimShare / 954.0f * camera.zoom);
    }
}

// The quick key that decides whether the star map's shapes are built at all. Whatever is added to
// the star map has to show up here, or a change in it leaves the old picture standing. It reads
// the model directly, so a galaxy must be loaded.
std::vector<float> GalaxyViewWindow::starMapInputsNow() const {
    const GalaxyData* model = galaxy();
    const engine::Rect view = camera.visibleWorld();
    const StarSystemData* home = flow.home();
    std::vector<float> inputs{static_cast<float>(engine::designWidth),
                              static_cast<float>(engine::designHeight),
                              camera.offset.x,
                              camera.offset.y,
                              camera.zoom,
                              view.origin.x,
                              view.origin.y,
                              view.size.width,
                              view.size.height,
                              model->radius,
                              static_cast<float>(model->systems.size()),
                              static_cast<float>(starMapCrosses.size()),
                              static_cast<float>(drawNodes[3]->vertexCount()),
                              backgroundGradient != nullptr && backgroundGradient->isVisible() ? 1.0f : 0.0f};
    inputs.reserve(inputs.size() + model->systems.size());
    for (const StarSystemData* system : model->systems) {
        // The star map's own ring: a system shown, fading in, or plain (no
        // queens, not taken, not home).
        const bool isHome = system == home || system->isStartSystem;
        const bool plain = system->queens.empty() && system->conquerState != 2 && !isHome;
        // 0 is a hidden system, 2 one whose ring belongs to the star map, 1 one whose ring is
        // drawn anew each frame. The test for 2 must stay the same as the one for the plain ring
        // in drawStarMapOverlay, or a ring could be missing or drawn twice.
        inputs.push_back(!system->visible ? 0.0f : system->mapAlpha < 1.0f || plain ? 2.0f : 1.0f);
    }
    return inputs;
}

// The exact second check behind starMapInputsNow: the bytes of everything painted into the still
// layer. Inputs can differ while the resulting shapes do not, and the repaint is then spared.
std::vector<unsigned char> GalaxyViewWindow::stillLayerShapes(std::size_t crossesUsed) const {
    std::vector<unsigned char> bytes;
    const int size[2] = {engine::designWidth, engine::designHeight};
    appendBytes(bytes, size, 2);
    appendShapes(bytes, starMapNode);
    appendShapes(bytes, drawNodes[3]);
    appendBytes(bytes, &crossesUsed, 1);
    // The crosses are sprites and add no vertices, so their place and scale stand in for them.
    // Those beyond crossesUsed keep old positions and are not painted, so they are left out.
    for (std::size_t i = 0; i < crossesUsed; ++i) {
        const float cross[3] = {starMapCrosses[i]->getPositionX(), starMapCrosses[i]->getPositionY(),
                                starMapCrosses[i]->getScale()};
        appendBytes(bytes, cross, 3);
    }
    if (backgroundGradient != nullptr) {
        const float gradient[4] = {backgroundGradient->getPositionX(), backgroundGradient->getPositionY(),
                                   backgroundGradient->getScale(), backgroundGradient->isVisible() ? 1.0f : 0.0f};
        appendBytes(bytes, gradient, 4);
    }
    return bytes;
}

// Opens the target with the gradient and star map in it. If they changed this frame and the still
// layer's painting was put off, they are drawn straight in; otherwise the layer is brought up to
// date and copied. On true the capture stays open for the caller.
bool GalaxyViewWindow::startFromStillLayer(engine::RenderTexture& target) {
    if (stillLayerOwedSince_ == stillLayerPaints && stillLayerChangedThisFrame_) {
        target.beginCapture();
        if (drawStarMapOverGradient(true)) {
            return true;
        }
        // Closed before going on, because paintOwedStillLayer opens a capture of its own on the
        // still layer.
        target.endCapture();
    }
    paintOwedStillLayer();
    return target.beginCaptureFromCopy(*stillLayer);
}

// Pays the debt recorded by drawStarMapOverlay. The mark is cleared first, so the same version is
// not painted again.
void GalaxyViewWindow::paintOwedStillLayer() {
    if (stillLayerOwedSince_ == stillLayerPaints) {
        stillLayerOwedSince_ = -1;
        paintStillLayer();
    }
}

void GalaxyViewWindow::paintStillLayer() {
    if (stillLayer == nullptr) {
        stillLayer = keep(engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight));
        if (stillLayer == nullptr) {
            return;
        }
    }
    // Written over the whole layer in one pass, no clear under it.
    stillLayer->beginCapture();
    // If the single pass declines, the layer is captured once more with a clear, and the gradient
    // and star map are drawn into it in that order.
    const bool onePass = drawStarMapOverGradient(true);
    stillLayer->endCapture();
    if (onePass) {
        return;
    }
    stillLayer->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    if (galaxy() != nullptr) {
        visitInto(backgroundGradient);
    }
    starMapTexture->visit();
    stillLayer->endCapture();
}

// Draws both pictures in one pass, or returns false, after which the caller has to draw them
// itself. replace is true where the target was not cleared and its old content must vanish, false
// where something already drawn has to show through.
bool GalaxyViewWindow::drawStarMapOverGradient(bool replace) {
    if (!mapGradientInStarMapPass || mapRedrawsEverything || starMapTexture == nullptr) {
        return false;
    }
    if (!starMapOverGradient_) {
        starMapOverGradient_ = std::make_unique<StarMapOverGradient>();
    }
    if (!starMapOverGradient_->draw(*starMapTexture, galaxy() != nullptr ? backgroundGradient : nullptr, replace)) {
        return false;
    }
    ++starMapOverGradientDraws;
    return true;
}

// One step of the glow chain: it draws a texture into the capture now open, limited to glowBoxes.
// It serves both blur passes and the final laying over the map, so the boxes have to stay those of
// the glow now held in glowTexture.
void GalaxyViewWindow::drawGlowStep(engine::RenderTexture& target) const {
    if (mapRedrawsEverything) {
        target.visit();
        return;
    }
    const engine::Size screen(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight));
    if (mapGlowCellsInOneDraw && target.getSprite() != nullptr) {
        drawCoveringSpriteInBoxes(target, *target.getSprite(), glowBoxes, screen);
        return;
    }
    drawInBoxes(glowBoxes, screen, [&target] { target.visit(); }, BoxEdges::Nearest);
}

// Asked in two places that have to agree: drawMapFrame gives up the still layer when the marker
// shows, and drawRouteOverlay then paints it.
bool GalaxyViewWindow::warpMarkerShown() const {
    return flow.turnToTargetStart > 0.0f && !warp.straightMove && flow.warpTarget != nullptr &&
           selectIndicator != nullptr;
}

// Called after the map objects have updated their sprites, so iconDrawn speaks of this frame. The
// count is renewed with each captured frame, the log line written for the first one; removed
// queens are in neither number.
void GalaxyViewWindow::countQueenIcons() {
    int withIcon = 0;
    int onMap = 0;
    queensDrawnWithIcon = 0;
    for (const GalaxyQueen* queen : galaxy()->queens) {
        if (queen->removed) {
            continue;
        }
        ++onMap;
        withIcon += queen->icon != nullptr ? 1 : 0;
        queensDrawnWithIcon += queen->iconDrawn ? 1 : 0;
    }
    if (!queenIconsLogged) {
        queenIconsLogged = true;
        logMessage("MAP QUEENS WITH ICONS: %d OF %d", withIcon, onMap);
    }
}

// Sorts the shapes by how long they last. Links, plain rings, the faint rim and the crosses go to
// starMapNode and its texture and are rebuilt when their inputs change; the coloured rings go to
// node 0 each frame. A change passes two checks, first the key and then the bytes, before anything
// is repainted.
void GalaxyViewWindow::drawStarMapOverlay() {
    GalaxyData* model = galaxy();
    if (model == nullptr) {
        return;
    }
    const int w = engine::designWidth;
    const int h = engine::designHeight;
    if (starMapNode == nullptr) {
        starMapNode = keep(DrawNode::create());
        starMapNode->installAntialiasProgram();
        starMapTexture = keep(engine::RenderTexture::createWithSize(w, h));
        if (starMapTexture == nullptr) {
            return;
        }
        starMapTexture->setPosition(Point(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f));
        if (engine::GLProgram* program = buildEffectProgram("star_map_alpha.fsh"); program != nullptr) {
            starMapTexture->getSprite()->setShaderProgram(program);
            program->release();
        }
    }
    if (starMapTexture == nullptr) {
        return;
    }
    // The star map stands while what it is built from does: only the frame's
    // own rings are built then (the still layer already holds the rest).
    std::vector<float> inputs;
    // Frames that are not captured build without a key, since no texture is painted from them that
    // could be kept.
    const bool keyed = capturingFrame && !mapRedrawsEverything && !starMapBuiltEveryFrame;
    if (keyed) {
        inputs = starMapInputsNow();
    }
    // Empty stillShapes means that no still layer stands for the star map yet, so there is nothing
    // to rely on and it is built whatever the key says.
    const bool build = !keyed || stillShapes.empty() || inputs != starMapInputs;
    if (build) {
        starMapNode->clearShapes();
        ++starMapBuilds;
    }
    DrawNode* main = drawNodes[0];
    const float z = camera.zoom;
    const engine::Rect view = camera.visibleWorld();
    const float xmax = view.origin.x + view.size.width;
    const float ymax = view.origin.y + view.size.height;

    // The links between systems, built only with the star map.
    if (build) {
        for (const StarSystemData* system : model->systems) {
            for (const StarSystemData* other : system->neighbours) {
                // A link is dropped when it does not touch the visible part of the map; one that
                // merely crosses the view, with both its systems outside, is kept.
                if (!segmentIntersectsRect(system->position.x, system->position.y, other->position.x,
                                           other->position.y, view.origin.x, view.origin.y, xmax, ymax)) {
                    continue;
                }
                Point from;
                Point to;
                if (shortened(system->position, other->position, linkInset, from, to)) {
                    starMapNode->appendSegment(camera.toScreen(from), camera.toScreen(to), 1.0f, lightCyan);
                }
            }
        }
    }
    const StarSystemData* home = flow.home();
    for (const StarSystemData* system : model->systems) {
        if (!system->visible) {
            continue;
        }
        const Point at = camera.toScreen(system->position);
        const int n = z < 0.05f ? 11 : 30;
        const bool queens = !system->queens.empty();
        // The outer ring of a system with metal is light blue by default. With an extraction fort
        // it is red while queens are there and green without them; any other fort with queens
        // present makes it yellow.
        if (system->maxMetalExtraction > 0.0f) {
            RgbaColorF colour = lightBlue;
            if (system->fortificationType == FortificationExtraction) {
                colour = queens ? red : green;
            } else if (queens && system->fortificationType != FortificationNone) {
                colour = yellow;
            }
            main->appendCircleOutline(at, 320.0f * z, 2.0f, 60, colour);
        }
        const bool isHome = system == home || system->isStartSystem;
        const float r = 240.0f * z;
        // One chain, so a system gets at most one inner ring and the earlier tests win: a home
        // system already taken is light blue, not green. This first case belongs to the star map,
        // which is why it draws nothing when the star map is kept.
        if (system->mapAlpha < 1.0f || (!queens && system->conquerState != 2 && !isHome)) {
            if (build) {
                // More pieces the closer the view, and an odd number throughout: zoom 0.1 gives
                // int(7.95) * 2 + 1 = 15, zoom 1 gives 61.
                const int pieces = static_cast<int>(z * 24.5f + 5.5f) * 2 + 1;
                starMapNode->appendCircleOutline(at, r, 1.5f, pieces, lightCyan);
            }
        } else if (system->mapAlpha > 0.0f && queens && system->conquerState != 2 && !isHome &&
                   system->poiPriority < 0) {
            main->appendArc(at, r, n, 0.0f, 1.0f, 1.5f, yellow, true);
        } else if (system->mapAlpha > 0.0f && system->poiPriority > 0) {
            main->appendArc(at, r, 60, 0.0f, 1.0f, 1.5f, red, true);
        } else if (isHome) {
            main->appendArc(at, r, n, 0.0f, 1.0f, 1.5f, lightBlue, true);
        } else if (system->conquerState == 2) {
            main->appendArc(at, r, 30, 0.0f, 1.0f, 2.0f,
                            system->fortificationType == FortificationDefence ? magenta : green, true);
        }
    }
    if (starSystemPanel != nullptr) {
        starSystemPanel->drawOverlay(main);
    }
    if (!build) {
        placeBackgroundGradient();
        return;
    }
    starMapNode->appendCircleOutline(camera.toScreen(Point()), rimShare * model->radius * z, 3.0f, 121, lightCyan);

    // The faint crosses of the background: a grid of 600 map units about the
    // galaxy's centre, drawn where it meets the screen.
    const float step = 600.0f;
    std::size_t used = 0;
    // Rounded up to the first grid line inside the view, so the crosses stay fixed to the map as
    // it scrolls: a left edge at -1000 starts at -600.
    const float firstX = std::ceil(view.origin.x / step) * step;
    const float firstY = std::ceil(view.origin.y / step) * step;
    // The grid stops when the ready-made sprites run out. Points beyond the rim are skipped
    // without using one up.
    for (float y = firstY; y < ymax && used < starMapCrosses.size(); y += step) {
        for (float x = firstX; x < xmax && used < starMapCrosses.size(); x += step) {
            if (std::hypot(x, y) > model->radius * rimShare) {
                continue;
            }
            engine::Sprite* cross = starMapCrosses[used++];
            cross->setPosition(camera.toScreen(Point(x, y)));
            // Four times the zoom, held between 0.2 and 1: the limits are reached at zooms of 0.05
            // and 0.25.
            cross->setScale(std::clamp(z * 4.0f, 0.2f, 1.0f));
        }
    }

    if (!capturingFrame) {
        return;
    }
    placeBackgroundGradient();
    std::vector<unsigned char> shapes;
    if (!mapRedrawsEverything) {
        shapes = stillLayerShapes(used);
        // The new inputs led to the same picture. Storing them lets the next frame stop at the
        // key, without building the shapes to find that out again.
        if (shapes == stillShapes) {
            starMapInputs = keyed ? std::move(inputs) : std::vector<float>{};
            return;
        }
    }
    // Without a still layer the key is left empty, so the next frame cannot match it and builds
    // again.
    starMapInputs = keyed && stillLayer != nullptr ? std::move(inputs) : std::vector<float>{};
    starMapTexture->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    starMapNode->visit();
    drawNodes[3]->visit();
    for (std::size_t i = 0; i < used; ++i) {
        starMapCrosses[i]->visit();
    }
    starMapTexture->endCapture();
    if (!mapRedrawsEverything) {
        // A new version: pictures made from an older one no longer match and are remade when next
        // asked for.
        ++stillLayerPaints;
        stillLayerChangedThisFrame_ = true;
        if (mapStillDrawnStraightWhenMoving && stillLayer == nullptr) {
            stillLayer = keep(engine::RenderTexture::createWithSize(engine::designWidth, engine::designHeight));
        }
        // Painting the layer is put off, because while the camera moves each frame would paint it
        // only to replace it in the next. The debt is noted under this version and paid by the
        // first frame that wants to copy the layer.
        if (mapStillDrawnStraightWhenMoving && stillLayer != nullptr) {
            stillLayerOwedSince_ = stillLayerPaints;
        } else {
            paintStillLayer();
        }
        // Kept empty when there is no still layer; drawMapFrame then does not try to start from
        // one.
        stillShapes = stillLayer != nullptr ? std::move(shapes) : std::vector<unsigned char>{};
    }
}

// Gathers what should glow and blurs it into glowTexture. It runs before drawRouteOverlay, so
// routeLineFactor and fleetMarkerRadius are the values that method left on its last run.
void GalaxyViewWindow::drawMapOverlay() {
    if (overlayNode == nullptr || horizontalBlur == nullptr || verticalBlur == nullptr || glowTexture == nullptr) {
        return;
    }
    overlayNode->clearShapes();
    const float z = camera.zoom;
    const bool flying = warp.flying();
    for (const GalaxyRoute& route : routes) {
        // The line takes one second to reach its full width: half a second after the route was
        // made it is 0.75 times routeLineFactor wide. While the fleet flies the route is not
        // drawn.
        const float a = std::min(menuClock - route.creationTime, 1.0f);
        if (flying || route.systems.size() < 2) {
            continue;
        }
        for (std::size_t i = 1; i < route.systems.size(); ++i) {
            Point from;
            Point to;
            if (shortened(route.systems[i - 1]->position, route.systems[i]->position, linkInset, from, to)) {
                overlayNode->appendSegment(camera.toScreen(from), camera.toScreen(to), a * 1.5f * routeLineFactor,
                                           routeColour);
            }
        }
    }
    if (flying || warp.arrivalFacingStart > 0.0f) {
        drawTrail(overlayNode, fleetTrail, camera, trailColour, 1.0f);
    }
    if (turnPulseStart > 0.0f) {
        for (const GalaxyQueen* queen : galaxy()->queens) {
            if (queen->mapAlpha > 0.0f && queen->trail.size() > 1) {
                drawTrail(overlayNode, queen->trail, camera, queenTrailColour, queen->mapAlpha);
            }
        }
    }
    for (GalaxyObject* object : flow.mapObjects) {
        object->drawOverlay(overlayNode);
    }
    const Point fleet = fleetScreenPosition();
    overlayNode->appendCircleOutline(fleet, fleetMarkerRadius, 1.5f, 60, interfaceColour);
    (void)z;

    if (!capturingFrame) {
        return;
    }
    // The queens' icons placed for the glow; with the overlay's shapes, what
    // the glow is blurred from. Close to what the kept glow was blurred
    // from, the glow stands (MapGlowSource.h).
    std::vector<GalaxyQueen*> glowing;
    // A description of everything the blur would read. An icon that is placed but not visible
    // stays out, as it adds no light.
    MapGlowSource source;
    source.setShapes(overlayNode->vertices(), overlayNode->vertexCount());
    for (GalaxyQueen* queen : galaxy()->queens) {
        if (queen->placeGlowIcon()) {
            glowing.push_back(queen);
            if (queen->icon->isVisible()) {
                source.addIcon(*queen->icon);
            }
        }
    }
    // glowSource is what the kept glow was blurred from, not what the last frame showed. Small
    // drifts therefore add up against a fixed reference and lead to a new blur once they are no
    // longer close.
    glowKeptLastFrame =
        mapGlowKeptWhileStill && !mapRedrawsEverything && glowSourceValid && source.closeTo(glowSource);
    if (glowKeptLastFrame) {
        return;
    }
    ++glowPassRuns;
    // The three targets form a chain: the sharp shapes and icons go into horizontalBlur, that is
    // drawn into verticalBlur, and that into glowTexture, which drawMapFrame lays over the map.
    horizontalBlur->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The overlay stands in screen points; the glow's targets are smaller.
    engine::pushMatrix();
    // Fits screen coordinates to the smaller target: with a scale of 2, a point at x = 800 lands
    // at 400.
    engine::scaleCurrentMatrix(1.0f / glowScale, 1.0f / glowScale);
    overlayNode->visit();
    for (GalaxyQueen* queen : glowing) {
        queen->icon->visit();
    }
    engine::popMatrix();
    horizontalBlur->endCapture();
    // The glow lies about what the overlay drew: its shapes and the queens'
    // icons as they were placed for it.
    MapGlowCells cells(engine::Size(static_cast<float>(engine::designWidth), static_cast<float>(engine::designHeight)),
                       mapGlowCellsFitTheBlur ? glowCell : wideGlowCell,
                       mapGlowCellsFitTheBlur ? glowReach : wideGlowReach);
    // The cells have to be marked before the blur passes, because drawGlowStep draws nowhere but
    // in glowBoxes; a shape not marked here would lose its glow.
    cells.markTriangles(overlayNode->vertices(), overlayNode->vertexCount());
    for (const GalaxyQueen* queen : glowing) {
        if (queen->icon->isVisible()) {
            cells.markBox(drawnBox(*queen->icon, queen->icon->localToParentTransform(), nullptr));
        }
    }
    glowBoxes = cells.rectangles();
    // Stored along with the new boxes, so that source, boxes and texture describe the same glow
    // when the next frame keeps it.
    glowSource = std::move(source);
    glowSourceValid = true;
    verticalBlur->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawGlowStep(*horizontalBlur);
    verticalBlur->endCapture();
    // The vertical pass at the same half size: the glow is smooth, so the
    // scaled-up result reads as a pass run per screen pixel, at a quarter
    // of the taps.
    glowTexture->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    drawGlowStep(*verticalBlur);
    glowTexture->endCapture();
}

// Draws a ring on each system in reach and a fainter line for the jump leading to it. Nothing
// shows while the fleet flies, without a current system, or once the fade has reached 0.
void GalaxyViewWindow::drawWarpRange() {
    StarSystemData* from = flow.currentSystem;
    const float opacity = warpRangeOpacity(warpRangeShowStart, warpRangeHideStart, windowClock);
    if (from == nullptr || opacity <= 0.0f || warp.flying()) {
        return;
    }
    // The search for reachable systems runs when the fleet's system has changed, not each frame;
    // the result is kept under the system it started from.
    if (warpRangeFrom != from) {
        warpRangeSystems = warpReach(*from, warpJumpsPerTurn);
        warpRangeFrom = from;
    }
    DrawNode* main = drawNodes[0];
    const float z = camera.zoom;
    const RgbaColorF ring = withAlpha(green, 0.75f * opacity);
    const RgbaColorF link = withAlpha(green, 0.3f * opacity);
    for (const WarpReach& step : warpRangeSystems) {
        // Left out when both ends are hidden. One visible end is enough for the ring and the line,
        // so a hidden system next to a visible one is marked too.
        if (!step.system->visible && !step.from->visible) {
            continue;
        }
        Point a;
        Point b;
        if (shortened(step.from->position, step.system->position, linkInset, a, b)) {
            main->appendSegment(camera.toScreen(a), camera.toScreen(b), 1.0f, link);
        }
        main->appendArc(camera.toScreen(step.system->position), warpRangeRingRadius * z, 48, 0.0f, 1.0f, 1.5f, ring,
                        true);
    }
}

// Adds the sharp lines to nodes 0 and 1 and also advances some state: the shockwave's radius, the
// end of a warp route, routeLineFactor, fleetMarkerRadius and the name label. It has to run each
// frame for that, captured or not.
void GalaxyViewWindow::drawRouteOverlay(float dt) {
    GalaxyData* model = galaxy();
    if (model == nullptr || player() == nullptr) {
        return;
    }
    drawWarpRange();
    DrawNode* main = drawNodes[0];
    DrawNode* second = drawNodes[1];
    const float z = camera.zoom;
    const Point origin = camera.toScreen(Point());
    const float rim = rimShare * model->radius;

    if (revealMap) {
        for (const StarSystemData* system : model->systems) {
            if (!system->queens.empty() && system->queens.front()->targetSystem != nullptr) {
                main->appendSegment(camera.toScreen(system->queens.front()->position),
                                    camera.toScreen(system->queens.front()->targetSystem->position), 1.5f, white);
            }
        }
    }
    // The warp route, growing with its reveal.
    if (warp.routeStartTime > 0.0f && warp.routeSystems.size() >= 2 && !warp.pathPoints.empty()) {
        const float r = smootherstep(std::min(menuClock - warp.routeStartTime, 2.0f) / 2.0f);
        float f = 1.0f;
        if (warp.arrivalFacingStart > 0.0f) {
            f = 1.0f - std::min(windowClock - warp.arrivalFacingStart, 0.5f) * 2.0f;
        }
        // Fully thinned out: the negative start time keeps this block from running again until a
        // new route is stamped.
        if (f <= 0.0f) {
            warp.routeStartTime = -1.0f;
        } else {
            const std::vector<Point> cut = cutPolylineAtFraction(warp.pathPoints, r);
            for (std::size_t i = 1; i < cut.size(); ++i) {
                main->appendSegment(camera.toScreen(cut[i - 1]), camera.toScreen(cut[i]), 1.5f * f,
                                    interfaceColour);
            }
            if (!cut.empty()) {
                main->appendDot(camera.toScreen(cut.back()), 5.0f, interfaceColour);
            }
        }
    }
    // The end of the campaign's shockwave.
    if (endTime > 0.0f && menuClock > endTime && flow.home() != nullptr) {
        // Grows by 2000 map units a second up to endViewRadius and fades over the last 1000: with
        // 500 to go a is 0.5 and the ring's alpha 0.25.
        shockwaveRadius = std::min(shockwaveRadius + 2000.0f * dt, endViewRadius);
        const float a = endViewRadius - shockwaveRadius < 1000.0f ? (endViewRadius - shockwaveRadius) / 1000.0f : 1.0f;
        second->appendCircleOutline(camera.toScreen(flow.home()->position), shockwaveRadius * z, 4.0f, 121,
                                    withAlpha(white, 0.5f * a));
    }
    // The rim, its decor and ticks.
    main->appendArc(origin, rim * z, 121, 0.0f, 1.0f, 3.0f, interfaceColour, false);
    for (const std::vector<Point>& polygon : decorPolygons) {
        std::vector<Point> screen;
        screen.reserve(polygon.size());
        for (const Point& p : polygon) {
            screen.push_back(camera.toScreen(p));
        }
        // The fill goes to node 1 and the outline to node 0, which is painted later, so the edges
        // stay on top of neighbouring fills.
        second->appendPolygon(screen.data(), static_cast<uint32_t>(screen.size()), interfaceColour, 0.0f,
                              interfaceColour);
        main->appendPolyline(screen.data(), static_cast<uint32_t>(screen.size()), 1.5f, interfaceColour, true);
    }
    for (int angle = 0; angle <= 360; angle += 5) {
        const Point u = rotatedDegrees(Point(1.0f, 0.0f), static_cast<float>(angle));
        main->appendSegment(camera.toScreen(u * rim), camera.toScreen(u * (rim - rimTickDepth)), 1.5f,
                            interfaceColour);
    }
    // A delivery at home.
    if (resourceArrivalTime > 0.0f && flow.home() != nullptr) {
        // The ring spreads to 150 map units within a second and is fully transparent when it gets
        // there; after that it is still added but cannot be seen.
        const float s = smootherstep(std::min(menuClock - resourceArrivalTime, 1.0f));
        second->appendCircleOutline(flow.home()->screenPosition, 150.0f * z * s, 4.0f, 60,
                                    RgbaColorF{0.0f, 1.0f, 0.0f, 1.0f - s});
    }
    if (warp.flying() || warp.arrivalFacingStart > 0.0f) {
        drawTrail(main, fleetTrail, camera, trailColour, 1.0f);
    }
    if (turnPulseStart > 0.0f) {
        for (const GalaxyQueen* queen : model->queens) {
            if (queen->mapAlpha > 0.0f && queen->trail.size() > 1) {
                drawTrail(main, queen->trail, camera, queenTrailColour, queen->mapAlpha);
            }
        }
    }
    // The mission route, while the fleet stands.
    for (const GalaxyRoute& route : routes) {
        routeLineFactor = warp.warpFlash;
        const float a = std::min(menuClock - route.creationTime, 1.0f);
        if (warp.flying()) {
            continue;
        }
        for (std::size_t i = 1; i < route.systems.size(); ++i) {
            Point from;
            Point to;
            // The same cut as in the glow pass, done here in screen coordinates, which is why the
            // inset is multiplied by the zoom.
            if (shortened(camera.toScreen(route.systems[i - 1]->position), camera.toScreen(route.systems[i]->position),
                          linkInset * z, from, to)) {
                main->appendSegment(from, to, a * 1.5f * routeLineFactor, magenta);
            }
        }
    }
    // The warp target marker.
    if (warpMarkerShown()) {
        const float s = smootherstep(std::min(windowClock - flow.turnToTargetStart, 1.5f) / 1.5f);
        selectIndicator->setColor(engine::RgbColor{19, 217, 246});
        // Closes in on the system: at zoom 0.1 it starts at 5.1 and ends at the lower limit of
        // 0.3, so that it can still be seen from far out.
        selectIndicator->setScale(std::max(0.3f, z + 5.0f * (1.0f - s)));
        selectIndicator->setOpacity(static_cast<uint8_t>(255.0f * s));
        selectIndicator->setPosition(camera.toScreen(flow.warpTarget->position));
        // visit paints at once, so it may only happen while drawMapFrame has the target open.
        if (capturingFrame) {
            selectIndicator->visit();
        }
    }
    if (selectIndicator != nullptr) {
        selectIndicator->setRotation(90.0f * menuClock);
    }
    // The fleet's name label and crosshair.
    engine::Node* fleetSprite = player()->fleetMarkerSprite;
    const float spriteWidth = fleetSprite != nullptr ? fleetSprite->getContentSize().width : 0.0f;
    // Follows the sprite's size on screen but never falls below 15 points: a sprite 256 wide gives
    // 44.8 at zoom 0.5, and at zoom 0.1 the 8.96 is raised to 15.
    fleetMarkerRadius = std::max(15.0f, spriteWidth * z * 0.35f);
    const float r = fleetMarkerRadius;
    const Point fleet = fleetScreenPosition();
    if (nameLabel != nullptr) {
        // At a system the label carries its name and sits to the upper right of the fleet; between
        // systems it moves to the lower left and keeps the last name.
        if (flow.currentSystem != nullptr) {
            nameLabel->setLabelText(flow.currentSystem->name);
            nameLabel->setAnchorPoint(Point(0.0f, 0.0f));
            nameLabel->setPosition(fleet + Point(1.5f * r, 0.15f * r));
        } else {
            nameLabel->setAnchorPoint(Point(1.0f, 1.0f));
            nameLabel->setPosition(fleet - Point(1.5f * r, 0.15f * r));
        }
    }
    std::vector<Point> rimPolygon;
    rimPolygon.reserve(60);
    // The rim as a closed outline of 60 corners, 6 degrees apart, in screen coordinates, for
    // cutting the crosshair's arms.
    for (int i = 0; i < 60; ++i) {
        rimPolygon.push_back(origin + rotatedDegrees(Point(rim * z, 0.0f), 6.0f * static_cast<float>(i)));
    }
    const float w = static_cast<float>(engine::designWidth);
    const float h = static_cast<float>(engine::designHeight);
    const Point starts[4] = {Point(r, 0.0f), Point(-r, 0.0f), Point(0.0f, r), Point(0.0f, -r)};
    // Ends far beyond the screen, so that an arm reaches the rim even when the view is close in.
    // An arm that meets no edge of the rim keeps this full length.
    const Point ends[4] = {Point(40.0f * w, 0.0f), Point(-40.0f * w, 0.0f), Point(0.0f, 40.0f * h),
                           Point(0.0f, -40.0f * h)};
    for (int i = 0; i < 4; ++i) {
        const Point from = fleet + starts[i];
        Point to = fleet + ends[i];
        Point hit;
        if (intersectSegmentWithPolyline(rimPolygon.data(), 60, 0.0f, hit, false, from, to)) {
            to = hit;
        }
        main->appendSegment(from, to, 1.4f, interfaceColour);
    }
    main->appendArc(fleet, r, 60, 0.0f, 1.0f, 1.5f, interfaceColour, false);
}

// A warning pulse about the first planet of the fleet's system while queens are there. It repeats
// every two seconds, growing from nothing to 20 times the planet's radius on the map as its alpha
// falls from 0.7 to 0.
void GalaxyViewWindow::drawAlertRing() {
    const StarSystemData* system = flow.currentSystem;
    if (system == nullptr || system->queens.empty() || system->planets.empty()) {
        return;
    }
    const PlanetData& planet = system->planets.front();
    const float s = smootherstep(std::fmod(menuClock, 2.0f) / 2.0f);
    const float z = camera.zoom;
    // The planet's offset is converted to map units, spread by 1.5 and turned by its current map
    // angle, so that the ring moves along with it.
    const Point centre = camera.toScreen(system->position) +
                         rotatedDegrees(planet.position * (mapUnitsPerBattleUnit * 1.5f * z), planet.mapAngle);
    drawNodes[1]->appendCircleOutline(centre, planet.radius * mapUnitsPerBattleUnit * z * 20.0f * s, 2.0f, 60,
                                      RgbaColorF{1.0f, 0.0f, 0.0f, 0.7f - 0.7f * s});
}

void GalaxyViewWindow::drawFleetSprite() {
    PlayerProfile& profile = *player();
    engine::Node* sprite = profile.fleetMarkerSprite;
    if (!profile.motherShipCreated || sprite == nullptr) {
        return;
    }
    const float height = sprite->getContentSize().height;
    if (height <= 0.0f) {
        return;
    }
    // Sized by height: 64 points at zoom 1, 32 at zoom 0.5, and no less than 16 from zoom 0.25
    // outwards. Dividing by the height makes this hold for a sprite of any size.
    sprite->setScale(std::max(camera.zoom, 0.25f) * 64.0f / height);
    sprite->setPosition(fleetScreenPosition());
    sprite->setRotation(profile.fleetMarkerRotation);
    visitInto(sprite);
}

// Draws the figures of held, visible systems with one shared set of three symbols and labels. Each
// is set and painted on the spot before the next system reuses it, so nothing here may be put off
// until a later visit.
void GalaxyViewWindow::drawSystemStatus() {
    GalaxyData* model = galaxy();
    if (model == nullptr) {
        return;
    }
    // Made on first use and without a parent, so the scene does not draw them; they appear where
    // this method visits them.
    if (statusSymbols[0] == nullptr) {
        const char* files[3] = {"attacksymbol.png", "resource_symbol_real_64.png", "nuke_symbol_64_real.png"};
        for (std::size_t i = 0; i < 3; ++i) {
            statusSymbols[i] = keep(createSprite(files[i], Point(0.0f, 0.5f), Point(), nullptr, 0, 1.0f));
            statusLabels[i] = keep(createLabel("futurism_16p.fnt", "", Point(0.0f, 0.5f), Point(), nullptr, 0, 1.0f));
        }
    }
    const DifficultyBalance& balance = difficultyBalance();
    // Runs from red at 0 through yellow at half to green at the maximum, as hues 0, 60 and 120.
    // Negative values count as 0, and a maximum of 0 gives red instead of a division by it.
    auto hued = [](float value, float maximum) {
        return colorFromHsl(maximum > 0.0f ? static_cast<int>(std::max(value / maximum, 0.0f) * 120.0f) : 0, 100,
                            50);
    };
    auto show = [](engine::Sprite* symbol, engine::LabelBMFont* label, Point at, Point labelAt, float scale,
                   const char* text, engine::RgbColor colour) {
        if (symbol != nullptr) {
            symbol->setPosition(at);
            symbol->setScale(scale);
            symbol->setOpacity(255);
            symbol->visit();
        }
        if (label != nullptr) {
            label->setLabelText(text);
            label->setPosition(labelAt);
            label->setColor(colour);
            label->setOpacity(255);
            label->visit();
        }
    };
    char text[64];
    for (const StarSystemData* system : model->systems) {
        if (system->conquerState != 2 || !system->visible) {
            continue;
        }
        const float z = camera.zoom;
        // 264 map units to the right and up puts the text outside the system's ring of 240 in both
        // directions.
        const Point p = camera.toScreen(system->position + Point(264.0f, 264.0f));
        const float k = 0.2f + 0.2f * z;
        // The rows move down as the view comes closer but stay 15 points apart: at zoom 0.5 they
        // lie 22.5 and 37.5 below p.
        const Point row2 = p - Point(0.0f, 15.0f + 15.0f * z);
        const Point row3 = p - Point(0.0f, 30.0f + 15.0f * z);
        const Point d(15.0f + 15.0f * z, 0.0f);
        // A defence fort shows one row with its strength, and the extraction figures are skipped.
        if (system->fortificationType == FortificationDefence) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(system->attackState));
            show(statusSymbols[0], statusLabels[0], row2, row2 + d, 1.15f * k, text,
                 hued(system->attackState, balance.FORT_DEFENSE_MAX_VALUE));
            continue;
        }
        const engine::RgbColor colour = hued(system->extractionState, balance.FORT_EXTRACTION_MAX_VALUE);
        if (system->maxMetalExtraction > 0.0f) {
            // The state is a percentage of the maximum: at 40 with a maximum of 50 the text reads
            // "20  (40%)". Metal takes the second row and fuel the third, so a system with fuel
            // alone leaves the second one empty.
            std::snprintf(text, sizeof text, "%d  (%d%%)",
                          static_cast<int>(system->extractionState * system->maxMetalExtraction / 100.0f),
                          static_cast<int>(system->extractionState));
            show(statusSymbols[1], statusLabels[1], row2, row2 + d, k, text, colour);
        }
        if (system->maxFuelExtraction > 0.0f) {
            std::snprintf(text, sizeof text, "%.1f  (%d%%)",
                          static_cast<double>(system->maxFuelExtraction * system->extractionState / 100.0f),
                          static_cast<int>(system->extractionState));
            show(statusSymbols[2], statusLabels[2], row3, row3 + d, k, text, colour);
        }
    }
}

// One marker sprite is painted once for each ship whose current system is visible; the others are
// passed over.
void GalaxyViewWindow::drawResourceShipMarkers() {
    GalaxyData* model = galaxy();
    if (model == nullptr || model->resourceShips.empty()) {
        return;
    }
    if (resourceShipMarker == nullptr) {
        resourceShipMarker = keep(createSprite("galaxy_resource_ship.png", Point(0.5f, 0.5f), Point(), nullptr, 0, 1.0f));
        if (resourceShipMarker == nullptr) {
            return;
        }
    }
    for (const GalaxyResourceShip* ship : model->resourceShips) {
        if (ship->currentSystem == nullptr || !ship->currentSystem->visible) {
            continue;
        }
        Point d = ship->position - ship->previousPosition;
        const float l = length(d);
        // A ship that has not moved has no direction; the zero vector avoids dividing by a length
        // of 0.
        d = l > 0.0f ? d * (1.0f / l) : Point();
        resourceShipMarker->setPosition(camera.toScreen(ship->position));
        resourceShipMarker->setOpacity(255);
        resourceShipMarker->setScale(0.75f * camera.zoom + 0.25f);
        // Turns a counter-clockwise angle from the x axis into a clockwise one from straight up:
        // moving up gives 450 - 90 = 360, moving right 450, the same as 90. A resting ship is
        // drawn as if it moved right.
        resourceShipMarker->setRotation(450.0f - std::atan2(d.y, d.x) / degrees);
        resourceShipMarker->visit();
    }
}

// Lets the last hit on each queen rise and fade for two seconds, all with one shared label that is
// set and painted queen by queen.
void GalaxyViewWindow::drawDamageNumbers() {
    GalaxyData* model = galaxy();
    if (model == nullptr || countLabel == nullptr) {
        return;
    }
    for (GalaxyQueen* queen : model->queens) {
        if (queen->hitTime <= 0.0f || queen->currentSystem == nullptr) {
            continue;
        }
        const float d = std::min(menuClock - queen->hitTime, 2.0f) / 2.0f;
        const std::vector<GalaxyQueen*>& list = queen->currentSystem->queens;
        // The queen's place in her system's list sets how fast her number climbs, so that numbers
        // of queens standing close together move apart.
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const GalaxyQueen* other) { return other->queenId == queen->queenId; });
        if (found != list.end()) {
            const float i = static_cast<float>(found - list.begin());
            if (queen->lastDamage > 0.0f) {
                countLabel->setLabelText(std::to_string(static_cast<int>(queen->lastDamage)));
            }
            // For the second queen (i = 1) one second after the hit, d is 0.5: the number stands 4
            // * 10 * 0.5 = 20 points up, with an opacity of 127.
            countLabel->setPosition(camera.toScreen(queen->position) + Point(0.0f, (i + 3.0f) * 10.0f * d));
            countLabel->setColor(engine::RgbColor{255, 255, 0});
            countLabel->setOpacity(static_cast<uint8_t>(255.0f * (1.0f - d)));
            countLabel->visit();
        }
        // Outside the search's test, so that a hit also runs out for a queen no longer found in
        // the list.
        if (d >= 1.0f) {
            queen->hitTime = -1.0f;
            countLabel->setOpacity(0);
        }
    }
}

}  // namespace game
