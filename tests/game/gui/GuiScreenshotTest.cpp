/*
 * Renders a framed panel and a dialog over a patterned scene, saves the result as a PNG and checks
 * a few pixels rather than comparing with a stored picture. The fixture fixes the canvas size and
 * paints the backdrop, which serves both as scene content and, drawn alone, as the unblurred
 * reference. The test needs a strict order: decor before the window it belongs to, windows
 * registered before the blur is set up, and one scene draw before the blur pass and another after
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/gui/AAScene.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/InterfaceColors.h"
#include "game/gui/NodeHelpers.h"
#include "game/gui/TexturedLayer.h"

using engine::Point;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

class GuiScreenshotTest : public DirectorGlTest {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp; backdrop() uses the same two values, so the picture covers
        // the canvas exactly.
        width = 640;
        height = 400;
        DirectorGlTest::SetUp();
    }

    // A busy backdrop: a dusk gradient crossed by bright diagonal bands and
    // a few discs, so the blur behind the windows shows.
    static engine::Sprite* backdrop() {
        return pictureSprite(width, height, [](int x, int y) {
            // Bands repeat every 48 pixels of x + y and are 10 wide; discs of radius 30 sit at the
            // centre of each 160-pixel tile.
            const float band = std::fmod(static_cast<float>(x + y), 48.0f) < 10.0f ? 1.0f : 0.0f;
            const float dx = static_cast<float>(x % 160) - 80.0f;
            const float dy = static_cast<float>(y % 160) - 80.0f;
            const float disc = dx * dx + dy * dy < 30.0f * 30.0f ? 1.0f : 0.0f;
            // Clamped before the cast because channels can overflow a byte: red at y = 399 on a
            // band inside a disc sums to about 350.
            const auto channel = [](float v) { return static_cast<uint8_t>(std::fmin(v, 255.0f)); };
            return Rgba8{channel(30.0f + 0.2f * static_cast<float>(y) + 150.0f * band + 90.0f * disc),
                         channel(20.0f + 120.0f * band + 40.0f * disc), channel(60.0f + 0.3f * static_cast<float>(x)),
                         255};
        });
    }
};

}  // namespace

TEST_F(GuiScreenshotTest, DecoratedWindowWithADialogOverABlurredScene) {
    game::initInterfaceColors();
    game::AAScene* scene = game::AAScene::create();
    scene->addChild(backdrop());
    scene->setShockwaveShader(false);

    auto* layer = new game::TexturedLayer();
    ASSERT_TRUE(layer->init());
    engine::autoreleased(layer);
    scene->addChildWithZ(layer, 1);

    // A panel frame as the game's panels build them: notches in the middle of
    // the long sides, diagonal strokes in the corners, dots and crosses.
    engine::Node* panel = engine::Node::create();
    panel->setPosition(Point(40, 60));
    const float w = 330.0f;
    const float h = 240.0f;
    // With w = 330 and h = 240 the top edge dips 4 units, from x = 105 to x = 225.
    std::vector<Point> outline = {{0, 0},        {0, h},         {w / 2 - 60, h}, {w / 2 - 56, h - 4},
                                  {w / 2 + 56, h - 4}, {w / 2 + 60, h}, {w, h},         {w, 0}};
    game::setNextWindowDecor({{{w, 28}, {w - 28, 0}, 0},
                              {{28, 0}, {0, 28}, 0},
                              {{w - 28, h}, {w, h - 28}, 0},
                              {{0, h - 28}, {28, h}, 0}},
                             game::InterfaceColors::cyan);
    game::NextWindowStyle& style = game::NextWindowStyle::instance();
    style.decorPoints = {Point(20, h - 14), Point(32, h - 14), Point(44, h - 14)};
    style.decorPointRadius = 3.5f;
    // Positions and kinds pair up by index, so both lists need the same length.
    style.crossPositions = {Point(w - 20, 60), Point(w - 20, 90), Point(w - 20, 120)};
    style.crossKinds = {0, 1, 1};
    game::GuiWindow* frame = game::GuiWindow::create(outline.data(), static_cast<int>(outline.size()), 8.0f,
                                                     game::InterfaceColors::cyan, game::InterfaceColors::panelFill, "");
    ASSERT_NE(frame, nullptr);
    frame->setTag(game::GuiWindowFrameTag);
    panel->addChild(frame);
    game::createLabel("futurism_24p.fnt", "FLEET", Point(0, 1), Point(20, h - 24), panel, game::noZOrder, 1.0f)
        ->setColor(engine::RgbColor{255, 193, 23});
    layer->addChild(panel);
    layer->addBlurWindow(panel);

    game::ConfirmDialog* dialog = game::ConfirmDialog::create(panel, "Are you sure?");
    ASSERT_NE(dialog, nullptr);
    dialog->setPosition(Point(220, 170));
    layer->addChild(dialog);
    layer->addBlurWindow(dialog);
    layer->initGuiBlur(scene->getSceneTarget());

    const std::vector<Rgba8> plain = draw(scene);  // the scene's first picture, blurred next
    layer->renderGuiBlur();
    const std::vector<Rgba8> pixels = draw(scene);
    savePng(pixels, "gui_window_dialog_screenshot.png");

    // Far from the windows and their glows the scene is untouched.
    const std::vector<Rgba8> background = draw(backdrop());
    EXPECT_EQ(at(pixels, 620, 20), at(background, 620, 20));
    EXPECT_EQ(at(pixels, 5, 390), at(background, 5, 390));
    // Inside the dialog the bands are blurred away: neighbouring pixels
    // across a band differ far less than in the scene.
    int sceneSpread = 0;
    int shownSpread = 0;
    // Sixty steps exceed the 48-pixel band period, so the row must cross band edges, and this
    // stretch lies between discs. Each edge moves red by 150 in the scene; the blurred total must
    // stay under a third of the scene's.
    for (int x = 460; x < 520; ++x) {
        sceneSpread += std::abs(at(background, x, 210).r - at(background, x + 1, 210).r);
        shownSpread += std::abs(at(pixels, x, 210).r - at(pixels, x + 1, 210).r);
    }
    EXPECT_LT(shownSpread * 3, sceneSpread);
    // Guards against a blur pass that leaves the picture unchanged.
    EXPECT_NE(plain, pixels);
}
