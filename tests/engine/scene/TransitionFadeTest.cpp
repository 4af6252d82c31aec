#include <gtest/gtest.h>

#include <algorithm>

#include "DirectorTestSupport.h"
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
