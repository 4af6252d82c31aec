#include <gtest/gtest.h>

#include <algorithm>

#include "DirectorTestSupport.h"
#include "engine/scene/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/TransitionFade.h"

using namespace engine;
using director_test::DirectorTest;
using director_test::EventLog;
using director_test::RecordingScene;

namespace {

class TransitionFadeTest : public DirectorTest {
protected:
    LayerColor* fadeLayer(TransitionFade* fade) {
        return dynamic_cast<LayerColor*>(fade->findChildByTag(TransitionFade::fadeLayerTag));
    }
    bool logged(const std::string& entry) const { return std::find(log_.begin(), log_.end(), entry) != log_.end(); }
};

}  // namespace

TEST_F(TransitionFadeTest, TwoSecondFadeIsOpaqueAtOneSecondAndSwitchesOnALaterFrame) {
    RecordingScene* outgoing = RecordingScene::create(&log_, "A");
    director_->runWithScene(outgoing);
    frame(0.016);
    RecordingScene* incoming = RecordingScene::create(&log_, "B");

    TransitionFade* fade = TransitionFade::create(2.0f, incoming);
    director_->replaceScene(fade);
    log_.clear();
    frame(0.016);  // the fade enters; its actions start with the next step
    EXPECT_EQ(director_->getRunningScene(), fade);
    EXPECT_EQ(log_, (EventLog{"A exitStarting", "B enter"}));  // no exit calls from the director
    EXPECT_FALSE(director_->getTouchDispatcher()->isDispatchEvents());
    ASSERT_NE(fadeLayer(fade), nullptr);
    EXPECT_EQ(fadeLayer(fade)->getOpacity(), 0);
    EXPECT_FALSE(incoming->isVisible());

    frame(0.25);  // first step of the fade counts from 0
    for (int i = 0; i < 3; ++i) {
        frame(0.25);
        EXPECT_LT(fadeLayer(fade)->getOpacity(), 255);
        EXPECT_FALSE(incoming->isVisible());
    }
    frame(0.25);  // 1.0 s: black, and the incoming scene is the one under the colour
    EXPECT_EQ(fadeLayer(fade)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(fadeLayer(fade)->squareColors()[3], 1.0f);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());
    const int outgoingDraws = outgoing->draws;

    for (int i = 0; i < 4; ++i) {
        frame(0.25);
    }
    // 2.0 s: the colour is gone and the hand-over is scheduled, not done.
    EXPECT_EQ(fadeLayer(fade)->getOpacity(), 0);
    EXPECT_EQ(director_->getRunningScene(), fade);
    EXPECT_EQ(outgoing->draws, outgoingDraws);
    EXPECT_FALSE(logged("B enterFinished"));

    log_.clear();
    for (int i = 0; i < 3 && director_->getRunningScene() != incoming; ++i) {
        frame(0.016);
    }
    EXPECT_EQ(director_->getRunningScene(), incoming);
    EXPECT_TRUE(director_->getTouchDispatcher()->isDispatchEvents());
    // The fade's exit finishes both scenes' moves; the outgoing scene is
    // cleaned up because replaceScene marked it so.
    EXPECT_EQ(log_, (EventLog{"A exit", "B enterFinished", "A cleanup", "A destroyed"}));
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_TRUE(incoming->isVisible());
}

TEST_F(TransitionFadeTest, ZeroLengthFadeStillSwitchesOnALaterFrame) {
    director_->runWithScene(RecordingScene::create(&log_, "A"));
    frame(0.016);
    RecordingScene* incoming = RecordingScene::create(&log_, "B");
    director_->replaceScene(TransitionFade::create(0.0f, incoming));
    frame(0.016);
    EXPECT_NE(director_->getRunningScene(), incoming);
    int frames = 0;
    while (director_->getRunningScene() != incoming && frames < 10) {
        frame(0.016);
        ++frames;
    }
    EXPECT_EQ(director_->getRunningScene(), incoming);
    EXPECT_GE(frames, 2);
    EXPECT_TRUE(logged("A destroyed"));
}

TEST_F(TransitionFadeTest, FadeWithoutARunningSceneStartsFromAnEmptyScene) {
    RecordingScene* incoming = RecordingScene::create(&log_, "B");
    TransitionFade* fade = TransitionFade::create(1.0f, incoming);
    ASSERT_NE(fade->getOutgoingScene(), nullptr);
    EXPECT_NE(fade->getOutgoingScene(), incoming);
    director_->runWithScene(fade);
    for (int i = 0; i < 10 && director_->getRunningScene() != incoming; ++i) {
        frame(0.25);
    }
    EXPECT_EQ(director_->getRunningScene(), incoming);
}

// A fade cut short (the window closed, or another scene put in its place)
// must let both of its scenes go, with whatever actions they still run: the
// action manager holds every node with an action, and the fade's own colour
// steps hold the fade and, through it, both scenes.
TEST_F(TransitionFadeTest, AFadeCutShortReleasesBothScenes) {
    enum class Cut { DirectorEnds, SceneReplaced };
    for (const Cut cut : {Cut::DirectorEnds, Cut::SceneReplaced}) {
        SCOPED_TRACE(cut == Cut::DirectorEnds ? "the director ends" : "another scene replaces the fade");
        log_.clear();
        RecordingScene* outgoing = RecordingScene::create(&log_, "A");
        outgoing->startAction(DelayTime::create(60.0f));
        director_->runWithScene(outgoing);
        frame(0.016);
        RecordingScene* incoming = RecordingScene::create(&log_, "B");
        incoming->startAction(DelayTime::create(60.0f));
        director_->replaceScene(TransitionFade::create(2.0f, incoming));
        frame(0.016);
        frame(0.5);
        frame(0.5);  // under the colour, half way
        ASSERT_FALSE(logged("A destroyed"));

        if (cut == Cut::DirectorEnds) {
            director_->end();
            director_->mainLoop();
            EXPECT_TRUE(logged("A cleanup"));
            EXPECT_TRUE(logged("B cleanup"));
        } else {
            RecordingScene* next = RecordingScene::create(&log_, "C");
            director_->replaceScene(next);
            frame(0.016);
            // The fade's steps went with it: nothing hands over to B later.
            for (int i = 0; i < 8; ++i) {
                frame(0.5);
            }
            EXPECT_EQ(director_->getRunningScene(), next);
            director_->end();
            director_->mainLoop();
        }
        EXPECT_TRUE(logged("A destroyed"));
        EXPECT_TRUE(logged("B destroyed"));
        // A new director for the next cut (and the fixture's own end).
        director_ = Director::instance();
        director_->setProjectionMode(Projection2D);
    }
}
