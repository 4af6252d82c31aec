// The designer's controller driven as the window drives it: keys, wheel,
// mouse and panel commands on a model, frame by frame with hand-run clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "DesignerFixture.h"
#include "engine/platform/KeyCodes.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/DesignerController.h"
#include "game/designer/ShipBuilderHost.h"
#include "game/designer/ShipDesignValidator.h"
#include "game/shell/PlayerProfile.h"

namespace designer_test {
namespace {

using engine::Point;
using game::DesignerController;

// The tests drive a designer controller through its public calls and read the outcome from the
// model, the controller and the lists that the callbacks fill. The fixture owns both clocks, the
// key map and the held palette part; the controller reads them through lambdas or as passed to its
// constructor, so a test changes a member and the next call sees it. Time moves solely through run
// and runFrame, which advance the clocks and then call update. Pointer helpers set the position,
// and press and release refresh the target under it before handing over the key. What depends on a
// frame, such as a held part or a fade, needs a run after the change.
constexpr float frame = 1.0f / 60.0f;

// The part callbacks test controller_ first because they are installed before the controller
// exists and can outlive it during teardown. The controller is built last, after rebuildModel,
// since it is handed the model that the tests go on to inspect.
class ControllerTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        host.validatorCleared = [this] { validator.clear(); };
        host.partRemoving = [this](const game::ShipDesignPart& part) {
            if (controller_) {
                controller_->partRemoving(part);
            }
        };
        host.partCreated = [this](const game::ShipDesignPart& part) {
            if (controller_) {
                controller_->partCreated(part);
            }
        };
        rebuildModel(20, 26);
        // The pan offset is the screen position of the grid anchor, so half the screen size, (960,
        // 540), puts the anchor in the middle. Several tests compare against this 960 and 540.
        model().view().screenSize = engine::Size(1920.0f, 1080.0f);
        model().view().panOffset = Point(960.0f, 540.0f);

        game::DesignerActions actions;
        actions.playSound = [this](int id) { sounds.push_back(id); };
        actions.showInfoMessage = [this](const std::string& text, float, int) { messages.push_back(text); };
        actions.showMenuWindow = [this](int id, float) { windowsShown.push_back(id); };
        actions.setSwitch = [this](int tag, bool on) { switchesSet.emplace_back(tag, on); };
        actions.validationRules = [] { return game::ValidationRules{true, 100}; };
        // Read through a lambda so that a test can pick up or let go of a part between frames by
        // assigning heldPart.
        builder.heldPalettePart = [this] { return heldPart; };
        builder.constructShip = [this] { ++saves; };
        builder.openTutorial = [this](int slide) { tutorialSlides.push_back(slide); };
        game::DesignModelServices clocks;
        clocks.windowClock = [this] { return windowClock; };
        clocks.gameClock = [this] { return gameClock; };
        clocks.profile = &profile();
        controller_ = std::make_unique<DesignerController>(model(), validator, clocks, actions, builder, keys);
    }
    void TearDown() override {
        // Goes before the base teardown, while the model it works on still exists. From here on
        // the part callbacks find a null pointer and do nothing.
        controller_.reset();
        DesignerTest::TearDown();
    }

    DesignerController& controller() { return *controller_; }
    // Frames of 1/60 s on both clocks.
    void run(float seconds) {
        // Rounded, not truncated, because a float quotient can land just under a whole number and
        // lose a frame. Spans that are no multiple of 1/60 s shift a little: 0.76 s gives 45.6, so
        // 46 frames or about 0.767 s.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            // Both clocks move before update, so the controller sees the time at the end of the
            // frame it is told about.
            windowClock += frame;
            gameClock += frame;
            controller_->update(frame, input);
        }
    }
    // One frame of `seconds` on both clocks.
    void runFrame(float seconds) {
        windowClock += seconds;
        gameClock += seconds;
        controller_->update(seconds, input);
    }
    // As the window hands keys over: what lies under the pointer first.
    void press(int key) {
        // Zero in this map means the key is up, so the extra 0.001 keeps a press apart from that
        // even when the clock reads 0.
        keys[key] = windowClock + 0.001f;
        controller_->refreshPointerTarget(input.mouseOverPanel);
        controller_->onKeyDown(key);
    }
    void release(int key) {
        keys[key] = 0.0f;
        controller_->refreshPointerTarget(input.mouseOverPanel);
        controller_->onKeyUp(key);
    }
    void tap(int key) {
        press(key);
        release(key);
    }
    // Sets the position without reporting a mouse move. Tests that need the view to follow the
    // mouse use mouseAtScreen, which reports both.
    void mouseAtGrid(Point grid) { controller_->pointerAt(screenOf(grid)); }
    void mouseAtScreen(Point screen) {
        controller_->pointerAt(screen);
        controller_->onMouseMoved();
    }
    Point pan() { return model().view().panOffset; }

    game::ShipDesignValidator validator;
    game::ShipBuilderHost builder;
    std::map<int, float> keys;
    game::DesignerFrameInput input;
    const game::PalettePart* heldPart = nullptr;
    std::vector<int> sounds;
    std::vector<int> windowsShown;
    std::vector<int> tutorialSlides;
    std::vector<std::pair<int, bool>> switchesSet;
    int saves = 0;

private:
    std::unique_ptr<DesignerController> controller_;
};

TEST_F(ControllerTest, TheWheelZoomsAboutTheMouseWithinItsLimits) {
    // Off the screen centre on purpose: zooming about the centre instead of the mouse would shift
    // the grid point underneath and fail the samePoint checks.
    const Point mouse(700.0f, 300.0f);
    controller().pointerAt(mouse);
    const Point underMouse = model().view().toGrid(mouse);
    float highest = 0.0f;
    // Twenty notches of 0.25 in log units would multiply the zoom by e^5, about 148, so the upper
    // limit is reached well before the loop ends. Each run of 0.3 s outlasts the 0.25 s ease, so
    // notches do not overlap.
    for (int step = 0; step < 20; ++step) {
        controller().onWheelUp();
        run(0.3f);
        highest = std::max(highest, model().view().zoom);
        EXPECT_TRUE(samePoint(model().view().toGrid(mouse), underMouse));
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(controller().zoomInStart(), 0.0f) << "the zoom eases out within 0.25 s";
    // From zoom 1 down to 0.2 is ln 5, about 1.61, so the seventh notch reaches the lower limit
    // and the remaining ones must neither pass it nor move the view.
    for (int step = 0; step < 30; ++step) {
        controller().onWheelDown();
        run(0.3f);
        EXPECT_GE(model().view().zoom, 0.2f);
        EXPECT_TRUE(samePoint(model().view().toGrid(mouse), underMouse));
    }
    EXPECT_EQ(model().view().zoom, 0.2f);
}

TEST_F(ControllerTest, ANotchZoomsAsFarInOneLongFrameAsInSixtyShortOnes) {
    const Point mouse(700.0f, 300.0f);
    controller().pointerAt(mouse);
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "in" : "out");
        const auto notch = [&] { in ? controller().onWheelUp() : controller().onWheelDown(); };
        // One notch from 0.5 ends near 0.64 going in and 0.39 going out. Both lie between 0.2 and
        // 1, so the limits do not disturb the measured quarter.
        model().view().zoom = 0.5f;
        const Point underMouse = model().view().toGrid(mouse);
        notch();
        run(1.0f);
        const float sixtyFrames = model().view().zoom;
        const Point sixtyFramesPan = pan();
        // A quarter in natural-log units a notch.
        EXPECT_NEAR(std::log(sixtyFrames / 0.5f), in ? 0.25f : -0.25f, 1e-4f);
        EXPECT_TRUE(samePoint(model().view().toGrid(mouse), underMouse));
        // The same notch from the same view, then one frame of a whole second.
        model().view().zoom = 0.5f;
        // Solves screen = pan + (grid - anchor) * zoom for the pan. Resetting the zoom alone would
        // keep the pan of the finished notch and put another grid point under the mouse, so the
        // two runs would not start from the same view.
        model().view().panOffset = mouse - (underMouse - model().view().gridAnchor) * 0.5f;
        notch();
        runFrame(1.0f);
        EXPECT_NEAR(model().view().zoom, sixtyFrames, 1e-5f);
        EXPECT_NEAR(pan().x, sixtyFramesPan.x, 0.01f);
        EXPECT_NEAR(pan().y, sixtyFramesPan.y, 0.01f);
        EXPECT_EQ(in ? controller().zoomInStart() : controller().zoomOutStart(), 0.0f) << "the notch is over";
    }
}

TEST_F(ControllerTest, HeldDirectionKeysScrollAtSevenHundredOnEachAxis) {
    // The pan is in screen units, so the expected 700 a second does not change with the zoom; at
    // 0.5 a speed scaled by zoom would show.
    model().view().zoom = 0.5f;
    const Point start = pan();
    // Written straight into the map without a key event: scrolling depends on the held state that
    // update reads, not on onKeyDown.
    keys['W'] = 1.0f;
    keys['A'] = 1.0f;
    run(1.0f);
    // Two keys together give the full 700 on both axes; the diagonal is not normalised to 495
    // each.
    EXPECT_NEAR(pan().x - start.x, 700.0f, 0.5f);
    EXPECT_NEAR(pan().y - start.y, -700.0f, 0.5f);
    EXPECT_NEAR(controller().backdropOffset().x, 700.0f, 0.5f);
}

TEST_F(ControllerTest, ReleasedDirectionKeysGlideAndStop) {
    // Both keys go down before either goes up, because a key going down clears the direction that
    // releases build up. The releases then add (0, -1) for W and (-1, 0) for D.
    press('W');
    press('D');
    release('W');
    release('D');
    EXPECT_EQ(controller().glideDirection(), Point(-1.0f, -1.0f));
    EXPECT_EQ(controller().glideSpeed(), 700.0f);
    const Point start = pan();
    // Just past the 0.75 s a glide lasts, so the view has come to rest when it is measured.
    run(0.76f);
    EXPECT_FALSE(controller().gliding());
    // The speed falls off as (1 - t / 0.75)^2: a third of 700 x 0.75 on each axis.
    EXPECT_NEAR(pan().x - start.x, -175.0f, 0.01f);
    EXPECT_NEAR(pan().y - start.y, -175.0f, 0.01f);
    const Point stopped = pan();
    run(0.5f);
    EXPECT_EQ(pan(), stopped);
    // As far in frames of a fifth of a second, or in one of a whole second.
    for (const float slowFrame : {0.2f, 1.0f}) {
        press('A');
        release('A');
        const Point from = pan();
        // Four frames of 0.2 s make 0.8 s, and one frame of 1 s also overshoots the 0.75 s. The
        // distance must therefore count just the part of the last frame that lies inside the
        // glide.
        for (float t = 0.0f; t < 0.75f; t += slowFrame) {
            runFrame(slowFrame);
        }
        EXPECT_FALSE(controller().gliding());
        EXPECT_NEAR(pan().x - from.x, 175.0f, 0.01f) << slowFrame;
    }

    // Any key but R going down clears the direction for the next releases.
    tap('S');
    press('E');
    EXPECT_EQ(controller().glideDirection(), Point());
}

TEST_F(ControllerTest, AFlickGlidesOnlyWhenTheViewJustMoved) {
    mouseAtScreen(Point(500.0f, 500.0f));
    press(engine::KeySpace);
    for (int i = 1; i <= 6; ++i) {
        // The frame runs before the move, so successive moves carry different clock times and the
        // last one is fresh at the release.
        run(frame);
        mouseAtScreen(Point(500.0f + 20.0f * static_cast<float>(i), 500.0f));
    }
    EXPECT_NEAR(pan().x - 960.0f, 120.0f, 0.01f) << "the view follows the mouse while Space is held";
    release(engine::KeySpace);
    EXPECT_TRUE(controller().gliding());
    EXPECT_NEAR(controller().glideDirection().x, 1.0f, 1e-5f);

    // Lets the first glide end, so that the later check for no glide cannot be confused by it.
    run(1.0f);
    press(engine::KeySpace);
    // The view does move during this hold; what prevents the glide is the rest that follows, made
    // of many short frames.
    mouseAtScreen(Point(600.0f, 520.0f));
    run(0.25f);  // held still for longer than 0.2 s
    release(engine::KeySpace);
    EXPECT_FALSE(controller().gliding());

    // At a frame of a third of a second: moves, then the release in the
    // same frame as the last of them, glide at the pointer's speed.
    run(1.0f);
    press(engine::KeySpace);
    runFrame(1.0f / 3.0f);
    mouseAtScreen(Point(640.0f, 520.0f));
    runFrame(1.0f / 3.0f);
    mouseAtScreen(Point(680.0f, 520.0f));
    release(engine::KeySpace);
    EXPECT_TRUE(controller().gliding());
    // The pointer went 40 units over a frame of a third of a second, hence 120 a second.
    EXPECT_NEAR(controller().glideSpeed(), 40.0f * 3.0f, 0.01f);
    // And a slow frame between the last move and the release is no rest.
    runFrame(1.0f);
    press(engine::KeySpace);
    mouseAtScreen(Point(700.0f, 520.0f));
    // Longer than the 0.2 s rest limit, yet it is a single frame, so the controller had no earlier
    // frame in which to notice the pointer standing still.
    runFrame(0.3f);
    release(engine::KeySpace);
    EXPECT_TRUE(controller().gliding());
    // The press and the move share one clock reading, so a speed taken over that span alone would
    // divide 20 units by zero.
    EXPECT_TRUE(std::isfinite(controller().glideSpeed()));
}

TEST_F(ControllerTest, PalettePartsNeedAShapeAndDropInPairsWhenMirrored) {
    const game::PalettePart turret = palette(partSmallTurret);
    // One outline point is not yet a shape, so the drop is answered with a message and places
    // nothing.
    ASSERT_TRUE(model().appendOutlinePoint(Point(axis(), 960.0f)));
    controller().dropPalettePart(&turret);
    EXPECT_TRUE(sawMessage("design shape before placing parts"));
    EXPECT_TRUE(model().parts().empty());

    model().clearDesign();
    drawRectangleHull(4, 5, 15);
    heldPart = &turret;
    mouseAtGrid(centreOf(8, 10));
    run(frame);
    // The frame just run saw heldPart set and raised this flag; the flag is what later makes an
    // add key do nothing once.
    EXPECT_TRUE(controller().swallowNextAdd()) << "holding a palette part";
    controller().dropPalettePart(&turret);
    EXPECT_EQ(model().parts().size(), 1u);
    EXPECT_EQ(sounds.back(), 29);

    controller().toggleMirrorMode();
    mouseAtGrid(centreOf(7, 12));
    run(frame);
    controller().dropPalettePart(&turret);
    ASSERT_EQ(model().parts().size(), 3u);
    // The axis lies between columns 9 and 10, so a column and its mirror add up to 19: column 7
    // goes with column 12 in the same row. The dropped part is stored first and its twin after it.
    EXPECT_EQ(model().parts()[2]->position, centreOf(12, 12));

    // Not a palette button, or dropped outside the build area: nothing.
    controller().dropPalettePart(nullptr);
    // Mirror mode is still on, so this also shows that a refused drop does not leave a lone twin
    // behind.
    controller().pointerAt(Point(-50.0f, -50.0f));
    run(frame);
    controller().dropPalettePart(&turret);
    EXPECT_EQ(model().parts().size(), 3u);
}

TEST_F(ControllerTest, OverlaySwitchesWaitForTheFirstFiveSeconds) {
    // Inside the first five seconds both setters are ignored without a message: the shield display
    // stays on, and the armour time stays at -1, the value for off.
    gameClock = 3.0f;
    controller().setShieldDisplay(false);
    controller().setArmourAreas(true);
    EXPECT_TRUE(controller().shieldDisplay());
    EXPECT_EQ(controller().armourAreasTime(), -1.0f);
    gameClock = 6.0f;
    controller().setShieldDisplay(false);
    controller().setArmourAreas(true);
    EXPECT_FALSE(controller().shieldDisplay());
    // While the areas are shown, the field holds the game time at which they were switched on,
    // here 6.
    EXPECT_EQ(controller().armourAreasTime(), 6.0f);
    controller().setArmourAreas(false);
    EXPECT_EQ(controller().armourAreasTime(), -1.0f);
}

TEST_F(ControllerTest, SavesAreTwoSecondsApart) {
    controller().requestSave();
    EXPECT_EQ(saves, 1);
    EXPECT_GT(validator.lastRunTime(), 0.0f) << "a save validates in full first";
    run(1.5f);
    controller().requestSave();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(sawMessage("wait 2 secs before saving again"));
    // Now 2.1 s after the accepted save but 0.6 s after the refused one, so a refused request must
    // not restart the wait.
    run(0.6f);
    controller().requestSave();
    EXPECT_EQ(saves, 2);
}

TEST_F(ControllerTest, PointKeysMoveInsertAndAddPoints) {
    // At zoom 1 a grid unit equals a screen unit, so the distances below are the same in either
    // measure.
    model().view().zoom = 1.0f;
    // Four columns either side of the axis at 640 give a left edge at 640 - 256 = 384; rows 5 and
    // 15 give 320 and 960.
    drawRectangleHull(4, 5, 15);  // corners at x 384 and y 320, 960
    const std::size_t points = model().outline().leftShape.size();

    // 'q' far from every point starts nothing; near the corner it drags it.
    mouseAtGrid(Point(640.0f, 640.0f));
    run(frame);
    press('Q');
    EXPECT_FALSE(model().outline().isMovingPoint());
    release('Q');
    // About 34 units from the corner at (384, 960), which is near enough to take hold of it.
    mouseAtGrid(Point(400.0f, 930.0f));
    run(frame);
    press('Q');
    EXPECT_TRUE(model().outline().isMovingPoint());
    mouseAtGrid(Point(380.0f, 930.0f));
    run(frame);
    release('Q');
    EXPECT_FALSE(model().outline().isMovingPoint());
    // The mouse went 20 to the left, and so did the corner, from 384 to 364. The point keeps its
    // offset from the mouse instead of jumping to it.
    EXPECT_TRUE(samePoint(model().outline().leftShape[1], Point(364.0f, 960.0f)));
    EXPECT_GT(controller().pointLabelOpacity(), 0.0f) << "the coordinate labels fade out";

    // 'e' on the outline inserts a point, but not within 10 of another.
    mouseAtGrid(Point(369.0f, 955.0f));
    run(frame);
    ASSERT_TRUE(controller().cursorTarget().isPoint);
    tap('E');
    EXPECT_TRUE(sawMessage("to close to existing point"));
    EXPECT_EQ(model().outline().leftShape.size(), points);
    // The left edge now slants from (364, 960) to (384, 320) and passes x 367.1 at this height.
    // The mouse is about one unit off the line and 100 from the corner, so the insertion goes
    // through.
    mouseAtGrid(Point(368.0f, 860.0f));
    run(frame);
    tap('E');
    EXPECT_EQ(model().outline().leftShape.size(), points + 1);
    EXPECT_EQ(sounds.back(), 30);

    // Away from the outline 'e' appends the mouse point, mirrored onto the left.
    model().clearDesign();
    mouseAtGrid(Point(800.0f, 700.0f));
    run(frame);
    tap('E');
    ASSERT_EQ(model().outline().leftShape.size(), 1u);
    // The outline is kept for the left half: 800 is 160 right of the axis at 640 and becomes 480.
    EXPECT_TRUE(samePoint(model().outline().leftShape[0], Point(480.0f, 700.0f)));
    EXPECT_GE(controller().lastAddedTime(), 0.0f);
}

TEST_F(ControllerTest, AHeldPalettePartSwallowsTheNextAdd) {
    const game::PalettePart turret = palette(partSmallTurret);
    heldPart = &turret;
    mouseAtGrid(Point(500.0f, 700.0f));
    run(frame);
    // No frame runs between letting go and the key, so the flag raised while holding is still set.
    // The first E uses it up and the second adds the point.
    heldPart = nullptr;
    tap('E');
    EXPECT_TRUE(model().outline().leftShape.empty());
    tap('E');
    EXPECT_EQ(model().outline().leftShape.size(), 1u);

    // Outside the build area the point is refused.
    controller().pointerAt(Point(-10.0f, -10.0f));
    run(frame);
    tap('E');
    EXPECT_TRUE(sawMessage("point is outside build area"));
}

TEST_F(ControllerTest, DeleteInMirrorModeTakesTheMirroredPartToo) {
    model().view().zoom = 1.0f;
    drawRectangleHull(4, 5, 15);
    game::ShipDesignPart* left = placeAt(partSmallTurret, centreOf(7, 10));
    placeAt(partSmallTurret, centreOf(12, 10));
    // Lies away from the mirrored spot, so it must survive while the pair in row 10 goes.
    placeAt(partSmallTurret, centreOf(9, 13));
    ASSERT_NE(left, nullptr);
    controller().toggleMirrorMode();
    mouseAtGrid(left->position);
    run(frame);
    ASSERT_TRUE(controller().cursorTarget().isPart);
    tap(engine::KeyDelete);
    // One key press took two parts: the one under the mouse in column 7 and its twin in column 12.
    ASSERT_EQ(model().parts().size(), 1u);
    EXPECT_EQ(model().parts()[0]->position, centreOf(9, 13));
    EXPECT_EQ(sounds.back(), 31);
    EXPECT_FALSE(controller().cursorTarget().isPart) << "the removed part is no longer the target";

    // The mirrored removal has no distance limit; with one part left it finds none.
    mouseAtGrid(centreOf(9, 13));
    run(frame);
    tap(engine::KeyDelete);
    EXPECT_TRUE(model().parts().empty());
}

TEST_F(ControllerTest, AKeyActsOnWhatLiesUnderItsOwnEventNotTheLastFrames) {
    model().view().zoom = 1.0f;
    drawRectangleHull(4, 5, 15);
    placeAt(partSmallTurret, centreOf(7, 10));
    game::ShipDesignPart* other = placeAt(partSmallTurret, centreOf(12, 10));
    ASSERT_NE(other, nullptr);
    // Copied before Delete, because the part it comes from is about to be removed.
    const Point otherAt = other->position;
    mouseAtGrid(centreOf(7, 10));
    run(frame);
    ASSERT_TRUE(controller().cursorTarget().isPart);
    // The pointer moves onto the other part and Delete comes before the
    // next frame: the other part goes.
    mouseAtGrid(otherAt);
    // press refreshes the target before passing the key on. Without that the target would still be
    // the part in column 7 from the last frame, and the wrong one would go.
    tap(engine::KeyDelete);
    ASSERT_EQ(model().parts().size(), 1u);
    EXPECT_EQ(model().parts()[0]->position, centreOf(7, 10));
}

TEST_F(ControllerTest, EraseFadesTheDesignOutThenClearsIt) {
    drawRectangleHull(4, 5, 15);
    placeAt(partSmallTurret, centreOf(8, 10));
    controller().requestErase();
    EXPECT_EQ(sounds.back(), 33);
    run(0.5f);
    // The fade takes one second, so half is left after 30 frames. The tolerance of 0.02 is just
    // over one frame's share, 1/60.
    EXPECT_NEAR(controller().fadeFactor(), 0.5f, 0.02f);
    EXPECT_FALSE(model().parts().empty());
    // 31 more frames bring the total to 61, one past the full second. The factor then returns to
    // 1, so that whatever is drawn next shows at full strength.
    run(0.52f);
    EXPECT_EQ(controller().fadeFactor(), 1.0f);
    EXPECT_TRUE(model().parts().empty());
    EXPECT_TRUE(model().outline().leftShape.empty());
}

TEST_F(ControllerTest, ValidationsFollowSwitchesAndRequests) {
    run(1.1f);
    ASSERT_TRUE(model().setShipClass(2, false));
    const float switched = gameClock;
    run(1.9f);
    // At 1.9 s no check has run since the switch; the next 0.2 s carry the time past the 2 s
    // delay.
    EXPECT_LT(validator.lastRunTime(), switched);
    run(0.2f);
    EXPECT_GT(validator.lastRunTime(), switched + 2.0f) << "a quick check 2 s after the switch";
    EXPECT_TRUE(validator.errorLines().empty());

    controller().scheduleFullValidation();
    run(1.6f);
    EXPECT_FALSE(validator.errorLines().empty()) << "the full check wants engines and armour";
}

TEST_F(ControllerTest, TheBuildAreaUpgradeLabelShrinksIntoPlace) {
    // The profile is raised first and the model told afterwards, the order a real upgrade follows.
    profile().motherShipMaxWidth = 16;
    model().setBuildAreaSize(0, 16, 26);
    run(0.7f);
    EXPECT_FALSE(controller().upgradeLabel().shown);
    run(0.2f);
    EXPECT_TRUE(controller().upgradeLabel().shown);
    EXPECT_GT(controller().upgradeLabel().scale, 7.0f);
    // Nothing here calls applyBuildAreaUpgrade: the controller does so from its frames once the
    // label has shrunk, about 1.6 s after the start at the latest.
    run(0.7f);
    EXPECT_TRUE(model().buildAreaUpgrade().applied);
    EXPECT_FALSE(controller().upgradeLabel().shown);
    EXPECT_EQ(model().areaColumns(), 16);
}

TEST_F(ControllerTest, TheFirstArmourAndTurretOpenTheTutorial) {
    drawRectangleHull(4, 5, 15);
    placeAt(partArmour, centreOf(7, 7));
    placeAt(partArmour, centreOf(7, 8));
    placeAt(partLargeTurret, Point(576.0f, 640.0f));
    placeAt(partSmallTurret, centreOf(11, 11));
    // Four placements open two slides: the first armour part gives 1 and the first turret gives 3.
    // The second of each kind adds nothing, even though the turrets differ in size.
    EXPECT_EQ(tutorialSlides, (std::vector<int>{1, 3}));

    // A named design or a destroyer gets no hints.
    model().clearDesign();
    profile().currentShipName = "Valkyrie";
    drawRectangleHull(4, 5, 15);
    placeAt(partArmour, centreOf(7, 7));
    EXPECT_EQ(tutorialSlides.size(), 2u);
}

TEST_F(ControllerTest, KeysKeepTheSwitchesInStepAndEscapeLeaves) {
    tap('X');
    EXPECT_TRUE(model().outline().snapToGrid);
    tap('M');
    EXPECT_TRUE(model().placement().mirrorMode);
    // Each switch key plays the sound once and reports the new state to its panel switch, so the
    // panel agrees with the keyboard.
    EXPECT_EQ(sounds, (std::vector<int>{4, 4}));
    EXPECT_EQ(switchesSet, (std::vector<std::pair<int, bool>>{{44, true}, {51, true}}));
    // The window opens on the key going down; no release is needed.
    press(engine::KeyEscape);
    EXPECT_EQ(windowsShown, std::vector<int>{4});

    // 'c' glides the view back to the build area's centre.
    model().view().panOffset = Point(100.0f, 100.0f);
    tap('C');
    run(0.5f);
    EXPECT_TRUE(samePoint(model().view().toScreen(model().view().gridAnchor), Point(960.0f, 540.0f)));
}

}  // namespace
}  // namespace designer_test
