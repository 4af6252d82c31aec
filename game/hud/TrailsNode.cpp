/*
 * Draws engine trails and flames into an off-screen target and blurs them into a target shown on
 * screen, with sharp glow lines added over the wider parts. A frame needs updateTrailGeometry,
 * then renderTrails, then renderBlurPass: the first fills the two draw nodes, the second captures
 * the trail node and the flames and notes the boxes they cover, and the third blurs only around
 * those boxes. The samples live in the ships' trails in the layer's coordinates, while shapes and
 * boxes are in screen pixels.
 */
#include "game/hud/TrailsNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/DrawNode.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/EngineTrail.h"
#include "game/battle/GameLayer.h"
#include "game/battle/GameObject.h"
#include "game/battle/MotionBody.h"
#include "game/battle/SpaceShip.h"
#include "game/gui/ColorHelpers.h"
#include "game/hud/EffectTargets.h"
#include "game/hud/ScreenCells.h"
#include "game/shell/UnitType.h"
#include "game/units/EnemyShip.h"
#include "game/units/Missile.h"

namespace game {

using engine::Point;

namespace {

constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int glowNodeZ = 2;

// Other types are passed over before sampling as well as drawing, so their trail points don't
// advance here.
bool leavesTrails(int32_t unitType) {
    switch (unitType) {
        case UNIT_MOTHER_SHIP:
        case UNIT_FIGHTER_SHIP:
        case UNIT_RECON_SHIP:
        case UNIT_BOMBER_SHIP:
        case UNIT_FRIGATE_SHIP:
        case UNIT_ENEMY_RECON_SHIP:
        case UNIT_ENEMY_QUEEN:
        case UNIT_ESCAPE_SHIP:
        case UNIT_PROTECTION_POINT:
        case UNIT_MISSILE_FRIENDLY:
            return true;
        default:
            return false;
    }
}

// How far an enemy ship has come out (its glow level), a missile its fade,
// every other ship 1.
float trailFactor(const SpaceShip& ship) {
    if (ship.unitType == UNIT_ENEMY_RECON_SHIP) {
        // If the object isn't of the class its type suggests, the factor falls through to 1.
        if (const auto* enemy = dynamic_cast<const EnemyShip*>(&ship)) {
            return enemy->emergence();
        }
    }
    if (ship.unitType == UNIT_MISSILE_FRIENDLY) {
        if (const auto* missile = dynamic_cast<const Missile*>(&ship)) {
            return missile->fade;
        }
    }
    return 1.0f;
}

// A pass at `scale` whose taps lie a screen pixel apart.
engine::RenderTexture* trailTarget(const char* fragmentFile, float scale, float screenSide,
                                   engine::GLProgram*& program) {
    program = effectPassProgram(fragmentFile);
    setPixelSize(program, screenSide);
    return createScreenTarget(scale, program, TargetFiltering::Linear);
}

}  // namespace

// Read at init and at each renderBlurPass, so a change takes effect with the next blur.
bool trailBlursAtHalfSize = false;

TrailsNode::TrailsNode(GameLayer* layer) : layer_(layer) {}

TrailsNode::~TrailsNode() = default;

TrailsNode* TrailsNode::create(GameLayer* layer) {
    auto* node = new TrailsNode(layer);
    if (node->init()) {
        return engine::autoreleased(node);
    }
    delete node;
    return nullptr;
}

bool TrailsNode::init() {
    if (!Node::init()) {
        return false;
    }
    const engine::Size screen = effectScreenSize();
    // Must come before the clip node is made, because it creates the shown target that goes
    // inside.
    makeBlurTargets();
    shownClip_ = addInClipNode(*this, shownTarget_);
    horizontalTarget_ = trailTarget("BlurGlow_horz_trail.fsh", trailScale, screen.width, horizontalProgram_);
    trailNode_ = createEffectDrawNode();
    if (trailNode_) {
        // Shapes are appended in screen pixels, and this scale brings them to the target's texels.
        // The glow node is drawn straight to the screen, so it keeps scale 1.
        trailNode_->setScale(1.0f / trailScale);
    }
    glowNode_ = createEffectDrawNode();
    if (glowNode_ != nullptr) {
        glowNode_->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
        addChildWithZ(glowNode_, glowNodeZ);
    }
    // Missing draw nodes fail the init, so updateTrailGeometry can use them untested. Missing
    // targets don't: the render methods check for those and return.
    return trailNode_ && glowNode_ != nullptr;
}

void TrailsNode::makeBlurTargets() {
    blurScale_ = trailBlursAtHalfSize ? trailScale : quarterScale;
    const engine::Size screen = effectScreenSize();
    verticalTarget_ = trailTarget("BlurGlow_vert_trail.fsh", blurScale_, screen.height, verticalProgram_);
    // A remade shown target takes the old one's place (in the clip node).
    engine::Node* holder = shownTarget_ != nullptr ? shownTarget_->getParent() : nullptr;
    // The parent is looked up first, as the old target may be freed by its removal and
    // shownTarget_ must not be read again until it is replaced.
    if (holder != nullptr) {
        holder->removeChildNode(shownTarget_, true);
    }
    shownTarget_ = createShownTarget(blurScale_, true);
    if (holder != nullptr && shownTarget_ != nullptr) {
        holder->addChild(shownTarget_);
    }
}

// Turns a mount into the sprite's own space, which starts at its corner. Missile mounts are
// already in it, those of enemy recon ships and queens count from the picture's centre, and the
// rest from the anchor. On a recon sprite of 100 by 60 a mount of (-50, 0) becomes (0, 30).
Point TrailsNode::mountInSprite(const SpaceShip& ship, const EngineTrail& trail) {
    if (ship.unitType == UNIT_MISSILE_FRIENDLY || ship.sprite == nullptr) {
        return trail.mount;
    }
    if (ship.unitType == UNIT_ENEMY_RECON_SHIP || ship.unitType == UNIT_ENEMY_QUEEN) {
        const engine::Size size = ship.sprite->getContentSize();
        return trail.mount + Point(size.width * 0.5f, size.height * 0.5f);
    }
    return trail.mount + ship.sprite->getAnchorPointInPoints();
}

// Rebuilds every shape from scratch; without a layer both nodes are left empty, so nothing stale
// is drawn.
void TrailsNode::updateTrailGeometry() {
    trailNode_->clearShapes();
    glowNode_->clearShapes();
    if (layer_ == nullptr) {
        return;
    }
    // Makes trails thin more slowly than the zoom: zoom 1 gives 1, 0.5 gives about 0.71 and a
    // third gives 0.5.
    const float widthScale = std::sin(layer_->getScale() * halfPi);
    for (GameObject* object : layer_->objects) {
        if (isObjectGone(object) || !leavesTrails(object->unitType) || object->sprite == nullptr) {
            continue;
        }
        auto* ship = dynamic_cast<SpaceShip*>(object);
        if (ship == nullptr || ship->trails.empty()) {
            continue;
        }
        if (ship->unitType == UNIT_MOTHER_SHIP && layer_->defeatTime > 0.0f) {
            continue;
        }
        // Its age in the battle, fleet positioning included.
        if (ship->aliveTime + ship->frozenTime < youngestSeconds) {
            continue;
        }
        // Never under a pixel: a trailWidth of 4 at zoom 0.1 would come to about 0.63 and is
        // raised to 1.
        const float baseWidth = std::max(widthScale * static_cast<float>(ship->trailWidth), 1.0f);
        if (layer_->battleStartTime <= 0.0f) {
            ship->presence = 1.0f;
        }
        // Before the drawing, so a sample taken now is part of this frame's trail.
        sampleTrails(*ship);
        for (const std::unique_ptr<EngineTrail>& trail : ship->trails) {
            if (!trail->disabled) {
                drawTrail(*ship, *trail, baseWidth);
            }
        }
    }
}

void TrailsNode::sampleTrails(SpaceShip& ship) {
    // ship.trailScale is the ship's sampling interval on battleClock, not the constant trailScale,
    // which is the scale of the trail target. Up to one sample is taken per call, however much
    // time has passed.
    if (battleClock - ship.lastTrailTime <= ship.trailScale) {
        return;
    }
    if (BattleState == battleStateRunning && !battleDecided) {
        for (const std::unique_ptr<EngineTrail>& trail : ship.trails) {
            // Each push below is matched by a pop, so a trail keeps the length it was given
            // elsewhere and an empty one has nothing to shift.
            if (trail->points.empty() || trail->disabled) {
                continue;
            }
            const Point screen = ship.sprite->toWorldSpace(mountInSprite(ship, *trail));
            // Kept in the layer's coordinates, so old points stay put in the world while the
            // camera moves; drawTrail brings them back to the screen.
            trail->points.push_back(layer_->toNodeSpace(screen));
            trail->points.pop_front();
            trail->times.push_back(battleClock);
            trail->times.pop_front();
        }
    }
    // Moves on even when no sample was taken, so a pause isn't followed by an immediate sample.
    ship.lastTrailTime = battleClock;
}

void TrailsNode::drawTrail(SpaceShip& ship, const EngineTrail& trail, float baseWidth) {
    const bool enemy = ship.unitType == UNIT_ENEMY_RECON_SHIP;
    if ((enemy || ship.unitType == UNIT_ENEMY_QUEEN) && !ship.onScreen) {
        return;
    }
    // Points and times are read by the same index, so the shorter one sets the limit.
    const auto count = static_cast<int>(std::min(trail.points.size(), trail.times.size()));
    if (count < 2) {
        return;
    }
    const engine::RgbaColorF colour = floatColor(trail.color);
    const float zoom = layer_->getScale();
    // Enemy recon trails use every third sample below zoom 0.1 and every second below 0.2, which
    // saves segments where they are tiny.
    int step = 1;
    if (enemy && zoom < 0.1f) {
        step = 3;
    } else if (enemy && zoom < 0.2f) {
        step = 2;
    }
    const float n = static_cast<float>(count / step);
    const float span = static_cast<float>(count) * ship.trailScale;
    const float factor = trailFactor(ship);
    const float presence = ship.presence;
    const engine::AffineTransform toScreen = layer_->localToWorldTransform();
    Point previous = engine::pointApplyAffineTransform(trail.points[0], toScreen);
    float width = 0.0f;
    int k = 1;
    for (int i = 1; i < count; i += step, ++k) {
        const Point q = engine::pointApplyAffineTransform(trail.points[static_cast<std::size_t>(i)], toScreen);
        float age = 0.0f;
        if (enemy) {
            // Enemy recon trails taper by position and not by time: with 20 samples and a step of
            // 1 the values run from 0.05 to 0.95.
            age = static_cast<float>(k) / n;
        } else if (span > 0.0f) {
            // Despite its name this is 1 for a fresh sample and 0 for one as old as the span. With
            // 20 samples at an interval of 0.05 the span is 1, so a sample 0.25 old gives 0.75.
            // The min keeps it from going negative.
            age = 1.0f - std::min(battleClock - trail.times[static_cast<std::size_t>(i)], span) / span;
        }
        width = age * baseWidth;
        if (enemy || ship.unitType == UNIT_MISSILE_FRIENDLY) {
            width *= factor;
        }
        trailNode_->appendSegment(q, previous, presence * width, colour);
        // Tested before presence is applied, so a ship fading in gets glow on the same segments as
        // a fully present one.
        if (width > glowWidthMinimum) {
            glowNode_->appendSegment(q, previous, presence * width, colour);
        }
        previous = q;
    }
    // The head reaches from the last sample to where the engine is now.
    const Point head = ship.sprite->toWorldSpace(mountInSprite(ship, trail));
    trailNode_->appendSegment(head, previous, presence * width * factor, colour);
    // Uses the full base width and skips the minimum test, so the glow at the engine doesn't
    // depend on the last sample's age.
    glowNode_->appendSegment(head, previous, presence * baseWidth * factor, colour);
}

void TrailsNode::renderTrails(float dt) {
    if (!horizontalTarget_) {
        return;
    }
    const float zoom = layer_ != nullptr ? layer_->getScale() : 1.0f;
    if (horizontalProgram_ != nullptr) {
        horizontalProgram_->setUniform1f("GAME_SCALE", zoom);
    }
    horizontalTarget_->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // The trail node is not a child of this node, so this visit is what draws it, and only into
    // the target.
    trailNode_->visit();
    // Starts the frame's box with the trails; drawEngineFlames then adds each flame, so the order
    // matters.
    sourceBox_ = drawNodeBox(*trailNode_);
    flameBoxes_.clear();
    if (layer_ != nullptr) {
        for (GameObject* object : layer_->objects) {
            if (isObjectGone(object)) {
                continue;
            }
            if (object->unitType == UNIT_MOTHER_SHIP || object->unitType == UNIT_FRIGATE_SHIP) {
                if (auto* ship = dynamic_cast<SpaceShip*>(object)) {
                    drawEngineFlames(*ship, dt);
                }
            }
        }
    }
    horizontalTarget_->endCapture();
}

// Each size is loaded on first use and shared by all ships, which works because a flame is visited
// as soon as it is placed. A frame that isn't in the cache leaves the slot empty, and the next
// call tries again.
engine::Sprite* TrailsNode::flameSprite(bool large) {
    engine::RefPtr<engine::Sprite>& slot = large ? largeFlame_ : mediumFlame_;
    if (!slot) {
        const char* name = large ? "large_engine_glow_flame.png" : "medium_engine_glow_flame.png";
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->frameByName(name)) {
            slot = engine::Sprite::createFromFrame(frame);
            if (slot) {
                slot->setAnchorPoint(Point(0.5f, 0.5f));
                slot->setBlendFunc(engine::BlendFunc{engine::blendOne, engine::blendOne});
            }
        }
    }
    return slot.get();
}

void TrailsNode::drawEngineFlames(SpaceShip& ship, float dt) {
    if (ship.sprite == nullptr) {
        return;
    }
    engine::Sprite* flame = flameSprite(ship.unitType == UNIT_MOTHER_SHIP);
    if (flame == nullptr) {
        return;
    }
    const Point velocity = ship.motionBody != nullptr ? ship.motionBody->getVelocity() : Point();
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    // Flames grow with speed up to 100: at 50 they are half size, and a ship at rest shows none.
    const float speedFactor = std::min(speed / 100.0f, 1.0f);
    const float zoom = layer_->getScale();
    // Carries the flame along by the ship's move in this step: a velocity of 100, a dt of 0.02 and
    // a zoom of 0.5 give 1 pixel.
    const Point drift = BattleState == battleStateFrozen ? Point() : velocity * (dt * zoom);
    // The flames go into the half-size target at its scale.
    for (const std::unique_ptr<EngineTrail>& trail : ship.trails) {
        if (trail->disabled) {
            continue;
        }
        flame->setPosition((ship.sprite->toWorldSpace(mountInSprite(ship, *trail)) + drift) * (1.0f / trailScale));
        flame->setRotation(ship.sprite->getRotation());
        // With full presence a flickerA of 0.5 gives 227. The clamp keeps the value within what
        // uint8_t can hold.
        flame->setOpacity(static_cast<uint8_t>(std::clamp((flickerA * 55.0f + 200.0f) * ship.presence, 0.0f, 255.0f)));
        flame->setColor(trail->color);
        // The flicker adds up to a twentieth of the zoom for a flickerA of 1: at zoom 0.5 and full
        // speed that is 0.525, before the division for the target's scale.
        flame->setScale((zoom * 0.05f * flickerA + zoom) * speedFactor / trailScale);
        flame->visit();
        const engine::Size size = flame->getContentSize();
        ScreenBox drawn;
        // Back in screen pixels, as a half diagonal that covers the flame at any rotation.
        drawn.add(flame->getPosition() * trailScale,
                  std::hypot(size.width, size.height) * 0.5f * std::abs(flame->getScale()) * trailScale);
        sourceBox_.add(drawn);
        flameBoxes_.push_back(drawn);
    }
}

void TrailsNode::renderBlurPass() {
    // Follows a change of trailBlursAtHalfSize. The horizontal target always has the scale
    // trailScale, so it isn't remade.
    if (blurScale_ != (trailBlursAtHalfSize ? trailScale : quarterScale) && horizontalTarget_) {
        makeBlurTargets();
    }
    if (!verticalTarget_ || !horizontalTarget_) {
        return;
    }
    if (verticalProgram_ != nullptr) {
        verticalProgram_->setUniform1f("GAME_SCALE", layer_ != nullptr ? layer_->getScale() : 1.0f);
    }
    const engine::Size screen = effectScreenSize();
    // Both blurs and the shown target only where the haze may reach: in
    // the cells the shapes, grown by that reach, touch. At a quarter the
    // downsampling read and the upscaling each spread it a coarser texel
    // further.
    const float reach = blurReach(4.0f, 2.5f / trailScale, trailScale) + 2.0f * (blurScale_ - trailScale);
    shownBox_ = sourceBox_.grown(reach).onScreen(screen);
    shownParts_ = trailCellParts(shownCells_, shownCell, *trailNode_, reach, shownBox_, flameBoxes_);
    // The passes form a chain, trails to vertical target to shown target, so swapping them would
    // show the previous frame's blur.
    boxedPass(verticalTarget_.get(), blurScale_, horizontalTarget_.get(), trailScale, shownBox_, shownParts_);
    boxedPass(shownTarget_, blurScale_, verticalTarget_.get(), blurScale_, shownBox_, shownParts_);
    // Takes the same box and parts as the two passes, so the screen shows just the area they were
    // given.
    clipInParts(shownClip_, shownBox_, shownParts_, screen);
}

}  // namespace game
