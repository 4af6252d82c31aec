/*
 * Drives the program frame by frame and owns the services that scenes share: scheduler, action
 * manager, input dispatchers, view and statistics labels. Each drawScene measures the elapsed
 * time, runs the scheduler, swaps in a waiting scene and then draws. Scene changes are only noted
 * when requested and take effect inside drawScene, so a scene is not replaced in the middle of its
 * own update. The first call to instance creates and initialises the director; setView must follow
 * before anything can be shown, and purgeDirector takes it all down in a fixed order.
 */
#include "engine/scene/Director.h"

#include <GL/glew.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/EGLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/DrawingPrimitives.h"
#include "engine/render/GLCheck.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StatsDigitImage.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Accelerometer.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/DisplayLinkDirector.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDrivers.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {

// Set by instance and cleared by the destructor, so current can return null before and after the
// director's life.
Director* directorInstance = nullptr;

const std::string statsTextureKey = "fps_images";
constexpr float statsLabelBaseHeight = 620.0f;
constexpr float statsRefreshSeconds = 0.5f;

// The identity when the frustum is degenerate.
Matrix4 perspectiveMatrix(float fieldOfViewY, float aspect, float nearZ, float farZ) {
    Matrix4 m;
    // Degrees to radians for half the angle: 60 degrees gives 0.5236, whose cotangent is 1.732.
    const float halfAngle = fieldOfViewY * 0.5f * 0.017453292f;
    const float depth = farZ - nearZ;
    const float sine = std::sin(halfAngle);
    if (depth == 0.0f || sine == 0.0f || aspect == 0.0f) {
        return m;
    }
    const float cotangent = std::cos(halfAngle) / sine;
    m.m[0] = cotangent / aspect;
    m.m[5] = cotangent;
    m.m[10] = -(farZ + nearZ) / depth;
    // With the zero in the last element, this makes w equal to -z, so the divide by w shrinks what
    // is farther away.
    m.m[11] = -1.0f;
    m.m[14] = -2.0f * nearZ * farZ / depth;
    m.m[15] = 0.0f;
    return m;
}

float secondsBetween(const TimeValue& earlier, const TimeValue& later) {
    // The parts are subtracted as integers before the conversion, because a float cannot hold
    // present-day clock seconds exactly. From 10 s 900000 us to 12 s 100000 us this is -0.8 + 2 =
    // 1.2.
    return static_cast<float>(later.microseconds - earlier.microseconds) / 1000000.0f +
           static_cast<float>(later.seconds - earlier.seconds);
}

// Lets the render code reach the director without depending on it. The hooks capture nothing and
// look up the current director at each call, so they never create one and fall back to neutral
// values such as 0.0, 1.0 or an empty size when there is none.
void wireRenderHooks() {
    RenderHooks& hooks = renderHooks();
    hooks.readMatrixTops = [](float projection[16], float modelView[16]) {
        const Matrix4 p = matrixStackTop(MatrixMode::Projection);
        const Matrix4 mv = matrixStackTop(MatrixMode::ModelView);
        // Copies the whole matrix, so each array passed in must have room for 16 floats.
        std::memcpy(projection, p.m, sizeof p.m);
        std::memcpy(modelView, mv.m, sizeof mv.m);
    };
    hooks.freeMatrixStacks = [] { freeMatrixStacks(); };
    hooks.frameTime = [] {
        const Director* director = Director::current();
        return director != nullptr ? director->getFrameTime() : 0.0;
    };
    hooks.contentScaleFactor = [] {
        const Director* director = Director::current();
        return director != nullptr ? director->getContentScaleFactor() : 1.0f;
    };
    hooks.scheduleUpdate = [](Object* target) {
        if (const Director* director = Director::current()) {
            director->getScheduler()->scheduleFrameUpdate(target, 0, false);
        }
    };
    hooks.unscheduleUpdate = [](Object* target) {
        if (const Director* director = Director::current()) {
            director->getScheduler()->unscheduleFrameUpdate(target);
        }
    };
    hooks.particlesPaused = [] {
        const Director* director = Director::current();
        return director != nullptr && director->particlesPaused;
    };
    hooks.windowSizeInPoints = [](float& width, float& height) {
        const Director* director = Director::current();
        const Size size = director != nullptr ? director->getWinSize() : Size();
        width = size.width;
        height = size.height;
    };
    hooks.reapplyProjection = [] {
        // Setting the mode it already has is not a no-op: it rebuilds the viewport and matrices
        // from the current window size.
        if (Director* director = Director::current()) {
            director->setProjectionMode(director->getProjectionMode());
        }
    };
    hooks.setViewportInPoints = [](float x, float y, float width, float height) {
        const Director* director = Director::current();
        if (director != nullptr && director->getView() != nullptr) {
            director->getView()->setViewportInPoints(x, y, width, height);
        }
    };
}

}  // namespace

// Multiplies, then mixes in one upper-cased character at a time, so names that differ only in case
// hash alike: "a" and "A" both give 65. An empty name gives 0, and overflow wraps at 32 bits.
uint32_t typeNameHash(const char* name) {
    uint32_t hash = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        const auto upper = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c)) & 0xFF);
        hash = (hash * 16777619u) ^ upper;
    }
    return hash;
}

Director* Director::instance() {
    if (directorInstance == nullptr) {
        auto* director = new DisplayLinkDirector();
        // Stored before init runs, so code that init reaches gets this director instead of making
        // a second one.
        directorInstance = director;
        director->init();
    }
    return directorInstance;
}

Director* Director::current() {
    return directorInstance;
}

Director::Director() = default;

Director::~Director() {
    if (directorInstance == this) {
        directorInstance = nullptr;
    }
    releaseStatsLabels();
    releaseReference(runningScene_);
    releaseReference(notificationNode_);
    releaseReference(sceneStack_);
    // The global pointers are cleared only if they still refer to this director's objects, and
    // before the release, so they don't outlive what they point to.
    if (currentScheduler() == scheduler_) {
        setCurrentScheduler(nullptr);
    }
    if (currentActionManager() == actionManager_) {
        setCurrentActionManager(nullptr);
    }
    releaseReference(scheduler_);
    releaseReference(actionManager_);
    releaseReference(touchDispatcher_);
    releaseReference(keypadDispatcher_);
    // Owned outright and not reference counted, unlike the services released above.
    delete accelerometer_;
    AutoreleasePoolStack::purge();
}

bool Director::init() {
    applyConfiguration();
    logMessage("MOUSE LAYERS SIZE: %d", static_cast<int>(mouseLayers_.size()));

    sceneStack_ = new Array(1);
    particlesPaused = false;
    purgeRequested_ = false;
    paused_ = false;
    winSize_ = Size();
    view_ = nullptr;
    contentScaleFactor_ = 1.0f;

    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    // The action manager is an ordinary scheduled target, so actions advance inside the
    // scheduler's update and stand still while the director is paused.
    scheduler_->scheduleFrameUpdate(actionManager_, Scheduler::actionManagerPriority, false);
    setCurrentScheduler(scheduler_);
    setCurrentActionManager(actionManager_);

    touchDispatcher_ = new TouchDispatcher();
    touchDispatcher_->init();
    keypadDispatcher_ = new KeypadDispatcher();
    accelerometer_ = new Accelerometer();

    AutoreleasePoolStack* pools = AutoreleasePoolStack::instance();
    // Autoreleased objects need a pool to go to; an existing one is kept.
    if (pools->currentPool() == nullptr) {
        pools->push();
    }
    wireRenderHooks();
    return true;
}

// Reads the start-up settings, each with a default. A projection or pixel format name that matches
// none of the cases leaves the present value in place.
void Director::applyConfiguration() {
    Configuration* configuration = Configuration::instance();
    const double fps = configuration->getNumber("engine.fps", 60.0);
    // The setting is a rate and the member a period: 60 frames per second is stored as 1/60 s.
    animationInterval_ = previousAnimationInterval_ = 1.0 / fps;
    displayStats_ = configuration->getBool("engine.display_fps", false);
    const std::string projection = configuration->getCString("engine.gl.projection", "3d");
    if (projection == "3d") {
        projection_ = Projection3D;
    } else if (projection == "2d") {
        projection_ = Projection2D;
    } else if (projection == "custom") {
        projection_ = ProjectionCustom;
    }
    const std::string format = configuration->getCString("engine.texture.pixel_format_for_png", "rgba8888");
    if (format == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::RGBA8888);
    } else if (format == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::RGBA4444);
    } else if (format == "rgba5551") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::RGB5A1);
    }
    Texture2D::setPVRHasPremultipliedAlpha(
        configuration->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false));
}

void Director::setScheduler(Scheduler* scheduler) {
    replaceRetained(scheduler_, scheduler);
}

void Director::setActionManager(ActionManager* actionManager) {
    replaceRetained(actionManager_, actionManager);
}

void Director::setTouchDispatcher(TouchDispatcher* dispatcher) {
    replaceRetained(touchDispatcher_, dispatcher);
}

void Director::setKeypadDispatcher(KeypadDispatcher* dispatcher) {
    replaceRetained(keypadDispatcher_, dispatcher);
}

void Director::setAccelerometer(Accelerometer* accelerometer) {
    // The director takes ownership and deletes the old object, so passing the current one again
    // must do nothing, or the member would point to a deleted object.
    if (accelerometer != accelerometer_) {
        delete accelerometer_;
        accelerometer_ = accelerometer;
    }
}

void Director::setNotificationNode(Node* node) {
    replaceRetained(notificationNode_, node);
}

// Computed on first use, with 0 meaning not yet computed. typeid sees the real class of the
// object, so a subclass gets a hash of its own.
uint32_t Director::getTypeHash() {
    if (typeHash_ == 0) {
        typeHash_ = typeNameHash(typeid(*this).name());
    }
    return typeHash_;
}

// Takes ownership of the view and deletes the one before it. The GL calls made from here need a
// current context, so the view must have its context ready. Passing the same view again does
// nothing.
void Director::setView(EGLView* view) {
    if (view == view_) {
        return;
    }
    Configuration::instance()->gatherGpuInfo();
    if (view_ != nullptr) {
        delete view_;
    }
    view_ = view;
    if (view_ != nullptr) {
        // Must come before the labels and the GL defaults, which both work from the window size.
        winSize_ = view_->getDesignResolutionSize();
    }
    createStatsLabels();
    setGLDefaults();
    if (view_ != nullptr) {
        view_->setTouchDelegate(touchDispatcher_);
    }
    touchDispatcher_->setDispatchEvents(true);
}

void Director::setGLDefaults() {
    // The blend for premultiplied alpha: source colour is added as it is and the background is
    // dimmed by the source's alpha.
    setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without a depth test, what is drawn later covers what was drawn earlier, so visiting order
    // decides what is on top.
    GL_CHECK(glDisable(GL_DEPTH_TEST));
    setProjectionMode(projection_);
    GL_CHECK(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
}

// Sets the viewport to the whole window and, for the two built-in modes, replaces both matrices
// and leaves the model-view stack selected. Transforms already on top of those stacks are lost, so
// it doesn't belong in the middle of a node's drawing.
void Director::setProjectionMode(int mode) {
    const float w = winSize_.width;
    const float h = winSize_.height;
    if (view_ != nullptr) {
        view_->setViewportInPoints(0.0f, 0.0f, w, h);
    }
    switch (mode) {
        case Projection2D:
            setMatrixMode(MatrixMode::Projection);
            loadIdentityMatrix();
            // One unit is one point with the origin at a corner, and depth doesn't change size.
            multiplyCurrentMatrix(matrix4Orthographic(0.0f, w, 0.0f, h, -1024.0f, 1024.0f));
            setMatrixMode(MatrixMode::ModelView);
            loadIdentityMatrix();
            break;
        case Projection3D: {
            // Places the eye so that the plane z = 0 just about fills the window: at 60 degrees
            // the visible height there is 2 * tan(30) * zEye, or 0.998 * h. For h = 640 the eye
            // stands at about 553 and the far plane lies at about 1107, so flat content appears at
            // nearly the same size as in the 2D mode.
            const float zEye = h / 1.1566f;
            setMatrixMode(MatrixMode::Projection);
            loadIdentityMatrix();
            multiplyCurrentMatrix(perspectiveMatrix(60.0f, w / h, 0.1f, zEye * 2.0f));
            setMatrixMode(MatrixMode::ModelView);
            loadIdentityMatrix();
            Matrix4 lookAt;
            buildLookAtMatrix(lookAt, w / 2.0f, h / 2.0f, zEye, w / 2.0f, h / 2.0f, 0.0f, 0.0f, 1.0f, 0.0f);
            multiplyCurrentMatrix(lookAt);
            break;
        }
        case ProjectionCustom:
            // No matrix is touched here for a custom projection; without a delegate the old ones
            // stay.
            if (projectionDelegate_) {
                projectionDelegate_();
            }
            break;
        default:
            break;
    }
    // Stored last, so the custom delegate still reads the former mode, and a mode outside the
    // cases is recorded too.
    projection_ = mode;
}

void Director::runWithScene(Scene* scene) {
    sendCleanupToScene_ = false;
    sceneStack_->addObject(scene);
    // A plain pointer without a reference of its own; setNextScene takes the reference when the
    // scene goes live.
    nextScene_ = scene;
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    sendCleanupToScene_ = true;
    const uint32_t count = sceneStack_->count();
    // An empty stack is handled apart because count - 1 would wrap round. With three scenes, index
    // 2, the top, is replaced.
    if (count == 0) {
        sceneStack_->addObject(scene);
    } else {
        sceneStack_->replaceAt(count - 1, scene);
    }
    nextScene_ = scene;
}

// Runs one frame. Time, updates and scene changes happen in every frame, but drawing and the
// buffer swap only in those chosen by the draw interval.
void Director::drawScene() {
    calculateDeltaTime();
    // With an interval of 3, frames 0, 3 and 6 are drawn; a request forces the current frame and
    // is then used up.
    lastFrameDrawn_ = drawInterval_ == 1 || drawRequested_ || totalFrames_ % drawInterval_ == 0;
    drawRequested_ = false;
    // Pausing stops the scheduler but not the drawing, so the scene stays on screen.
    if (!paused_) {
        scheduler_->update(deltaTime_);
    }
    if (lastFrameDrawn_) {
        GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    }
    // After the update, so a scene requested by a scheduled callback appears in this very frame,
    // and before the visit, so the old scene isn't drawn once more.
    if (nextScene_ != nullptr) {
        setNextScene();
    }
    if (!lastFrameDrawn_) {
        ++totalFrames_;
        return;
    }
    setMatrixMode(MatrixMode::ModelView);
    // Protects the view transform that the projection set up; the matching pop restores it for the
    // next frame.
    pushMatrix();
    if (runningScene_ != nullptr) {
        runningScene_->visit();
    }
    if (notificationNode_ != nullptr) {
        notificationNode_->visit();
    }
    if (displayStats_) {
        showStats();
    }
    setMatrixMode(MatrixMode::ModelView);
    popMatrix();
    ++totalFrames_;
    if (view_ != nullptr) {
        view_->swapBuffers();
    }
    if (displayStats_) {
        TimeValue now;
        queryTimeOfDay(now);
        // lastUpdate_ was set at the start of this frame, so this is the time the frame itself
        // took, including the swap.
        secondsPerFrame_ = secondsBetween(lastUpdate_, now);
    }
}

void Director::calculateDeltaTime() {
    TimeValue now;
    queryTimeOfDay(now);
    // A requested zero step wins even over a fixed step, but for one frame only.
    if (nextDeltaTimeZero_) {
        deltaTime_ = 0.0f;
        nextDeltaTimeZero_ = false;
    } else if (fixedDeltaTime_ > 0.0f) {
        deltaTime_ = fixedDeltaTime_;
    } else {
        deltaTime_ = secondsBetween(lastUpdate_, now);
        // The time of day can be set back, which would otherwise make time run backwards for the
        // scheduler.
        if (deltaTime_ < 0.0f) {
            deltaTime_ = 0.0f;
        }
    }
    // Updated in every branch, so a later measured step doesn't include time already covered by a
    // zero or fixed step.
    lastUpdate_ = now;
}

// Swaps the waiting scene in, leaving part of the hooks to a transition. Going from scene A
// through transition T to scene B, A gets no exit call here when T comes in, and B no enter call
// when T leaves; T itself gets both. Without these exceptions a scene could be entered or exited
// twice.
void Director::setNextScene() {
    // Both types must be read before the swap, as the release below may destroy the running scene.
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(runningScene_) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(nextScene_) != nullptr;
    if (!nextIsTransition && runningScene_ != nullptr) {
        runningScene_->onExitStarting();
        runningScene_->onExit();
        if (sendCleanupToScene_) {
            runningScene_->cleanup();
        }
    }
    // Retained before the old scene is released, in case that release drops the last other
    // reference to the next one.
    nextScene_->retain();
    releaseReference(runningScene_);
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    if (!runningIsTransition && runningScene_ != nullptr) {
        runningScene_->onEnter();
        runningScene_->onEnterFinished();
    }
}

bool Director::hasStatsLabels() const {
    return fpsLabel_ != nullptr && secondsPerFrameLabel_ != nullptr && drawCountLabel_ != nullptr;
}

// Builds the labels anew for each view. Old labels go first, then their cached texture, so that
// the digits are loaded again and not reused.
void Director::createStatsLabels() {
    TextureCache* cache = TextureCache::instance();
    if (fpsLabel_ != nullptr && secondsPerFrameLabel_ != nullptr) {
        releaseStatsLabels();
        cache->removeStatsTexture();
        FileUtils::instance()->purgeCachedEntries();
    }
    const Texture2D::PixelFormat previousFormat = Texture2D::defaultAlphaPixelFormat();
    // The digit texture needs few colours, so the default format is switched for its upload; it is
    // global and must be put back at the end.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::RGBA4444);
    Texture2D* digits = nullptr;
    if (Image* image = createStatsDigitImage()) {
        digits = cache->addTextureFromImage(image, &statsTextureKey);
    }
    if (digits != nullptr) {
        const auto makeLabel = [digits](const char* text) {
            LabelAtlas* label = LabelAtlas::createWithTexture(text, digits, statsDigitCellWidth, statsDigitImageHeight,
                                                              statsDigitFirstChar);
            if (label != nullptr) {
                // This reference outlasts the autorelease pool and is given back by
                // releaseStatsLabels.
                label->retain();
            }
            return label;
        };
        fpsLabel_ = makeLabel("00.0");
        secondsPerFrameLabel_ = makeLabel("0.000");
        drawCountLabel_ = makeLabel("000");
    }
    if (hasStatsLabels()) {
        const float factor = winSize_.height / statsLabelBaseHeight;
        const Point origin = view_ != nullptr ? view_->getVisibleOrigin() : Point();
        fpsLabel_->setScale(factor);
        secondsPerFrameLabel_->setScale(factor);
        drawCountLabel_->setScale(factor);
        fpsLabel_->setPosition(origin);
        secondsPerFrameLabel_->setPosition(origin + Point(0.0f, 17.0f * factor));
        drawCountLabel_->setPosition(origin + Point(0.0f, 15.0f));
    }
    Texture2D::setDefaultAlphaPixelFormat(previousFormat);
}

void Director::releaseStatsLabels() {
    releaseReference(fpsLabel_);
    releaseReference(secondsPerFrameLabel_);
    releaseReference(drawCountLabel_);
    fpsLabel_ = secondsPerFrameLabel_ = drawCountLabel_ = nullptr;
}

void Director::showStats() {
    // Frames and time are added up and averaged, so the numbers don't flicker: at steps of 1/60 s
    // the threshold is passed after about 31 frames, and 31 / 0.517 gives 60.0.
    ++frames_;
    accumulatedDeltaTime_ += deltaTime_;
    if (hasStatsLabels()) {
        if (accumulatedDeltaTime_ > statsRefreshSeconds) {
            char text[16];
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(secondsPerFrame_));
            secondsPerFrameLabel_->setLabelText(text);
            frameRate_ = static_cast<float>(frames_) / accumulatedDeltaTime_;
            frames_ = 0;
            accumulatedDeltaTime_ = 0.0f;
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(frameRate_));
            fpsLabel_->setLabelText(text);
            std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(drawCallCount));
            drawCountLabel_->setLabelText(text);
        }
        drawCountLabel_->setScale(0.5f);
        drawCountLabel_->visit();
        fpsLabel_->setScale(0.5f);
        fpsLabel_->visit();
    }
    // Reset after the labels are drawn, so their own draw calls don't enter the next count.
    drawCallCount = 0;
}

// Takes everything down, users before what they use: callbacks and touches stop, scenes exit,
// labels go, then the shared caches, and the view last because GL objects need its context to be
// deleted.
void Director::purgeDirector() {
    purgeRequested_ = false;
    scheduler_->unscheduleAll();
    // A locked dispatcher can't have its delegates removed now, so it is told to quit instead.
    if (touchDispatcher_->isLocked()) {
        touchDispatcher_->setToQuit();
    } else {
        touchDispatcher_->removeAllDelegates();
    }
    if (runningScene_ != nullptr) {
        runningScene_->onExitStarting();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
    }
    // Cleared so that the destructor doesn't release the scene a second time.
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    sceneStack_->removeAllObjects();
    stopAnimation();

    releaseStatsLabels();

    // What the scenes left in the pool goes while the GL context still exists.
    if (AutoreleasePool* pool = AutoreleasePoolStack::instance()->currentPool()) {
        pool->clear();
    }
    BMFontConfiguration::purgeCache();
    releasePrimitivesProgram();
    AnimationCache::releaseInstance();
    SpriteFrameCache::releaseInstance();
    TextureCache::releaseInstance();
    ShaderCache::purge();
    FileUtils::destroyInstance();
    Configuration::purge();
    NotificationCenter::purge();
    // The cached state may name textures and programs that have just been deleted.
    invalidateGLStateCache();

    if (view_ != nullptr) {
        EGLView* view = view_;
        // Cleared before the call, so code running during the view's end finds no view to use.
        view_ = nullptr;
        view->end();
    }
    // Gives up the reference made in instance. This may destroy the director, so no member may be
    // used after it.
    release();
}

// Only stores the values; the viewport and projection are unaffected by this call.
void Director::setDesignScale(float scaleX, float scaleY, float designWidth, float designHeight) {
    designScaleX_ = scaleX;
    designScaleY_ = scaleY;
    designWidth_ = designWidth;
    designHeight_ = designHeight;
}

}  // namespace engine
