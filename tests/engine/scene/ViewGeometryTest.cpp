/*
 * Checks how EGLView turns a frame size, a design size and a policy into scales, a viewport and an
 * adjusted design size, and what the director then reports. Both tests give the director a new
 * view, then set its frame size before its design size, since the scales compare the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "DirectorTestSupport.h"
#include "engine/platform/DesignSize.h"
#include "engine/platform/EGLView.h"
#include "engine/scene/Director.h"

using namespace engine;
using director_test::DirectorTest;

TEST_F(DirectorTest, DesignResolutionPoliciesScaleAndPlaceTheViewport) {
    // designAfter differs from design only in the fixed-width row, where the policy stretches the
    // design height to fill the frame.
    struct Case {
        Size frame, design;
        int policy;
        float scaleX, scaleY;
        Rect viewport;
        Size designAfter;
    };
    // For 1920x1200 over 1920x1080 the axis ratios are 1 and 1.111. ShowAll takes the smaller and
    // centres the 120 spare rows, hence y 60; NoBorder takes the larger, so the width grows to
    // 2133.33 and half the excess gives x -106.67. FixedWidth scales by 1000 / 800 = 1.25, and 700
    // / 1.25 makes the height 560.
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}, ResolutionExactFit, 1.5f, 1.5f, {0, 0, 1920, 1080}, {1280, 720}},
        {{1920, 1200}, {1920, 1080}, ResolutionExactFit, 1.0f, 1200.0f / 1080.0f, {0, 0, 1920, 1200}, {1920, 1080}},
        {{1920, 1200}, {1920, 1080}, ResolutionShowAll, 1.0f, 1.0f, {0, 60, 1920, 1080}, {1920, 1080}},
        {{1920, 1200},
         {1920, 1080},
         ResolutionNoBorder,
         1200.0f / 1080.0f,
         1200.0f / 1080.0f,
         {-106.66667f, 0, 2133.3333f, 1200},
         {1920, 1080}},
        {{1000, 600}, {800, 480}, ResolutionFixedHeight, 1.25f, 1.25f, {0, 0, 1000, 600}, {800, 480}},
        {{1000, 700}, {800, 480}, ResolutionFixedWidth, 1.25f, 1.25f, {0, 0, 1000, 700}, {800, 560}},
    };
    auto* view = new EGLView();
    director_->setView(view);
    // One view serves all rows, so each call must replace everything the row before it left.
    for (const Case& c : cases) {
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.policy;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.policy;
        const Rect& viewport = view->getViewport();
        EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3) << c.policy;
        EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3) << c.policy;
        EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3) << c.policy;
        EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3) << c.policy;
        EXPECT_EQ(view->getDesignResolutionSize(), c.designAfter) << c.policy;
        // The globals and the director keep the size as given.
        EXPECT_EQ(designWidth, static_cast<int>(c.design.width));
        EXPECT_EQ(designHeight, static_cast<int>(c.design.height));
        EXPECT_EQ(director_->getDesignHeight(), c.design.height);
        // The window size follows the adjusted design: 560 high in the last row, while
        // getDesignHeight stays 480.
        EXPECT_EQ(director_->getWinSize(), c.designAfter);
        EXPECT_EQ(view->getVisibleOrigin() == Point(), c.policy != ResolutionNoBorder) << c.policy;
    }
}

TEST_F(DirectorTest, ZeroDesignSizeChangesNothingAndViewNamesAreCut) {
    auto* view = new EGLView();
    director_->setView(view);
    view->setFrameSize(800, 600);
    view->setDesignResolutionSize(400, 300, ResolutionExactFit);
    // A zero width rejects the whole call, policy included, so the scale stays 800 / 400 = 2.
    view->setDesignResolutionSize(0, 300, ResolutionShowAll);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(400, 300));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionExactFit);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);

    EXPECT_EQ(view->getViewName(), "EngineWin32");
    view->setViewName("");
    EXPECT_EQ(view->getViewName(), "EngineWin32");
    view->setViewName(std::string(60, 'x').c_str());
    EXPECT_EQ(view->getViewName(), std::string(50, 'x'));
}
