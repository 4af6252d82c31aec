// The designer keeps what it draws: the layer under the hull lights and the
// blurred glow are drawn again only when what they show changes, the glow
// is added over its box only, and the window's layer starts as a copy of
// the design's picture. The window drawn that way shows the picture it
// shows when everything is drawn again every frame, in a steady frame and
// right after each kind of change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "DesignerWindowGlFixture.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeRGBA.h"
#include "game/designer/BuildGrid.h"
#include "game/designer/BuildSquare.h"
#include "game/designer/DesignerCanvas.h"
#include "game/designer/DesignerGlow.h"
#include "game/designer/DesignerView.h"
#include "game/designer/GuiBuilderPartButton.h"
#include "game/designer/ShipPartsPanel.h"
#include "game/gui/NodeHelpers.h"
#include "game/shell/ColorSchemeTable.h"
#include "game/shell/UnitType.h"
#include "support/OffscreenTarget.h"
#include "support/PixelDifference.h"

namespace {

using engine::Point;
using testing_support::Rgba8;

class DesignerKeptLayersGlTest : public designer_gl::DesignerWindowGlTest {
protected:
    void SetUp() override {
        DesignerWindowGlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        design_fixture::addScenarioParts(*profile().techTree);
    }

    void TearDown() override {
        game::designerCanvasKept = true;
        game::designerCanvasRedrawsChangedParts = true;
        game::designerCanvasRedrawsChangedShapes = true;
        game::designerGlowKept = true;
        DesignerWindowGlTest::TearDown();
    }

    // The window as it stands, drawn with the layers kept or drawn anew: a
    // frame of no time (nothing moves) runs the window, then it is drawn.
    std::vector<Rgba8> picture(bool kept) {
        game::designerCanvasKept = kept;
        game::designerGlowKept = kept;
        onFrame(0.0f);
        drawFrame();
        game::designerCanvasKept = true;
        game::designerGlowKept = true;
        return window_->pixels();
    }

    // The window open on the sample mothership, zoomed out, past the
    // squares' fade and the power lines' growth.
    game::DesignModel& openSampleMothership() {
        open();
        game::DesignModel& model = builder_->model();
        game::menuClock = 29.5f;
        EXPECT_EQ(design_fixture::buildSampleMothership(model, *profile().techTree), 56);
        model.view().zoom = 0.4f;
        advance(3.0f);
        return model;
    }

    // One shown frame of `seconds`, as the game runs it at that rate.
    void shownFrame(float seconds) {
        game::menuClock += seconds;
        director_->setFrameShown(true);
        step(seconds);
        onFrame(seconds);
        drainPool();
        drawFrame();
    }
};

// The same passes draw the same pixels; the kept glow is stored in a target
// of its own before it is added, which may round a level apart.
constexpr int tolerance = 1;

TEST_F(DesignerKeptLayersGlTest, KeptLayersShowTheRedrawnPictureAndAreRedrawnOnChange) {
    game::DesignModel& model = openSampleMothership();
    ASSERT_FALSE(HasFailure());

    game::DesignerCanvas& canvas = *builder_->canvas();
    game::DesignerGlow& glow = *panels_->glow();
    const std::vector<Rgba8> redrawn = picture(false);
    const std::vector<Rgba8> kept = picture(true);
    EXPECT_LE(testing_support::largestChannelDifference(redrawn, kept), tolerance);
    saveScreenshot("designer_kept_layers");
    // The window's layer starts as a copy of the design's picture, which
    // gives the pixels that drawing it gives.
    EXPECT_TRUE(builder_->copiedBottomLastVisit());
    builder_->setBottomTexture(nullptr);
    EXPECT_EQ(testing_support::largestChannelDifference(picture(true), kept), 0);
    EXPECT_FALSE(builder_->copiedBottomLastVisit());
    builder_->setBottomTexture(canvas.getComposite());

    // Steady frames, each shown, the lights wandering: both kept.
    const uint32_t layerDraws = canvas.underLayerDraws();
    const uint32_t blurs = glow.blurCount();
    for (int i = 0; i < 10; ++i) {
        advance(frame);
    }
    EXPECT_EQ(canvas.underLayerDraws(), layerDraws);
    EXPECT_EQ(glow.blurCount(), blurs);
    // The light is added over the build area's neighbourhood, not the screen.
    const engine::Rect box = glow.lightBox();
    EXPECT_GT(box.size.width * box.size.height, 0.0f);
    EXPECT_LT(box.size.width * box.size.height, 0.25f * 1920.0f * 1080.0f);

    // Each change shows at once, the same as drawn anew.
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"zoom", [&] { model.view().zoom = 0.3f; }},
        {"pan", [&] { model.view().panOffset = model.view().panOffset + Point(40.0f, -25.0f); }},
        {"a part removed", [&] { model.removePartAt(model.parts().back()->position); }},
        {"colours", [&] { builder_->applyColorScheme(game::ColorSchemeTable::build()[2]); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const uint32_t before = canvas.underLayerDraws();
        change.make();
        const std::vector<Rgba8> keptNow = picture(true);
        EXPECT_GT(canvas.underLayerDraws(), before);
        EXPECT_LE(testing_support::largestChannelDifference(picture(false), keptNow), tolerance);
    }

    // A reactor's layers turning (they turn in the palette's button, whose
    // picture the design shows): the layer under the lights is drawn again
    // only round the part, and the window's texture only where the picture
    // changed; the same picture as drawn anew. Switched off, the whole layer.
    const auto reactor = std::find_if(model.parts().begin(), model.parts().end(), [](const auto* part) {
        return part->unitType == game::UNIT_SHIP_PART_REACTOR;
    });
    ASSERT_NE(reactor, model.parts().end());
    game::GuiBuilderPartButton* button = panels_->palette()->buttonFor((*reactor)->partId);
    ASSERT_NE(button, nullptr);
    engine::Node* turning = button->partPicture();
    ASSERT_NE(turning, nullptr);
    if (turning->getChildren() == nullptr) {
        // The test catalogue's reactor has no layer pictures: a stand-in.
        const engine::Size size = turning->getContentSize();
        game::createSprite("build_direction_arrow.png", Point(0.5f, 0.5f),
                           Point(size.width * 0.5f, size.height * 0.5f), turning, game::noZOrder, 1.0f);
    }
    ASSERT_NE(turning->getChildren(), nullptr);
    for (const bool partsOnly : {true, false}) {
        SCOPED_TRACE(partsOnly ? "round the part" : "whole");
        game::designerCanvasRedrawsChangedParts = partsOnly;
        picture(true);
        picture(true);
        const uint32_t whole = canvas.underLayerDraws();
        const uint32_t round = canvas.underLayerPartDraws();
        for (uint32_t i = 0; i < turning->getChildren()->count(); ++i) {
            auto* layer = static_cast<engine::Node*>(turning->getChildren()->objectAt(i));
            layer->setRotation(layer->getRotation() + (i % 2 == 0 ? 30.0f : -30.0f));
        }
        const std::vector<Rgba8> keptNow = picture(true);
        EXPECT_EQ(canvas.underLayerDraws(), whole + (partsOnly ? 0u : 1u));
        EXPECT_EQ(canvas.underLayerPartDraws(), round + (partsOnly ? 1u : 0u));
        EXPECT_EQ(builder_->repaintedPartLastVisit(), partsOnly);
        EXPECT_LE(testing_support::largestChannelDifference(picture(false), keptNow), tolerance);
    }
    game::designerCanvasRedrawsChangedParts = true;
}

// Squares fading in (as after an import) change only the squares' shapes:
// the layer under the lights is drawn again round the hull only, with the
// hull's mask and the squares' layer there, at 5 frames a second as at 60,
// and shows what drawing everything anew shows at the same instant.
// Switched off, every such frame draws the whole layer.
TEST_F(DesignerKeptLayersGlTest, FadingSquaresAreDrawnAgainRoundTheHullOnly) {
    game::DesignModel& model = openSampleMothership();
    ASSERT_FALSE(HasFailure());
    game::DesignerCanvas& canvas = *builder_->canvas();
    ASSERT_FALSE(model.grid().hullSquares().empty());

    for (const int framesASecond : {5, 60}) {
        for (const bool apart : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << framesASecond << " frames a second, shapes " << (apart ? "apart" : "whole"));
            game::designerCanvasRedrawsChangedShapes = apart;
            picture(true);
            for (game::BuildSquare* square : model.grid().hullSquares()) {
                square->insideHullTime = builder_->windowClock;
            }
            const uint32_t whole = canvas.underLayerDraws();
            const uint32_t round = canvas.underLayerPartDraws();
            // Two-thirds into the fade.
            const float seconds = 1.0f / static_cast<float>(framesASecond);
            const int frames = static_cast<int>(std::lround(0.4f / seconds));
            for (int i = 0; i < frames; ++i) {
                shownFrame(seconds);
            }
            if (apart) {
                EXPECT_EQ(canvas.underLayerDraws(), whole);
                EXPECT_EQ(canvas.underLayerPartDraws(), round + static_cast<uint32_t>(frames));
            } else {
                EXPECT_EQ(canvas.underLayerDraws(), whole + static_cast<uint32_t>(frames));
            }
            const std::vector<Rgba8> keptNow = window_->pixels();
            EXPECT_LE(testing_support::largestChannelDifference(picture(false), keptNow), tolerance);
            // The fade ends.
            advance(1.0f);
        }
    }
}

}  // namespace
