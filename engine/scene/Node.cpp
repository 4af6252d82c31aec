/*
 * Holds a tree of nodes and walks it to enter, leave, clean up and draw. Geometry setters mark the
 * cached transform stale; localToParentTransform rebuilds it when asked, and visit multiplies it
 * onto the matrix stack. Adding and reordering likewise raise a flag that sortChildren settles at
 * the next visit. The running flag, set by onEnter and cleared by onExit, decides whether added
 * children enter at once and whether new actions and callbacks start paused. Parent links are
 * plain pointers, so removal and destruction clear them in the children.
 */
#include "engine/scene/Node.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/Camera.h"
#include "engine/render/GLProgram.h"
#include "engine/render/MatrixStack.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/ComponentContainer.h"
#include "engine/scene/SceneDrivers.h"
#include "engine/scene/Scheduler.h"

namespace engine {

int nodeSerialCounter = 0;
// Shared by all parents and raised at each add or reorder, so among siblings with the same z-order
// a higher number means a later arrival.
unsigned int arrivalCounter = 1;

namespace {

constexpr float degreesToRadians = 0.017453292f;
constexpr uint32_t childrenInitialCapacity = 4;

// The cast is unchecked, so a children array must hold nothing but nodes.
Node* childAt(const Array* children, uint32_t index) { return static_cast<Node*>(children->objectAt(index)); }

// Calls `visit` on each child in order, holding it while the call runs; the
// count is re-read at every step, as calls may add or remove children.
template <class Visit>
void forEachChild(const Array* children, Visit&& visit) {
    // The array is made at the first add, so null means that no child was ever added.
    if (children == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < children->count(); ++i) {
        RefPtr<Node> child(childAt(children, i));
        visit(child.get());
    }
}

// For two values of 1 or more this equals a plain inequality, as neighbouring floats there are at
// least FLT_EPSILON apart; smaller differences are ignored only nearer zero. A NaN compares false
// and counts as not moved.
bool movedByEpsilon(float a, float b) { return std::fabs(a - b) >= FLT_EPSILON; }

}  // namespace

// Takes whichever scheduler and action manager are current now and retains them, so a later change
// of the current ones does not reach this node. Either may be null, and the methods below check
// for that.
Node::Node() : serial_(nodeSerialCounter++) {
    scheduler_ = currentScheduler();
    if (scheduler_ != nullptr) {
        scheduler_->retain();
    }
    actionManager_ = currentActionManager();
    if (actionManager_ != nullptr) {
        actionManager_->retain();
    }
    componentContainer_ = new ComponentContainer(this);
}

Node::~Node() {
    unregisterScriptHandler();
    updateScriptHandler_ = 0;
    releaseReference(actionManager_);
    actionManager_ = nullptr;
    releaseReference(scheduler_);
    scheduler_ = nullptr;
    releaseReference(camera_);
    releaseReference(grid_);
    releaseReference(shaderProgram_);
    releaseReference(userObject_);
    if (children_ != nullptr) {
        for (uint32_t i = 0; i < children_->count(); ++i) {
            // A child may outlive this node when something else holds it, so its parent pointer is
            // cleared before the array is released.
            childAt(children_, i)->setParent(nullptr);
        }
        children_->release();
    }
    componentContainer_->removeAllComponents();
    delete componentContainer_;
}

Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        return autoreleased(node);
    }
    delete node;
    return nullptr;
}

Object* Node::copyObject() const { return nullptr; }

void Node::update(float dt) {
    if (!componentContainer_->isEmpty()) {
        componentContainer_->updateComponents(dt);
    }
}

bool Node::init() { return true; }

// Stores the value even without a parent. With one, reorderChild also gives a new arrival number,
// so setting the same z-order again still moves the node behind its equals.
void Node::setZOrder(int zOrder) {
    storeZOrder(zOrder);
    if (parent_ != nullptr) {
        parent_->reorderChild(this, zOrder);
    }
}

// Changes the number without asking the parent to sort; callers that need a new order raise the
// parent's flag themselves.
void Node::storeZOrder(int zOrder) { zOrder_ = zOrder; }

int Node::getZOrder() const { return zOrder_; }

// Needs no dirty mark, because applyTransform writes this value into the matrix directly and the
// cached transform does not contain it.
void Node::setVertexZ(float vertexZ) { vertexZ_ = vertexZ; }

float Node::getVertexZ() const { return vertexZ_; }

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

float Node::getScaleX() const { return scaleX_; }

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

float Node::getScaleY() const { return scaleY_; }

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

// Reports the x scale alone, so it speaks for both axes only while they are equal: after
// setScaleX(2) on a fresh scale of 1 it returns 2. getRotation does the same with the x rotation.
float Node::getScale() const { return scaleX_; }

void Node::setPositionXY(float x, float y) { setPosition(Point(x, y)); }

void Node::setPosition(const Point& position) {
    position_ = position;
    markTransformDirty();
}

void Node::getPositionXY(float& x, float& y) const {
    x = position_.x;
    y = position_.y;
}

const Point& Node::getPosition() const { return position_; }

void Node::setPositionX(float x) { setPosition(Point(x, position_.y)); }

float Node::getPositionX() const { return position_.x; }

void Node::setPositionY(float y) { setPosition(Point(position_.x, y)); }

float Node::getPositionY() const { return position_.y; }

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

float Node::getSkewX() const { return skewX_; }

void Node::widgetEvent(int, int, Node*) {}

void Node::deferredWidgetEvent(Node*, int, int) {}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

float Node::getSkewY() const { return skewY_; }

void Node::setAnchorPoint(const Point& anchor) {
    if (!movedByEpsilon(anchor.x, anchorPoint_.x) && !movedByEpsilon(anchor.y, anchorPoint_.y)) {
        return;
    }
    anchorPoint_ = anchor;
    // The anchor in points depends on both the anchor and the size, so setContentSize recomputes
    // it too. A size of 200 by 100 with anchor (0.5, 0.5) gives (100, 50).
    anchorPointInPoints_ = Point(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
    markTransformDirty();
}

const Point& Node::getAnchorPoint() const { return anchorPoint_; }

const Point& Node::getAnchorPointInPoints() const { return anchorPointInPoints_; }

void Node::setContentSize(const Size& size) {
    if (!movedByEpsilon(size.width, contentSize_.width) && !movedByEpsilon(size.height, contentSize_.height)) {
        return;
    }
    contentSize_ = size;
    anchorPointInPoints_ = Point(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    markTransformDirty();
}

const Size& Node::getContentSize() const { return contentSize_; }

void Node::setVisible(bool visible) { visible_ = visible; }

bool Node::isVisible() const { return visible_; }

void Node::setRotation(float degrees) {
    rotationX_ = degrees;
    rotationY_ = degrees;
    markTransformDirty();
}

float Node::getRotation() const { return rotationX_; }

void Node::setRotationX(float degrees) {
    rotationX_ = degrees;
    markTransformDirty();
}

float Node::getRotationX() const { return rotationX_; }

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
    markTransformDirty();
}

float Node::getRotationY() const { return rotationY_; }

void Node::setArrivalOrder(unsigned int arrivalOrder) { arrivalOrder_ = arrivalOrder; }

unsigned int Node::getArrivalOrder() const { return arrivalOrder_; }

void Node::setGLStateFlags(int flags) { glStateFlags_ = flags; }

int Node::getGLStateFlags() const { return glStateFlags_; }

void Node::setIgnoreAnchorForPosition(bool ignore) {
    if (ignore != ignoreAnchorForPosition_) {
        ignoreAnchorForPosition_ = ignore;
        markTransformDirty();
    }
}

bool Node::ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }

void Node::addChildWithZAndTag(Node* child, int zOrder, int tag) {
    if (child == nullptr) {
        logMessage("ADD CHILD: NULL CHILD IGNORED FOR_NODE: %d", serial_);
        return;
    }
    // A child must be removed from its old parent first; otherwise the call is logged and nothing
    // changes.
    if (child->parent_ != nullptr) {
        logMessage("ADD CHILD: NODE %d ALREADY HAS A PARENT, IGNORED FOR_NODE: %d", child->serial_, serial_);
        return;
    }
    if (children_ == nullptr) {
        children_ = new Array(childrenInitialCapacity);
    }
    reorderChildDirty_ = true;
    children_->addObject(child);
    child->storeZOrder(zOrder);
    child->tag_ = tag;
    // The parent, tag and order are in place before onEnter below, so the child's handler can use
    // them.
    child->setParent(this);
    child->setArrivalOrder(arrivalCounter++);
    if (running_) {
        child->onEnter();
        // A child added while a transition still runs gets only onEnter here; the parent's own
        // onEnterFinished reaches it later.
        if (transitionFinished_) {
            child->onEnterFinished();
        }
    }
}

void Node::addChildWithZ(Node* child, int zOrder) {
    if (child != nullptr) {
        addChildWithZAndTag(child, zOrder, child->tag_);
    }
}

void Node::addChild(Node* child) {
    if (child != nullptr) {
        addChildWithZAndTag(child, child->zOrder_, child->tag_);
    }
}

Array* Node::getChildren() const { return children_; }

void Node::setParent(Node* parent) { parent_ = parent; }

Node* Node::getParent() const { return parent_; }

void Node::removeFromParent() { removeFromParentWithCleanup(true); }

void Node::removeFromParentWithCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChildNode(this, cleanup);
    }
}

void Node::removeChildNode(Node* child, bool cleanup) {
    if (children_ == nullptr || child == nullptr || !children_->containsObject(child)) {
        return;
    }
    // Keeps the child alive until the end, even if its exit or cleanup handlers drop the other
    // references to it.
    RefPtr<Node> keep(child);
    if (running_) {
        child->onExitStarting();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and scheduled callbacks, which onExit has
    // paused, and they resume when it enters again. The parent link still stands during these
    // calls.
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    // Found again: the exit and cleanup calls may have changed the children.
    children_->removeObject(child);
}

void Node::removeChildNodeAndCleanup(Node* child) { removeChildNode(child, true); }

void Node::removeChildByTagWithCleanup(int tag, bool cleanup) {
    if (Node* child = findChildByTag(tag)) {
        removeChildNode(child, cleanup);
    }
}

void Node::removeChildByTag(int tag) { removeChildByTagWithCleanup(tag, true); }

void Node::removeAllChildNodesAndCleanup() { removeAllChildNodes(true); }

void Node::removeAllChildNodes(bool cleanup) {
    if (children_ == nullptr) {
        return;
    }
    forEachChild(children_, [this, cleanup](Node* child) {
        if (running_) {
            child->onExitStarting();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->setParent(nullptr);
    });
    // The array is emptied only after the loop, so removal does not shift the indexes while the
    // children are being told.
    children_->removeAllObjects();
}

// Moves nothing yet: the new number and the flag take effect at the next sortChildren, which puts
// the child after siblings of equal z-order.
void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr) {
        return;
    }
    reorderChildDirty_ = true;
    child->setArrivalOrder(arrivalCounter++);
    child->storeZOrder(zOrder);
}

void Node::sortChildren() {
    if (!reorderChildDirty_) {
        return;
    }
    if (children_ != nullptr) {
        // Stable insertion sort in place: cheap for the nearly sorted lists
        // that adds and reorders leave behind.
        Object** items = children_->data()->items;
        const uint32_t count = children_->count();
        // With A (z 0, arrival 0), B (z 1, arrival 0) and C (z 0, arrival 5), C passes B because
        // its z-order is lower and stops at A because its arrival is later, giving A, C, B.
        for (uint32_t i = 1; i < count; ++i) {
            Node* node = static_cast<Node*>(items[i]);
            uint32_t j = i;
            while (j > 0) {
                const Node* before = static_cast<Node*>(items[j - 1]);
                const bool earlier = node->zOrder_ < before->zOrder_ ||
                                     (node->zOrder_ == before->zOrder_ && node->arrivalOrder_ < before->arrivalOrder_);
                if (!earlier) {
                    break;
                }
                items[j] = items[j - 1];
                --j;
            }
            // The pointers are only permuted within the array, so no reference count has to
            // change.
            items[j] = node;
        }
    }
    reorderChildDirty_ = false;
}

Object* Node::getGrid() const { return grid_; }

void Node::setGrid(Object* grid) { replaceRetained(grid_, grid); }

int Node::getTag() const { return tag_; }

void Node::setTag(int tag) { tag_ = tag; }

void* Node::getUserData() const { return userData_; }

void Node::setUserData(void* userData) { userData_ = userData; }

Object* Node::getUserObject() const { return userObject_; }

void Node::setUserObject(Object* userObject) { replaceRetained(userObject_, userObject); }

GLProgram* Node::getShaderProgram() const { return shaderProgram_; }

void Node::setShaderProgram(GLProgram* program) { replaceRetained(shaderProgram_, program); }

// Creates the camera on first use. From then on applyTransform takes its camera branch for this
// node, even if the caller only wanted to read it.
Camera* Node::getCamera() {
    if (camera_ == nullptr) {
        camera_ = new Camera();
    }
    return camera_;
}

bool Node::isRunning() const { return running_; }

void Node::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    scriptHandler_ = handler;
}

void Node::unregisterScriptHandler() { scriptHandler_ = 0; }

void Node::onEnter() {
    transitionFinished_ = false;
    forEachChild(children_, [](Node* child) { child->onEnter(); });
    if (scheduler_ != nullptr) {
        scheduler_->resumeTarget(this);
    }
    if (actionManager_ != nullptr) {
        actionManager_->resumeTarget(this);
    }
    // Set after the children have entered. A child added during that pass is therefore not entered
    // by the add itself but by the loop, which re-reads the count, and so enters once.
    running_ = true;
}

void Node::onEnterFinished() {
    transitionFinished_ = true;
    forEachChild(children_, [](Node* child) { child->onEnterFinished(); });
}

// Stops this node before its children, the reverse of onEnter. Targets are paused rather than
// removed, so a node that comes back carries on where it was.
void Node::onExit() {
    if (scheduler_ != nullptr) {
        scheduler_->pauseTarget(this);
    }
    if (actionManager_ != nullptr) {
        actionManager_->pauseTarget(this);
    }
    running_ = false;
    forEachChild(children_, [](Node* child) { child->onExit(); });
}

void Node::onExitStarting() {
    forEachChild(children_, [](Node* child) { child->onExitStarting(); });
}

// Drops actions and scheduled callbacks for good across the whole subtree, so a node used again
// afterwards has to start them anew.
void Node::cleanup() {
    // The scheduler and action manager may hold the last references.
    RefPtr<Node> keep(this);
    if (actionManager_ != nullptr) {
        actionManager_->removeActionsOfTarget(this);
    }
    if (scheduler_ != nullptr) {
        scheduler_->unscheduleAllForTarget(this);
    }
    forEachChild(children_, [](Node* child) { child->cleanup(); });
}

void Node::draw() {}

// An invisible node returns before the push, which skips its whole subtree and leaves any pending
// sort for a later visit. After the push, the pop at the end must be reached to keep the matrix
// stack balanced.
void Node::visit() {
    if (!visible_) {
        return;
    }
    pushMatrix();
    applyTransform();
    if (children_ != nullptr && children_->count() > 0) {
        sortChildren();
        // One index serves both loops, which relies on the sort just done. With z-orders -2, -1, 0
        // and 3 the first loop visits two children and stops at index 2, the node draws itself,
        // and the second loop visits the rest.
        uint32_t i = 0;
        for (; i < children_->count(); ++i) {
            RefPtr<Node> child(childAt(children_, i));
            if (child->zOrder_ >= 0) {
                break;
            }
            child->visit();
        }
        draw();
        for (; i < children_->count(); ++i) {
            RefPtr<Node> child(childAt(children_, i));
            child->visit();
        }
    } else {
        draw();
    }
    // Once drawn, siblings of equal z-order share the number 0 and the stable sort keeps their
    // places, while a newly added or reordered one has a number above 0 and goes behind them.
    arrivalOrder_ = 0;
    popMatrix();
}

void Node::setActionManager(ActionManager* actionManager) {
    if (actionManager == actionManager_) {
        return;
    }
    if (actionManager_ != nullptr) {
        // Running actions are removed, not carried over to the new manager. This comes before the
        // replacement, which may release the last reference to the old manager; setScheduler
        // follows the same order.
        actionManager_->removeActionsOfTarget(this);
    }
    replaceRetained(actionManager_, actionManager);
}

ActionManager* Node::getActionManager() const { return actionManager_; }

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == scheduler_) {
        return;
    }
    if (scheduler_ != nullptr) {
        scheduler_->unscheduleAllForTarget(this);
    }
    replaceRetained(scheduler_, scheduler);
}

Scheduler* Node::getScheduler() const { return scheduler_; }

void Node::updateChildTransforms() {
    forEachChild(children_, [](Node* child) { child->updateChildTransforms(); });
}

// Returns the cached matrix unless a setter marked it stale. A point maps as x' = a*x + c*y + tx
// and y' = b*x + d*y + ty, with scale applied first, then rotation, then position.
AffineTransform Node::localToParentTransform() {
    if (!transformDirty_) {
        return transform_;
    }
    float x = position_.x;
    float y = position_.y;
    // Makes the position name the lower left corner while scale and rotation still turn about the
    // anchor. With an anchor of (480, 320) at position (0, 0), x becomes 480; the anchor step
    // below takes it back to 0 at scale 1 and to -480 at scale 2.
    if (ignoreAnchorForPosition_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }

    float cx = 1.0f;
    float sx = 0.0f;
    float cy = 1.0f;
    float sy = 0.0f;
    if (rotationX_ != 0.0f || rotationY_ != 0.0f) {
        // The angle is negated so that positive degrees turn clockwise with y pointing up: at 90
        // degrees the point (10, 0) goes to (0, -10).
        const double rx = -static_cast<double>(rotationX_ * degreesToRadians);
        const double ry = -static_cast<double>(rotationY_ * degreesToRadians);
        cx = static_cast<float>(std::cos(rx));
        sx = static_cast<float>(std::sin(rx));
        cy = static_cast<float>(std::cos(ry));
        sy = static_cast<float>(std::sin(ry));
    }

    const bool needsSkew = skewX_ != 0.0f || skewY_ != 0.0f;
    const float ax = anchorPointInPoints_.x;
    const float ay = anchorPointInPoints_.y;
    const bool anchored = std::fabs(ax) >= FLT_EPSILON || std::fabs(ay) >= FLT_EPSILON;

    // Shifts the origin so the anchor lands on the position. With position (100, 100), anchor
    // (100, 50) and scale 2 the shift gives (-100, 0), and the anchor maps to 2*100-100 = 100 and
    // 2*50+0 = 100. With skew this waits, as the matrix still changes.
    if (!needsSkew && anchored) {
        x = x - ax * cy * scaleX_ + ay * sx * scaleY_;
        y = y - ax * sy * scaleX_ - ay * cx * scaleY_;
    }
    transform_ = {cy * scaleX_, sy * scaleX_, -sx * scaleY_, cx * scaleY_, x, y};

    if (needsSkew) {
        const auto kx = static_cast<float>(std::tan(static_cast<double>(skewX_ * degreesToRadians)));
        const auto ky = static_cast<float>(std::tan(static_cast<double>(skewY_ * degreesToRadians)));
        // The copy is needed because both columns are built from the values before skewing. A
        // skewX of 45 degrees alone gives kx = 1 and c = 1, so (0, 10) leans to (10, 10).
        const AffineTransform t = transform_;
        transform_.a = t.a + t.c * ky;
        transform_.b = t.b + t.d * ky;
        transform_.c = t.c + t.a * kx;
        transform_.d = t.d + t.b * kx;
        if (anchored) {
            transform_.tx -= transform_.a * ax + transform_.c * ay;
            transform_.ty -= transform_.b * ax + transform_.d * ay;
        }
    }
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::parentToLocalTransform() {
    // The inverse has its own flag, so it is computed only when asked for, and rebuilding the
    // forward matrix does not make an old inverse look current.
    if (inverseDirty_) {
        inverse_ = affineTransformInvert(localToParentTransform());
        inverseDirty_ = false;
    }
    return inverse_;
}

// Combines the matrices from this node outward to the root. Cameras and vertex z are applied only
// in applyTransform, so they do not count here.
AffineTransform Node::localToWorldTransform() {
    AffineTransform t = localToParentTransform();
    for (Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        t = affineTransformConcat(t, ancestor->localToParentTransform());
    }
    return t;
}

// Inverted anew at each call; only the matrices of the single nodes are cached.
AffineTransform Node::worldToLocalTransform() { return affineTransformInvert(localToWorldTransform()); }

bool Node::addComponent(Component* component) { return componentContainer_->addComponent(component); }

bool Node::removeComponent(std::string_view name) { return componentContainer_->removeComponent(name); }

void Node::removeAllComponents() { componentContainer_->removeAllComponents(); }

// Looks at direct children only and returns the first match in the array's present order, so with
// duplicate tags a sort can change which one is found.
Node* Node::findChildByTag(int tag) const {
    if (children_ == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < children_->count(); ++i) {
        Node* child = childAt(children_, i);
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Action* Node::startAction(Action* action) {
    if (actionManager_ != nullptr) {
        // The last argument is true for a node off the stage, so the action waits until onEnter
        // resumes this target. Without a manager the action is returned unused.
        actionManager_->addAction(action, this, !running_);
    }
    return action;
}

void Node::cancelActions() {
    if (actionManager_ != nullptr) {
        actionManager_->removeActionsOfTarget(this);
    }
}

void Node::scheduleRepeating(SchedulerCallback callback, float interval) {
    if (scheduler_ != nullptr) {
        scheduler_->scheduleCallback(callback, this, interval, 0.0f, !running_);
    }
}

void Node::stopFrameUpdate() {
    if (scheduler_ != nullptr) {
        scheduler_->unscheduleFrameUpdate(this);
    }
    updateScriptHandler_ = 0;
}

void Node::applyTransform() {
    Matrix4 matrix;
    affineTransformToMatrix(localToParentTransform(), matrix.m);
    // Entry 14 is the z translation in OpenGL's column-major layout.
    matrix.m[14] = vertexZ_;
    multiplyCurrentMatrix(matrix);

    if (camera_ != nullptr) {
        const float ax = anchorPointInPoints_.x;
        const float ay = anchorPointInPoints_.y;
        const bool translate = ax != 0.0f || ay != 0.0f;
        // Moves to the anchor and back around the camera call, so the camera works about the
        // anchor rather than the node's origin. A zero anchor needs neither step.
        if (translate) {
            translateCurrentMatrix(ax, ay, 0.0f);
        }
        camera_->locate();
        if (translate) {
            translateCurrentMatrix(-ax, -ay, 0.0f);
        }
    }
}

void Node::applyAncestorTransforms() {
    std::vector<Node*> ancestors;
    for (Node* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
        ancestors.push_back(ancestor);
    }
    // Runs from the root down, because each matrix multiplies onto the one before. This node's own
    // transform is left out, and nothing is pushed, so a caller that needs the old matrix must
    // save it.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        (*it)->applyTransform();
    }
}

Point Node::toNodeSpace(const Point& worldPoint) {
    return pointApplyAffineTransform(worldPoint, worldToLocalTransform());
}

Point Node::toWorldSpace(const Point& nodePoint) {
    return pointApplyAffineTransform(nodePoint, localToWorldTransform());
}

void Node::enableOffscreenHiding() {
    scheduleRepeating(&Node::hideWhenOffscreen, offscreenCheckInterval);
    offscreenWidth_ = static_cast<float>(designWidth);
    offscreenHeight_ = static_cast<float>(designHeight);
    offscreenHiding_ = true;
}

// Tests only where the node's local origin falls, edges included: an origin at x = -1 hides the
// node even if the rest reaches into view. Visibility is set either way at each check, so a node
// hidden by hand reappears while its origin is inside.
void Node::hideWhenOffscreen(float) {
    if (!offscreenHiding_) {
        return;
    }
    const Point origin = pointApplyAffineTransform(Point(0.0f, 0.0f), localToWorldTransform());
    setVisible(origin.x >= 0.0f && origin.x <= offscreenWidth_ && origin.y >= 0.0f &&
               origin.y <= offscreenHeight_);
}

void Node::setBlurScale(float scale) {
    blurScale_ = scale;
    logMessage("SET_BLUR_SCALE_TO: %f FOR_NODE: %d", static_cast<double>(scale), serial_);
}

// Must follow every change to a value that localToParentTransform reads. Children need no mark,
// since their cached matrices are relative to this node.
void Node::markTransformDirty() {
    transformDirty_ = true;
    inverseDirty_ = true;
}

}  // namespace engine
