// The battle HUD's per-tick update: the cursor, the one-time reveal, the drag
// box, the overlay, the recon counter, the panel shield, the panels, the hover
// scan, the flagship arrow and the two circle canvases (the selection circles
// under the selected ships and the queens' spawn and turret range rings).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/ShipPart.h"
#include "game/battle/SpaceShip.h"
#include "game/battle/UnitTypePredicates.h"
#include "game/gui/EffectProgram.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/MouseCursor.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/GameHUDLayer.h"
#include "game/hud/GameNotificationSystemPanel.h"
#include "game/hud/HoverInfoNode.h"
#include "game/hud/WarpControlsPanel.h"
#include "game/shell/EnemyBalance.h"
#include "game/shell/GameSettings.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyQueen.h"
#include "game/units/TurretBasic.h"

namespace game {

using engine::logMessage;
using engine::Point;
using engine::RgbaColorF;

namespace {

// For this long after the HUD starts, updateHud runs just the tutorial and options panels.
constexpr float quietStart = 0.5f;
constexpr float revealDelay = 3.0f;
constexpr float effectRestartInterval = 10.0f;
constexpr float reconCountInterval = 0.1f;
// The smallest selection circle in screen units, so that a tiny ship still gets a circle that can
// be seen.
constexpr float circleMinimum = 20.0f;
// Applied as the sprite's opacity, in addition to the 0.15 in the shader below.
constexpr uint8_t rangeCanvasOpacity = 150;

// The ring canvas's colouring: green marks become orange rings, red marks
// red rings, blue insides nothing, all at 15 %.
const char* const ringColouringFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D U_Texture0;
void main()
{
    vec4 t = texture2D(U_Texture0, v_texCoord);
    vec4 colour = vec4(0.0);
    if (t.g > 0.0) {
        colour = vec4(1.0, 0.682353, 0.0, 1.0) * t.g;
    } else if (t.r > 0.0) {
        colour = vec4(1.0, 0.0, 0.0, 1.0) * t.r;
    }
    gl_FragColor = colour * 0.15 * v_fragmentColor.a;
}
)";

// Returns null on failure, after giving up the reference from new. The caller then leaves the
// canvas sprite with the program it already has.
engine::GLProgram* buildRingProgram() {
    auto* program = new engine::GLProgram();
    bool built = program->initFromSources(engine::positionTextureColorVertex, ringColouringFragment,
                                          "ring colouring vertex", "ring colouring fragment");
    if (built) {
        // Attribute locations take effect at linking, so they must be bound before link().
        program->bindAttribLocation("a_position", engine::VertexAttribPosition);
        program->bindAttribLocation("a_color", engine::VertexAttribColor);
        program->bindAttribLocation("a_texCoord", engine::VertexAttribTexCoords);
        built = program->link();
    }
    if (!built) {
        logMessage("RING COLOURING PROGRAM COULD NOT BE BUILT");
        program->release();
        return nullptr;
    }
    // Uniform locations exist only in a linked program, so this comes after the failure test.
    program->lookUpBuiltinUniforms();
    return engine::autoreleased(program);
}

// Returns null if the texture cannot be made. The size is cut to whole texels, and the canvas is
// centred on the design area.
engine::RenderTexture* makeCanvas(const engine::Size& size) {
    engine::RenderTexture* canvas =
        engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    if (canvas == nullptr) {
        return nullptr;
    }
    if (engine::Sprite* sprite = canvas->getSprite()) {
        if (engine::Texture2D* texture = sprite->getTexture()) {
            texture->useLinearFiltering();
        }
    }
    canvas->setPosition(Point(size.width / 2.0f, size.height / 2.0f));
    return canvas;
}

// A ship under an attack order (order state 0 or 1) is ringed in red with
// the group it attacks; the others in green.
bool isAttacking(const SpaceShip& ship) {
    return ship.orderState == 0 || ship.orderState == 1;
}

// Decides which hovered objects updateHover searches for a part under the mouse.
bool isSelectableShipType(int32_t type) {
    return type == 0 || type == 2 || type == 5 || type == 31 || type == 34 || type == 36;
}

}  // namespace

// The order matters. The age test lets the menu panels run from the first tick, the drag box is
// handled before the overlay that draws it, and the circles come last.
void GameHUDLayer::updateHud(float dt) {
    hudAge += dt;
    const BattleHudPanelMakers& makers = battleHudPanelMakers();
    if (tutorialPanel != nullptr && makers.updateTutorialPanel) {
        makers.updateTutorialPanel(tutorialPanel, dt);
    }
    if (optionsPanel != nullptr && makers.updateOptionsPanel) {
        makers.updateOptionsPanel(optionsPanel);
    }
    if (hudAge < quietStart) {
        return;
    }
    if (cursor != nullptr) {
        cursor->setPosition(mousePosition);
        cursor->panRequested = isKeyHeld(engine::KeySpace);
    }
    // hudRevealed makes this happen once. A negative firstTickDoneAt means the battle has not
    // finished a tick yet; the reveal comes more than 3 s after that time.
    if (!hudRevealed && notificationPanel != nullptr && battleLayer != nullptr &&
        battleLayer->firstTickDoneAt >= 0.0f && gameTime - battleLayer->firstTickDoneAt > revealDelay) {
        hudRevealed = true;
        // With the tutorial forced, the reveal still counts as done but the view is not moved to
        // the flagship.
        if (!GameSettings::instance().forceShowTutorial) {
            logMessage("SHOW HUD: %f", static_cast<double>(gameTime));
            if (GameObject* flagship = getMotherShip()) {
                battleLayer->centerViewOn(flagship->getPosition());
            }
        }
    }
    runDragBox();
    if (battleLayer != nullptr) {
        drawTacticalOverlay();
    }
    if (hudAge - effectRestartedAt_ > effectRestartInterval) {
        setEffectDuration(0.75f);
        effectRestartedAt_ = hudAge;
    }
    // Recounting walks every object in the battle and sets a label, so it is done at most ten
    // times a second.
    if (hudAge - lastReconCount >= reconCountInterval) {
        lastReconCount = hudAge;
        countReconShips();
    }
    advanceEffectTime(dt);
    renderGuiBlur();
    if (battleLayer != nullptr) {
        // Decided afresh at each tick: with the mouse off the HUD the flag is cleared here, so a
        // value of inputDisabled set elsewhere lasts no longer than the next tick.
        if (mouseOverHud) {
            setWorldInputBlocked(true);
        } else {
            battleLayer->inputDisabled = false;
        }
    }
    updateFlagshipPanels(dt);
    if (notificationPanel != nullptr) {
        notificationPanel->update();
    }
    if (warpControlsPanel != nullptr) {
        warpControlsPanel->update(dt);
    }
    if (BattleState != battleStateStopped) {
        updateHover(dt);
        if (hoverInfo != nullptr) {
            hoverInfo->refresh();
        }
    }
    updateFlagshipArrow();
    // In spite of its name this draws the selection circles and the queens' range rings.
    drawFogOfWar();
}

// Counts from zero each time instead of following spawns and losses, so the number cannot drift.
void GameHUDLayer::countReconShips() {
    if (battleLayer == nullptr || enemyCountLabel == nullptr) {
        return;
    }
    int count = 0;
    for (const GameObject* object : battleLayer->objects) {
        if (object->unitType == UNIT_ENEMY_RECON_SHIP && !isObjectGone(object)) {
            ++count;
        }
    }
    // The text takes 13 characters and an int at most 11, so with the closing zero 25 of the 32
    // bytes are used.
    char text[32];
    std::snprintf(text, sizeof text, "RECON_SHIPS: %d", count);
    enemyCountLabel->setLabelText(text);
}

// --- hover scan -------------------------------------------------------------------

GameObject* GameHUDLayer::objectNear(const Point& m) const {
    // Once the battle is decided its end title holds the screen: nothing is
    // hovered, so no unit's box lies over the title.
    if (battleLayer == nullptr || battleDecided) {
        return nullptr;
    }
    // hoverReach is a screen distance, turned into world units here: a reach of 20 at zoom 0.5 is
    // 40 in the world. The lower bound prevents a division by zero.
    const float reach = hoverReach / std::max(zoomLevel, 1.0e-6f);
    GameObject* found = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* object : battleLayer->objects) {
        if (isObjectGone(object)) {
            continue;
        }
        const Point p = object->getPosition();
        // Measured from the object's edge, so it is negative inside. At 60 from the centre of an
        // object of radius 100 it is -40, which beats a ship of radius 10 at distance 15 with 5.
        const float d = std::sqrt((p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y)) - object->radius;
        if (d <= reach && d < best) {
            best = d;
            found = object;
        }
    }
    return found;
}

// Scans just when the game time has moved on since the last scan, so a paused game keeps its
// hovered object and its dwell time.
void GameHUDLayer::updateHover(float dt) {
    if (battleLayer == nullptr || !(gameTime > hoverScanTime)) {
        return;
    }
    const Point m = mouseWorldPoint();
    GameObject* found = objectNear(m);
    if (found != nullptr) {
        // Must come before hoveredObject is replaced below. The dwell time grows while the same
        // object stays under the mouse and starts at zero for a new one.
        if (hoveredObject != nullptr && hoveredObject->objectId == found->objectId) {
            hoverDwell += dt;
        } else {
            hoverDwell = 0.0f;
        }
    } else {
        if (hoverInfo != nullptr) {
            hoverInfo->hide();
        }
        hoverDwell = 0.0f;
    }
    // The dwell is still zero on the first scan over an object, so the box changes to it at the
    // second scan at the earliest, and passing quickly over units does not make it flicker.
    if (found != nullptr && hoverDwell > 0.0f && found->hoverInfoShown && hoverInfo != nullptr) {
        hoverInfo->setTarget(found);
    }
    hoveredObject = found;
    hoverScanTime = gameTime;
    // Cleared at every scan, so a part does not stay marked after the mouse has left it or its
    // ship.
    hoveredShipPart = nullptr;
    if (found != nullptr && isSelectableShipType(found->unitType)) {
        if (auto* ship = dynamic_cast<SpaceShip*>(found)) {
            float nearest = std::numeric_limits<float>::max();
            for (ShipPart* part : ship->parts) {
                if (isObjectGone(part) || part->sprite == nullptr) {
                    continue;
                }
                const Point p = part->getPosition();
                // Treats the part as a circle as wide as its scaled sprite: width 40 at scale 0.5
                // gives 10. Height plays no part.
                const float halfWidth = part->sprite->getContentSize().width * part->sprite->getScaleX() / 2.0f;
                const float d = std::sqrt((p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y)) - halfWidth;
                // The mouse must be inside the circle. Where several overlap, the one it lies
                // deepest in wins.
                if (d <= 0.0f && d < nearest) {
                    nearest = d;
                    hoveredShipPart = part;
                }
            }
        }
    }
    // The namespace-level variable has the same name as the member, hence the qualifier. Both are
    // set so that they agree after each scan.
    game::hoveredObject = found;
    updateCursorTint(found);
}

void GameHUDLayer::updateCursorTint(const GameObject* hovered) {
    if (cursor == nullptr) {
        return;
    }
    const bool enemy = hovered != nullptr &&
                       (hovered->unitType == UNIT_ENEMY_RECON_SHIP || hovered->unitType == UNIT_ENEMY_QUEEN);
    // Red needs both an enemy under the mouse and a ship selected; otherwise, also over empty
    // space, the cursor is cyan.
    const engine::RgbColor tint = enemy && !selectedShips.empty() ? engine::RgbColor{255, 0, 0} : InterfaceColors::cyan;
    for (engine::Sprite* sprite : {cursor->arrowSprite, cursor->glowSprite}) {
        if (sprite != nullptr) {
            sprite->setColor(tint);
        }
    }
}

// --- circle canvases ----------------------------------------------------------------

void GameHUDLayer::createCircleCanvases() {
    engine::Node* scene = getParent();
    const engine::Size size = designSize();
    if (selectionCanvas == nullptr) {
        selectionCanvas = makeCanvas(size);
        if (selectionCanvas != nullptr) {
            if (engine::GLProgram* program = engine::GLProgram::createWithFiles("BlurGlow.vsh", "fog_of_war.fsh")) {
                selectionCanvas->getSprite()->setShaderProgram(program);
            }
            // Hung on the HUD's parent when there is one, at -2, below the range canvas at -1.
            // Hiding the HUD therefore does not hide the circles, which is why drawFogOfWar has a
            // branch for it.
            selectionClip = addInClipNode(scene != nullptr ? *scene : *this, selectionCanvas, -2);
        } else {
            logMessage("SELECTION CANVAS COULD NOT BE MADE");
        }
    }
    if (rangeCanvas == nullptr) {
        rangeCanvas = makeCanvas(size);
        if (rangeCanvas != nullptr) {
            if (engine::GLProgram* program = buildRingProgram()) {
                rangeCanvas->getSprite()->setShaderProgram(program);
            }
            rangeCanvas->getSprite()->setOpacity(rangeCanvasOpacity);
            // The switch may have been set before the canvas existed, when setFogOfWarEnabled had
            // nothing to show or hide.
            rangeCanvas->setVisible(fogOfWarEnabled);
            rangeClip = addInClipNode(scene != nullptr ? *scene : *this, rangeCanvas, -1);
        } else {
            logMessage("RANGE CANVAS COULD NOT BE MADE");
        }
    }
    // These nodes are not given a parent here, so they are retained to stay alive between ticks.
    for (engine::DrawNode** node : {&selectionDrawNode, &rangeDrawNode}) {
        if (*node == nullptr) {
            *node = engine::DrawNode::create();
            (*node)->installAntialiasProgram();
            (*node)->retain();
        }
    }
}

bool GameHUDLayer::frameShown() {
    return engine::Director::instance()->isFrameShown();
}

void GameHUDLayer::drawFogOfWar() {
    if (!isVisible()) {
        if (selectionDrawNode != nullptr) {
            selectionDrawNode->clearShapes();
        }
        if (selectionCanvas != nullptr && frameShown()) {
            // Redrawing with no nodes leaves the canvas empty, so the circles vanish along with
            // the HUD.
            selectionRedraw.redraw(*selectionCanvas, selectionClip, {});
        }
        return;
    }
    createCircleCanvases();
    if (battleLayer == nullptr || selectionCanvas == nullptr || selectionDrawNode == nullptr) {
        return;
    }
    const float s = zoomLevel;
    const RgbaColorF red{1.0f, 0.0f, 0.0f, 1.0f};
    const RgbaColorF green{0.0f, 1.0f, 0.0f, 1.0f};
    // Nearly black but opaque, so that it replaces the coloured disc beneath it and leaves a ring.
    const RgbaColorF hole{0.01f, 0.0f, 0.0f, 1.0f};
    selectionDrawNode->clearShapes();
    for (SpaceShip* ship : selectedShips) {
        // The radius on the screen: a ship of radius 60 at zoom 0.5 gets 60 * 1.5 * 0.5 = 45, and
        // one of radius 10 is raised from 7.5 to 20. The value is also stored in the ship for
        // other users.
        const float r = std::max(circleMinimum, ship->radius * 1.5f * s);
        ship->selectionCircleRadius = r;
        const Point at = toScreen(ship->getPosition());
        if (isAttacking(*ship)) {
            selectionDrawNode->appendDot(at, r, red);
            for (GameObject* member : ship->groupMembers) {
                if (!isObjectGone(member)) {
                    selectionDrawNode->appendDot(toScreen(member->getPosition()), member->radius * 2.0f * s, red);
                }
            }
        } else {
            selectionDrawNode->appendDot(at, r, green);
        }
    }
    // A second pass over all ships, because every disc has to be down before the first hole.
    // Overlapping circles then merge into one outline instead of showing rings inside each other.
    for (SpaceShip* ship : selectedShips) {
        // The ring's width. It is taken off both the radius and the minimum, so a circle at its
        // minimum of 20 gets a hole of 18 and keeps the full width; a ship hovered in the fleet
        // panel gets 6.
        const float w = ship->fleetButtonHovered ? 6.0f : 2.0f;
        selectionDrawNode->appendDot(toScreen(ship->getPosition()),
                                     std::max(ship->radius * 1.5f * s - w, circleMinimum - w), hole);
        if (isAttacking(*ship)) {
            for (GameObject* member : ship->groupMembers) {
                if (!isObjectGone(member)) {
                    selectionDrawNode->appendDot(toScreen(member->getPosition()), member->radius * 2.0f * s - 2.0f,
                                                 hole);
                }
            }
        }
    }
    if (frameShown()) {
        selectionRedraw.redraw(*selectionCanvas, selectionClip, {selectionDrawNode});
    }

    if (!fogOfWarEnabled || rangeCanvas == nullptr || rangeDrawNode == nullptr) {
        return;
    }
    rangeDrawNode->clearShapes();
    const RgbaColorF blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Gathered once, since the queens are walked four times below.
    std::vector<EnemyQueen*> queens;
    for (GameObject* object : battleLayer->objects) {
        if (object->unitType == UNIT_ENEMY_QUEEN && !isObjectGone(object)) {
            if (auto* queen = dynamic_cast<EnemyQueen*>(object)) {
                queens.push_back(queen);
            }
        }
    }
    const float spawnRange = enemyBalance().QUEEN_SPAWN_RANGE_MAX;
    // All green discs go down first, then the blue insides 2 smaller. A range of 400 at zoom 0.5
    // gives 200 and 198, a ring 2 wide. The shader shows blue as nothing, and overlapping ranges
    // join into one outline.
    for (const RgbaColorF& colour : {green, blue}) {
        const float inset = colour.b > 0.0f ? 2.0f : 0.0f;
        for (EnemyQueen* queen : queens) {
            // A queen without spawners gets no spawn ring, though her turrets still get theirs.
            if (!queen->spawners.empty() && spawnRange > 0.0f) {
                rangeDrawNode->appendDot(toScreen(queen->getPosition()), spawnRange * s - inset, colour);
            }
        }
    }
    // Drawn after the spawn ranges, so a turret's blue inside also covers any part of a spawn ring
    // that crosses it.
    for (const RgbaColorF& colour : {red, blue}) {
        const float inset = colour.b > 0.0f ? 2.0f : 0.0f;
        for (EnemyQueen* queen : queens) {
            for (TurretBasic* turret : queen->gunTurrets) {
                if (!isObjectGone(turret)) {
                    rangeDrawNode->appendDot(toScreen(turret->getPosition()), turret->range * s - inset, colour);
                }
            }
        }
    }
    if (frameShown()) {
        rangeRedraw.redraw(*rangeCanvas, rangeClip, {rangeDrawNode});
    }
}

// Can be called before the canvas exists: the flag is kept, and createCircleCanvases applies it.
void GameHUDLayer::setFogOfWarEnabled(bool on) {
    fogOfWarEnabled = on;
    if (rangeDrawNode != nullptr) {
        rangeDrawNode->clearShapes();
    }
    if (rangeCanvas == nullptr) {
        return;
    }
    // The canvas must be emptied here, because drawFogOfWar returns before touching it once the
    // switch is off, and the old rings would still be in it when it is shown again.
    if (!on) {
        rangeRedraw.redraw(*rangeCanvas, rangeClip, {});
    }
    rangeCanvas->setVisible(on);
}

}  // namespace game
