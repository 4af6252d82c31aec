#pragma once
// Node is the scene-graph node: everything drawn or updated on screen is a
// tree of nodes under the running scene. A node owns its geometry (position,
// scale, rotation, skew, anchor, content size), its place among its siblings
// (z order, ties broken by arrival order: the order children were added or
// reordered), its children, its cached transforms, its links to the scheduler
// and action manager that drive it, and its component container.
//
// Ownership: a node holds one reference to each child, to its camera, user
// object, shader program, scheduler and action manager; a child does not hold
// its parent. Removing a child with cleanup stops its actions and timers;
// without cleanup they stay, paused, and resume when it enters again. The
// destructor neither unschedules nor stops actions; note that the scheduler
// and action manager retain a node while it has timers or actions, so a node
// is only freed after it was cleaned up.
//
// Visiting pushes the model-view matrix, applies the node's transform, visits
// the children with negative z, draws the node, visits the rest and pops. Nodes
// make no GL calls themselves: drawing subclasses override draw().
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/SceneForwards.h"

namespace engine {

class Array;
class GLProgram;

// The serial the next node takes (the first node gets 0).
extern int nodeSerialCounter;
// The arrival number the next add or reorder takes (starts at 1).
extern unsigned int arrivalCounter;

class Node : public Object {
public:
    // The offscreen check runs at this interval once enabled.
    static constexpr float offscreenCheckInterval = 0.033333335f;

    Node();
    ~Node() override;

    // Two-phase creation: allocates, runs init, autoreleases.
    static Node* create();

    // Nodes are not copied: null.
    Object* copyObject() const override;
    // Runs the components' updates when there are any.
    void update(float dt) override;
    virtual bool init();

    // Stores z and tells the parent to re-sort this child.
    virtual void setZOrder(int zOrder);
    // Stores z only.
    virtual void storeZOrder(int zOrder);
    virtual int getZOrder() const;
    // Depth placed in the model-view matrix; does not dirty the transform.
    virtual void setVertexZ(float vertexZ);
    virtual float getVertexZ() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const;
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const;
    // Sets both scales; the getter answers scale x.
    virtual void setScale(float scale);
    virtual float getScale() const;
    virtual void setPositionXY(float x, float y);
    virtual void setPosition(const Point& position);
    virtual void getPositionXY(float& x, float& y) const;
    virtual const Point& getPosition() const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const;
    virtual void setPositionY(float y);
    virtual float getPositionY() const;
    virtual void setSkewX(float degrees);
    virtual float getSkewX() const;
    // A GUI widget reports to the node listening to it (event codes 1001
    // pressed, 1003 released, 1004 continuing). Empty here.
    virtual void widgetEvent(int widgetTag, int eventCode, Node* sender);
    // A widget event replayed later (the battle queues them for its tick).
    // Empty here.
    virtual void deferredWidgetEvent(Node* sender, int widgetTag, int eventCode);
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const;
    // Ignored unless it moves the anchor by FLT_EPSILON or more on an axis.
    virtual void setAnchorPoint(const Point& anchor);
    virtual const Point& getAnchorPoint() const;
    virtual const Point& getAnchorPointInPoints() const;
    // Same epsilon rule as the anchor; keeps the anchor in points in step.
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const;
    // An invisible node draws nothing of its subtree but keeps updating.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const;
    // Clockwise degrees; sets both axes, the getter answers the x axis.
    virtual void setRotation(float degrees);
    virtual float getRotation() const;
    virtual void setRotationX(float degrees);
    virtual float getRotationX() const;
    virtual void setRotationY(float degrees);
    virtual float getRotationY() const;
    virtual void setArrivalOrder(unsigned int arrivalOrder);
    virtual unsigned int getArrivalOrder() const;
    virtual void setGLStateFlags(int flags);
    virtual int getGLStateFlags() const;
    // When set, the position places the node's origin instead of its anchor.
    virtual void setIgnoreAnchorForPosition(bool ignore);
    virtual bool ignoresAnchorForPosition() const;

    // Adds and retains the child, giving it the z, the tag and a new arrival
    // number; a running node makes the child enter at once. A null child or a
    // child that already has a parent is refused and logged.
    virtual void addChildWithZAndTag(Node* child, int zOrder, int tag);
    virtual void addChildWithZ(Node* child, int zOrder);
    virtual void addChild(Node* child);
    // Null before the first child is added.
    virtual Array* getChildren() const;
    virtual void setParent(Node* parent);
    virtual Node* getParent() const;
    virtual void removeFromParent();
    virtual void removeFromParentWithCleanup(bool cleanup);
    // Nothing happens for a node that is not a child of this one.
    virtual void removeChildNode(Node* child, bool cleanup);
    virtual void removeChildNodeAndCleanup(Node* child);
    virtual void removeChildByTagWithCleanup(int tag, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeAllChildNodesAndCleanup();
    virtual void removeAllChildNodes(bool cleanup);
    // Marks the children for sorting and gives the child z and a new arrival
    // number. The child must be one of this node's children.
    virtual void reorderChild(Node* child, int zOrder);
    // Stable sort by z, then arrival number; only when marked.
    virtual void sortChildren();
    // A slot for a grid effect; nothing draws one yet.
    virtual Object* getGrid() const;
    virtual void setGrid(Object* grid);
    virtual int getTag() const;
    virtual void setTag(int tag);
    // Never owned.
    virtual void* getUserData() const;
    virtual void setUserData(void* userData);
    virtual Object* getUserObject() const;
    virtual void setUserObject(Object* userObject);
    // The shader program drawing subclasses use; retained.
    virtual GLProgram* getShaderProgram() const;
    virtual void setShaderProgram(GLProgram* program);
    // Created on the first call and kept.
    virtual Camera* getCamera();
    virtual bool isRunning() const;
    // No script engine exists: the id is only stored.
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    virtual void onEnter();
    virtual void onEnterFinished();
    virtual void onExit();
    virtual void onExitStarting();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();
    // Where drawing subclasses issue their draw commands. Empty here.
    virtual void draw();
    virtual void visit();
    // Moving to another manager drops this node's actions on the old one.
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() const;
    // Moving to another scheduler unschedules everything of this node there.
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() const;
    virtual void updateChildTransforms();
    // Cached until a setter changes the geometry.
    virtual AffineTransform localToParentTransform();
    virtual AffineTransform parentToLocalTransform();
    // Computed on every call.
    virtual AffineTransform localToWorldTransform();
    virtual AffineTransform worldToLocalTransform();
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(std::string_view name);
    virtual void removeAllComponents();

    // The first child in order with the tag, or null.
    Node* findChildByTag(int tag) const;
    // Runs the action on this node (paused while the node is not running).
    Action* startAction(Action* action);
    void cancelActions();
    // Calls the member every interval seconds, without end, paused while the
    // node is not running. An already scheduled member only gets the interval.
    void scheduleRepeating(SchedulerCallback callback, float interval);
    template <class T>
    void scheduleRepeating(void (T::*method)(float), float interval) {
        scheduleRepeating(schedulerCallback(method), interval);
    }
    void stopFrameUpdate();

    // Multiplies the node's transform (and camera) into the current model-view
    // matrix.
    void applyTransform();
    // Every ancestor's transform, outermost first; not this node's own.
    void applyAncestorTransforms();
    Point toNodeSpace(const Point& worldPoint);
    Point toWorldSpace(const Point& nodePoint);

    // Makes the node show only while its origin lies on the design-size screen,
    // checked every offscreenCheckInterval. There is no way back.
    void enableOffscreenHiding();
    // The scheduled check: visible exactly when 0 <= x <= limit width and
    // 0 <= y <= limit height for the origin in world space.
    void hideWhenOffscreen(float dt);
    float getOffscreenWidth() const { return offscreenWidth_; }
    float getOffscreenHeight() const { return offscreenHeight_; }
    bool isOffscreenHiding() const { return offscreenHiding_; }

    // Read by the GUI blur; -1 means unset. Setting it logs.
    void setBlurScale(float scale);
    float getBlurScale() const { return blurScale_; }

    // Unique per node; the identity of a node in the mouse-layer registry and
    // in a GUI menu's widget list.
    int getSerial() const { return serial_; }

    // A direct child of a post-processed scene with this flag is drawn after
    // the post-process pass, on top and untouched by it.
    bool isPostProcessBypass() const { return postProcessBypass_; }
    void setPostProcessBypass(bool bypass) { postProcessBypass_ = bypass; }
    // A textured layer leaves children with this flag out of its texture.
    bool isSkipInLayerTexture() const { return skipInLayerTexture_; }
    void setSkipInLayerTexture(bool skip) { skipInLayerTexture_ = skip; }

    bool isTransformDirty() const { return transformDirty_; }
    bool isInverseDirty() const { return inverseDirty_; }
    bool isReorderChildDirty() const { return reorderChildDirty_; }
    // Batch nodes mark their sprite trees for re-sorting from outside.
    void setReorderChildDirty(bool dirty) { reorderChildDirty_ = dirty; }
    bool isTransitionFinished() const { return transitionFinished_; }
    int getScriptHandler() const { return scriptHandler_; }
    int getUpdateScriptHandler() const { return updateScriptHandler_; }
    // The kind of script engine installed; 0, as there is none.
    int getScriptType() const { return scriptType_; }
    ComponentContainer* getComponentContainer() const { return componentContainer_; }

private:
    void markTransformDirty();

    float offscreenWidth_ = 0.0f;
    float offscreenHeight_ = 0.0f;
    bool offscreenHiding_ = false;
    float blurScale_ = -1.0f;
    int serial_;
    Object* grid_ = nullptr;
    int zOrder_ = 0;
    bool postProcessBypass_ = false;
    bool skipInLayerTexture_ = false;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float vertexZ_ = 0.0f;
    Point position_;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    Point anchorPointInPoints_;
    Point anchorPoint_;
    Size contentSize_;
    AffineTransform transform_;
    AffineTransform inverse_;
    Camera* camera_ = nullptr;
    Array* children_ = nullptr;
    Node* parent_ = nullptr;
    int tag_ = -1;
    void* userData_ = nullptr;
    Object* userObject_ = nullptr;
    GLProgram* shaderProgram_ = nullptr;
    int glStateFlags_ = 0;
    unsigned int arrivalOrder_ = 0;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    bool running_ = false;
    bool transformDirty_ = true;
    bool inverseDirty_ = true;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool reorderChildDirty_ = false;
    bool transitionFinished_ = false;
    int scriptHandler_ = 0;
    int updateScriptHandler_ = 0;
    int scriptType_ = 0;
    ComponentContainer* componentContainer_ = nullptr;
};

}  // namespace engine
