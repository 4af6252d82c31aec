/*
 * Runs the director frame by frame on a clock that the tests control, and checks scene switches,
 * time steps, skipped drawing, projection, statistics and shutdown. Requests such as a new scene
 * or the end are only noted when made and take effect in the next pass of the main loop, so the
 * tests make a frame before they look at the result. Recording scenes log their life cycle and
 * count their draws, which tells a frame that only updated from one that was drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DirectorTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/EGLView.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

using namespace engine;
using director_test::DirectorTest;
using director_test::EventLog;
using director_test::RecordingScene;

namespace {

// A view that says when the purge ends it.
class EndObservedView : public EGLView {
public:
    // The flag belongs to the test and must outlive the view. It can then be read after the
    // director has ended the view.
    explicit EndObservedView(bool* ended) : ended_(ended) {}
    void end() override {
        *ended_ = true;
        // The base end() must still run, or the purge would leave out the view's own shutdown.
        EGLView::end();
    }

private:
    bool* ended_;
};

// Notes during each update whether the frame being made will be drawn.
class ShownProbe : public Object {
public:
    // Stores one entry per update, taken before drawing, so the test can compare the announcement
    // with what the frame then did.
    void update(float) override { seen.push_back(Director::instance()->isFrameShown()); }
    std::vector<bool> seen;
};

}  // namespace

TEST_F(DirectorTest, ScenesEnterAndLeaveThroughTheNextFrame) {
    RecordingScene* first = RecordingScene::create(&log_, "A");
    director_->runWithScene(first);
    EXPECT_EQ(director_->getRunningScene(), nullptr);  // shown from the next frame
    frame(0.016);
    EXPECT_EQ(director_->getRunningScene(), first);
    EXPECT_EQ(first->draws, 1);
    EXPECT_EQ(log_, (EventLog{"A enter", "A enterFinished"}));

    log_.clear();
    // A is held by the director alone by now, so the coming frame destroys it before B enters. The
    // pointer first must not be used after that frame.
    RecordingScene* second = RecordingScene::create(&log_, "B");
    director_->replaceScene(second);
    EXPECT_TRUE(director_->isSendCleanupToScene());
    frame(0.016);
    EXPECT_EQ(director_->getRunningScene(), second);
    EXPECT_EQ(log_, (EventLog{"A exitStarting", "A exit", "A cleanup", "A destroyed", "B enter", "B enterFinished"}));
}

TEST_F(DirectorTest, TimeStepFollowsTheClockAndNeverGoesBack) {
    director_->runWithScene(RecordingScene::create(&log_, "A"));
    frame(0.25);
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 0.25f);
    frame(90.0);  // a long stall is one long step
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 90.0f);
    // The clock counts microseconds, so this is half a second back. mainLoop() is called directly
    // because frame() would move the clock forward first.
    clock_ -= 500000;  // a clock that went back gives 0, not a negative step
    director_->mainLoop();
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);
    // The director measures from the set-back time, so the step is the full 0.5 s.
    frame(0.5);
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 0.5f);
    // Holds for one frame and replaces the 0.5 s that pass on the clock.
    director_->setNextDeltaTimeZero(true);
    frame(0.5);
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);
    EXPECT_EQ(director_->getTotalFrames(), 5u);
}

TEST_F(DirectorTest, FixedTimeStepIgnoresTheClockUntilSwitchedOff) {
    director_->runWithScene(RecordingScene::create(&log_, "A"));
    director_->setFixedDeltaTime(1.0f / 60.0f);
    frame(3.0);  // a slow frame still advances the game by one step
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 1.0f / 60.0f);
    frame(0.001);
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 1.0f / 60.0f);
    director_->setNextDeltaTimeZero(true);  // a scene that asked for a zero step still gets it
    frame(0.5);
    EXPECT_EQ(director_->getDeltaTime(), 0.0f);
    director_->setFixedDeltaTime(0.0f);
    // Only this frame's 0.25 s count. Time that passed on the clock under the fixed step is not
    // caught up.
    frame(0.25);
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 0.25f);
}

// With an interval of 3, frames 1, 4 and 7 are drawn, so seven frames give three draws. Each of
// them still makes a full time step.
TEST_F(DirectorTest, DrawIntervalSkipsDrawingButNeitherStepsNorSceneSwitches) {
    RefPtr<RecordingScene> first(RecordingScene::create(&log_, "A"));
    director_->runWithScene(first.get());
    director_->setFixedDeltaTime(1.0f / 60.0f);
    director_->setDrawInterval(3);
    // Updates know beforehand whether their frame will be drawn.
    RefPtr<ShownProbe> probe(new ShownProbe());
    // The RefPtr added a reference to the one from new; dropping the latter leaves the RefPtr as
    // the only owner until the scheduler is given the probe.
    probe->release();
    director_->getScheduler()->scheduleFrameUpdate(probe.get(), 0, false);
    std::vector<bool> drawn;
    for (int i = 0; i < 7; ++i) {
        frame(0.016);
        drawn.push_back(director_->wasLastFrameDrawn());
        EXPECT_FLOAT_EQ(director_->getDeltaTime(), 1.0f / 60.0f);
    }
    EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, true, false, false, true}));
    EXPECT_EQ(probe->seen, drawn);
    EXPECT_EQ(first->draws, 3);
    EXPECT_EQ(director_->getTotalFrames(), 7u);

    // A frame asked for is drawn once; a scene switch waits for no drawn frame.
    director_->drawNextFrame();
    // Frame 8 is not due, as frame 7 was just drawn, so only the request gets it drawn.
    frame(0.016);
    EXPECT_TRUE(director_->wasLastFrameDrawn());
    EXPECT_TRUE(probe->seen.back());
    director_->getScheduler()->unscheduleFrameUpdate(probe.get());
    RecordingScene* second = RecordingScene::create(&log_, "B");
    director_->replaceScene(second);
    // A frame that is not drawn: B becomes the running scene but has no draw yet.
    frame(0.016);
    EXPECT_FALSE(director_->wasLastFrameDrawn());
    EXPECT_EQ(director_->getRunningScene(), second);
    EXPECT_EQ(second->draws, 0);

    director_->setDrawInterval(0);  // 0 and 1 both draw every frame
    EXPECT_EQ(director_->getDrawInterval(), 1u);
    frame(0.016);
    EXPECT_TRUE(director_->wasLastFrameDrawn());
    EXPECT_EQ(second->draws, 1);
}

// Asking for the end only marks it; the next frame purges in place of its normal work. The running
// scene goes through exit and cleanup, the view is ended and the director itself is gone, so
// director_ must not be used after that frame.
TEST_F(DirectorTest, EndPurgesAtTheNextFrameWithoutDrawing) {
    bool viewEnded = false;
    auto* view = new EndObservedView(&viewEnded);
    director_->setView(view);
    view->setFrameSize(640, 360);
    view->setDesignResolutionSize(640, 360, ResolutionExactFit);
    EXPECT_NE(TextureCache::instance()->textureForKey("fps_images"), nullptr);

    // Keeps the scene alive beyond the purge so that its draw count and running state can be read.
    // For the same reason the log has no "A destroyed".
    RefPtr<RecordingScene> scene(RecordingScene::create(&log_, "A"));
    director_->runWithScene(scene.get());
    frame(0.016);
    EXPECT_EQ(scene->draws, 1);

    log_.clear();
    director_->end();
    EXPECT_FALSE(viewEnded);  // only asked for
    frame(0.016);
    EXPECT_TRUE(viewEnded);
    EXPECT_EQ(Director::current(), nullptr);
    EXPECT_EQ(scene->draws, 1);  // the purge frame draws nothing
    EXPECT_EQ(log_, (EventLog{"A exitStarting", "A exit", "A cleanup"}));
    EXPECT_FALSE(scene->isRunning());
}

// Elements 0 and 5 hold the scale, 12 and 13 the shift. For a width of 640, x = 0 maps to -1 and x
// = 640 to 640 * 2 / 640 - 1 = 1.
TEST_F(DirectorTest, TwoDimensionalProjectionMapsTheDesignAreaOntoClipSpace) {
    director_->setWinSize(Size(640, 360));
    director_->setProjectionMode(Projection2D);
    const Matrix4 projection = matrixStackTop(MatrixMode::Projection);
    // (x, y) -> (x * 2 / 640 - 1, y * 2 / 360 - 1)
    EXPECT_FLOAT_EQ(projection.m[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(projection.m[5], 2.0f / 360.0f);
    EXPECT_FLOAT_EQ(projection.m[12], -1.0f);
    EXPECT_FLOAT_EQ(projection.m[13], -1.0f);
    // Switching the projection also resets the model view and leaves it as the current matrix, so
    // drawing code can go on without selecting it.
    EXPECT_EQ(matrixStackTop(MatrixMode::ModelView), Matrix4Identity);
    EXPECT_EQ(currentMatrixMode(), MatrixMode::ModelView);

    director_->setProjectionMode(Projection3D);
    const Matrix4 modelView = matrixStackTop(MatrixMode::ModelView);
    // The eye looks at the middle of the design area from 360 / 1.1566 away.
    EXPECT_FLOAT_EQ(modelView.m[12], -320.0f);
    EXPECT_FLOAT_EQ(modelView.m[13], -180.0f);
    // The view matrix moves the world against the eye, so the distance appears negative, at about
    // -311.26.
    EXPECT_NEAR(modelView.m[14], -360.0f / 1.1566f, 1e-3);
    EXPECT_EQ(director_->getProjectionMode(), Projection3D);
}

TEST_F(DirectorTest, AnimationIntervalReachesTheApplicationAndStopHaltsFrames) {
    director_->runWithScene(RecordingScene::create(&log_, "A"));
    frame(0.016);
    director_->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director_->getAnimationInterval(), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director_->getFrameTime(), 1.0 / 30.0);

    director_->stopAnimation();
    // While stopped, the loop does not count the frame, so the total stays at 1.
    frame(0.016);
    EXPECT_EQ(director_->getTotalFrames(), 1u);
    director_->startAnimation();
    frame(0.016);
    EXPECT_EQ(director_->getTotalFrames(), 2u);
    // The 0.016 s spent stopped are left out; otherwise the step would be 0.032.
    EXPECT_FLOAT_EQ(director_->getDeltaTime(), 0.016f);  // counted from the restart
}

TEST_F(DirectorTest, StatisticsRefreshOnlyOnceMoreThanHalfASecondHasPassed) {
    attachView(640, 360, 640, 360, ResolutionExactFit);
    ASSERT_TRUE(director_->hasStatsLabels());
    // The labels scale with the design height, here 360 / 620, or about 0.58. The offset of the
    // second label shrinks by the same factor.
    EXPECT_FLOAT_EQ(director_->getFpsLabel()->getScale(), 360.0f / 620.0f);
    EXPECT_EQ(director_->getSecondsPerFrameLabel()->getPosition(), Point(0, 17.0f * 360.0f / 620.0f));
    EXPECT_EQ(director_->getDrawCountLabel()->getPosition(), Point(0, 15));

    director_->setDisplayStats(true);
    director_->runWithScene(RecordingScene::create(&log_, "A"));
    frame(0.25);
    frame(0.25);  // exactly 0.5 s: not yet
    EXPECT_EQ(director_->getFpsLabel()->getLabelText(), "00.0");
    // Brings the sum to 0.6 s, which is above the limit, so the text is renewed from the 3 frames
    // gathered so far: 3 / 0.6 = 5.0.
    frame(0.1);
    EXPECT_EQ(director_->getFpsLabel()->getLabelText(), "5.0");  // 3 frames in 0.6 s
    EXPECT_EQ(director_->getDrawCountLabel()->getLabelText().size(), 4u);
    EXPECT_EQ(drawCallCount, 0u);  // counted afresh for the next frame
}
