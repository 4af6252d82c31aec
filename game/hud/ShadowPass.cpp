// The shadow pass of the shadow layer: every unit near the star that has an
// outline becomes one record per silhouette edge (the edge pushed away from
// the star, masked by the unit's whole shadow body), drawn as shadow quads
// into the shadow target, where overlapping shadows keep the darkest value
// (maximum blending). The target's program shows the result darkening what
// lies beneath the battle world.
//
// Every point a shadow quad's program compares (the quad, the body polygon
// and the start point) is given in the shadow target's own space, and the
// zoom it reaches with is divided the same way, so the shadows line up at
// every shadow_detail.
#include <GL/glew.h>

#include <cmath>

#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowQuad.h"
#include "engine/render/Sprite.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/ShadowGeometry.h"
#include "game/hud/ShadowLayer.h"
#include "game/hud/ScreenCells.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

// Holds until the first shadow pass, which replaces it with shadowReach.
constexpr float shadowLimitAtStart = 55000.0f;
constexpr float markerRadius = 5.0f;

// Decides by exclusion: a unit type added later casts a shadow unless it is listed here, and gets
// the default length of shadowLengthOf unless it is listed there.
bool castsShadow(const GameObject& object) {
    switch (object.unitType) {
        case UNIT_ENEMY_RECON_SHIP:
        case UNIT_FRIENDLY_BULLET:
        case UNIT_ENEMY_BULLET:
        case UNIT_MISSILE_FRIENDLY:
            return false;
        default:
            return true;
    }
}

}  // namespace

bool shadowsShownInOneBox = false;

void ShadowLayer::createShadowTarget() {
    shadowProgram_ = effectPassProgram("Shadow.fsh");
    shadowTarget_ = createScreenTarget(shadowDivisor, shadowProgram_, TargetFiltering::Linear);
    shadowClip_ = addInClipNode(*this, shadowTarget_);
    if (shadowProgram_ != nullptr) {
        const engine::Size screen = effectScreenSize();
        // The screen size is passed once, here, while the light's position and the limit are
        // starting values that renderShadows replaces each tick.
        shadowProgram_->setUniform2f("screen_size", screen.width, screen.height);
        shadowProgram_->setUniform2f("light_pos", 0.0f, 0.0f);
        shadowProgram_->setUniform1f("shadow_limit", shadowLimitAtStart);
    }
}

// Goes from battle to screen, then divides: with a divisor of 2, a point at (800, 600) on screen
// becomes (400, 300). The battle layer must be set.
Point ShadowLayer::toShadowTargetSpace(Point battlePoint) const {
    return engine::pointApplyAffineTransform(battlePoint, battleLayer_->localToWorldTransform()) *
           (1.0f / shadowDivisor);
}

// Fills records from the front and leaves those behind recordsBuilt_ as they were. That works
// because drawing clears a record's active flag, so leftovers of an earlier tick are passed over.
void ShadowLayer::buildShadowRecords(const LightSource& light) {
    placeLightSprite(light);
    recordsBuilt_ = 0;
    if (battleLayer_ == nullptr) {
        return;
    }
    const Point P = light.position();
    // Reach is measured from the sun's own position, or from (0, 0) without a sun, whereas the
    // edges are found from the light's position, which is rounded to the 64-unit grid.
    const Point star = battleLayer_->sun != nullptr ? battleLayer_->sun->getPosition() : Point();
    const engine::AffineTransform toScreen = battleLayer_->localToWorldTransform();
    auto screen = [&](Point p) { return engine::pointApplyAffineTransform(p, toScreen); };
    for (GameObject* object : battleLayer_->objects) {
        if (recordsBuilt_ >= shadowRecords_.size()) {
            break;
        }
        const MotionBody* body = object->motionBody;
        if (isObjectGone(object) || body == nullptr || !castsShadow(*object) || object == battleLayer_->sun) {
            continue;
        }
        const Point O = object->getPosition();
        if (O.distanceTo(star) > shadowReach) {
            continue;
        }
        // The smaller of the two counts is used and a negative one becomes 0, so the copy stays
        // inside the outline. Fewer than two points give no edges, and the unit is skipped.
        const std::size_t count =
            std::min(body->collisionOutline.size(), static_cast<std::size_t>(std::max(body->outlinePointCount, 0)));
        const std::vector<Point> outline(body->collisionOutline.begin(),
                                         body->collisionOutline.begin() + static_cast<std::ptrdiff_t>(count));
        const std::vector<ShadowEdge> edges = findSilhouetteEdges(outline, P);
        if (edges.empty()) {
            continue;
        }
        const TangentPoints tangents = findTangentPoints(edges, O, P);
        const NearCorners corners = findNearCorners(outline, P, O, tangents);
        const float L = shadowLengthOf(*object);
        // The corners run around the body: near plus, near minus, far minus, far plus. The far
        // ones are pushed out by twice the length, so a fighter's edges reach 1024 units but its
        // body 2048, and the mask extends beyond the edges it limits. These points stay in screen
        // coordinates until they are drawn.
        const std::array<Point, 4> bodyQuad = {screen(corners.plus), screen(corners.minus),
                                               screen(tangents.minus + unitVector(tangents.minus - P) * (2.0f * L)),
                                               screen(tangents.plus + unitVector(tangents.plus - P) * (2.0f * L))};
        const Point objectScreen = screen(O);
        for (const ShadowEdge& edge : edges) {
            // The limit can be reached in the middle of a unit, which then keeps only its first
            // edges.
            if (recordsBuilt_ >= shadowRecords_.size()) {
                break;
            }
            ShadowRecord& record = shadowRecords_[recordsBuilt_++];
            record.active = true;
            record.objectId = object->objectId;
            record.length = L;
            record.objectScreenPosition = objectScreen;
            record.bodyQuad = bodyQuad;
            // Both ends of the edge move straight away from the light, so the quad widens with
            // distance. With the light at (0, 0) and a length of 1000, an end at (300, 400) has
            // the direction (0.6, 0.8) and lands on (900, 1200).
            record.edgeQuad = {toShadowTargetSpace(edge.from),
                               toShadowTargetSpace(edge.from + unitVector(edge.from - P) * L),
                               toShadowTargetSpace(edge.to + unitVector(edge.to - P) * L),
                               toShadowTargetSpace(edge.to)};
        }
    }
}

void ShadowLayer::renderShadows() {
    if (lights_.empty()) {
        return;
    }
    // Records are built before the target is checked, so they are filled even when there is no
    // target to draw into.
    buildShadowRecords(*lights_.front());
    if (shadowTarget_ == nullptr) {
        return;
    }
    shadowBox_ = ScreenBox();
    const engine::Size screen = effectScreenSize();
    if (shadowCells_ == nullptr) {
        shadowCells_ = std::make_unique<ScreenCells>(screen, shadowCell);
    }
    // The cells gather the quads of one tick; without this, places the shadows have left would
    // still be shown.
    shadowCells_->clear();
    shadowTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    GLint source = GL_ONE;
    GLint destination = GL_ONE_MINUS_SRC_ALPHA;
    // The factors in use are read before they are changed, so they can be put back after the pass.
    // The initial values stand in if the query writes nothing.
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    // Colour adds up, but alpha keeps the larger value: shadows of 0.3 and 0.5 overlap to 0.5, not
    // 0.8. GL_MAX ignores the blend factors, so the ones set next matter for colour alone.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    engine::setBlendFunction(GL_ONE, GL_ONE);
    // Each light is updated, but the records are drawn in the first round and are inactive
    // afterwards, so a second light does not draw them again.
    for (const std::unique_ptr<LightSource>& light : lights_) {
        updateLight(*light);
        for (ShadowRecord& record : shadowRecords_) {
            // A unit can leave the battle while its record remains, so the id is looked up before
            // the record is used.
            if (battleLayer_->objectsById.find(record.objectId) == battleLayer_->objectsById.end()) {
                record.active = false;
            } else if (record.active) {
                drawShadowRecord(record);
            }
        }
    }
    // The equation was not saved, so it is set to plain addition; left at the maximum, it would
    // change the alpha of whatever is blended next.
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    engine::setBlendFunction(static_cast<uint32_t>(source), static_cast<uint32_t>(destination));
    shadowTarget_->endCapture();
    if (debugDrawEnabled) {
        // The outlines and markers of the records lie anywhere.
        shadowBox_.add(Point(0.0f, 0.0f));
        shadowBox_.add(Point(screen.width, screen.height));
    }
    // The target is scaled up with linear filtering: one texel more.
    shadowBox_ = shadowBox_.grown(shadowDivisor).onScreen(screen);
    // An empty list means the whole box is shown. Debug drawing needs that too, because its
    // outlines and markers are not entered in the cells.
    shadowParts_.clear();
    if (!shadowsShownInOneBox && !debugDrawEnabled && !effectBoxesCoverScreen) {
        shadowParts_ = shadowCells_->boxes();
    }
    clipInParts(shadowClip_, shadowBox_, shadowParts_, screen);
    if (shadowProgram_ != nullptr) {
        // The two points are in different spaces: light_pos is the star on screen, view_pos is the
        // screen's centre in the battle layer's coordinates. Both shift as the view moves, so they
        // are passed each tick.
        const Point light = starScreenPosition();
        const Point view = battleLayer_->toNodeSpace(Point(screen.width * 0.5f, screen.height * 0.5f));
        shadowProgram_->setUniform2f("light_pos", light.x, light.y);
        shadowProgram_->setUniform2f("view_pos", view.x, view.y);
        shadowProgram_->setUniform1f("layer_scale", battleLayer_->getScale());
        shadowProgram_->setUniform1f("shadow_limit", shadowReach);
    }
}

// Draws one record, shifted by how far its unit has moved on screen since the record was built,
// and adds its quad to the box and cells that decide where the target is shown.
void ShadowLayer::drawShadowRecord(ShadowRecord& record) {
    const auto found = battleLayer_->objectsById.find(record.objectId);
    GameObject* object = found != battleLayer_->objectsById.end() ? found->second : nullptr;
    if (object == nullptr) {
        record.active = false;
        return;
    }
    const engine::AffineTransform toScreen = battleLayer_->localToWorldTransform();
    const Point now = engine::pointApplyAffineTransform(object->getPosition(), toScreen);
    const Point moved = now - record.objectScreenPosition;
    const float inTarget = 1.0f / shadowDivisor;
    Point corners[4];
    Point polygon[4];
    ScreenBox quadBox;
    for (std::size_t i = 0; i < 4; ++i) {
        // The edge quad is already in target space while the body is still in screen space, so the
        // shift is scaled for one and added before scaling for the other. With a divisor of 2 and
        // a move of 10, both end up shifted by 5.
        corners[i] = record.edgeQuad[i] + moved * inTarget;
        polygon[i] = (record.bodyQuad[i] + moved) * inTarget;
        // The quad is all that is drawn of the record.
        quadBox.add(corners[i] * shadowDivisor);
    }
    shadowBox_.add(quadBox);
    // The target is scaled up with linear filtering: one texel more.
    shadowCells_->add(quadBox.grown(shadowDivisor));
    const Point star = battleLayer_->sun != nullptr ? battleLayer_->sun->getPosition() : Point();
    const Point O = object->getPosition();
    // The start is the point on the unit's radius towards the star, or its centre when the two
    // coincide. It is computed in battle units, so the transform scales the radius along with the
    // position.
    const Point start =
        engine::pointApplyAffineTransform(O + unitVector(star - O) * object->radius, toScreen) * inTarget;
    if (debugDrawEnabled) {
        engine::primitivesDrawColor = engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f};
        engine::drawFilledEllipse(start, markerRadius, 0.0f, 1.0f, 1.0f);
    }
    // Set before the quad is drawn, because the record's length is still in battle units: at zoom
    // 0.5 and a divisor of 2, one battle unit covers 0.25 of a target unit.
    engine::gameViewScale = battleLayer_->getScale() * inTarget;
    engine::drawShadowQuad(corners, polygon, record.length, start.x, start.y);
    if (debugDrawEnabled) {
        engine::drawQuadOutline(polygon);
    }
    // Marks the record as used up, so it is not drawn again before buildShadowRecords refills it.
    record.active = false;
}

}  // namespace game
