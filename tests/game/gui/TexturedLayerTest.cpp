#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "DirectorGlFixture.h"
#include "engine/base/Object.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "game/gui/GuiWidget.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TexturedLayer.h"
#include "game/shell/GameSettings.h"
#include "support/LogCapture.h"
#include "support/PixelDifference.h"

using engine::Point;
using gui_test::DirectorGlTest;
using gui_test::Rgba8;

namespace {

const engine::RgbColor cyan{19, 217, 246};
const engine::RgbColor panelFill{0, 68, 117};

// A widget whose fade level the test sets.
class FadingWidget : public game::GuiWidget {
public:
    static FadingWidget* create() {
        auto* widget = new FadingWidget();
        widget->init();
        return engine::autoreleased(widget);
    }
    void setRatio(float ratio) { setAlphaRatio(ratio); }
};

struct Box {
    int count = 0;
    int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
};

// A layer whose bottom texture is opaque; the test says where that changed
// between two visits (unknown unless told).
class OpaqueLayer : public game::TexturedLayer {
public:
    bool changeKnown = false;
    engine::Rect changed;
    bool changedAny = false;

    // Whether the last visit's repainted boxes hold the point.
    bool repaintedAt(float x, float y) const {
        for (const engine::Rect& box : getRepaintedBoxes()) {
            if (box.containsPoint(engine::Point(x, y))) {
                return true;
            }
        }
        return false;
    }

protected:
    bool bottomIsOpaque() const override { return true; }
    bool takeBottomChange(engine::Rect& box, bool& any) override {
        box = changed;
        any = changedAny;
        return changeKnown;
    }
};

// A layer whose bottom texture's program the test calls at rest or not (a
// window's transition).
class TransitionLayer : public game::TexturedLayer {
public:
    bool atRest = true;

protected:
    bool bottomProgramShowsTexels() const override { return atRest; }
};

class TexturedLayerTest : public DirectorGlTest {
protected:
    static game::TexturedLayer* newLayer() {
        auto* layer = new game::TexturedLayer();
        EXPECT_TRUE(layer->init());
        return engine::autoreleased(layer);
    }

    // An opaque picture over the whole target, every pixel unlike its
    // neighbours, read with linear filtering where it is drawn.
    static engine::RenderTexture* opaquePicture() {
        engine::RenderTexture* picture = engine::RenderTexture::createWithSize(width, height);
        picture->getTexture()->useLinearFiltering();
        picture->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        picture->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        pictureSprite(width, height, [](int x, int y) {
            return Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y), 255};
        })->visit();
        picture->endCapture();
        return picture;
    }

    // The scene's last picture: red with green stripes 2 pixels wide above
    // y = 80, blue with the same stripes below.
    engine::RenderTexture* sceneSource(uint8_t red) {
        engine::RenderTexture* source = engine::RenderTexture::createWithSize(width, height);
        engine::Sprite* picture = pictureSprite(width, height, [red](int x, int y) {
            const uint8_t stripe = (x / 2) % 2 == 0 ? 255 : 0;
            return y >= 80 ? Rgba8{red, stripe, 0, 255} : Rgba8{0, stripe, 200, 255};
        });
        source->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        picture->visit();
        source->endCapture();
        return source;
    }

    // A panel at `at` (by default (30, 90)) holding a 100 x 30 frame (112 x
    // 42 with its margin).
    static engine::Node* framedPanel(Point at = Point(30, 90)) {
        engine::Node* panel = engine::Node::create();
        panel->setPosition(at);
        game::GuiWindow* frame =
            game::GuiWindow::createWithSize(0, 0, 0, 0, cyan, panelFill, 1.0f, 0, 100.0f, 30.0f, "");
        frame->setTag(game::GuiWindowFrameTag);
        panel->addChild(frame);
        return panel;
    }

    // Where the mask holds anything.
    static Box maskBox(game::TexturedLayer* layer) {
        engine::Image* image = layer->getCaptureTexture()->readBackImage(false);
        Box box;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                if (image->getData()[(static_cast<std::size_t>(y) * image->getWidth() + x) * 4 + 3] > 0) {
                    ++box.count;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        }
        image->release();
        return box;
    }

    static std::vector<uint8_t> maskPixels(game::TexturedLayer* layer) {
        engine::Image* image = layer->getCaptureTexture()->readBackImage(false);
        std::vector<uint8_t> pixels(image->getData(),
                                    image->getData() + static_cast<std::size_t>(image->getWidth()) *
                                                           static_cast<std::size_t>(image->getHeight()) * 4);
        image->release();
        return pixels;
    }
};

}  // namespace

TEST_F(TexturedLayerTest, ChildrenReachTheFrameThroughTheLayerTexture) {
    game::TexturedLayer* layer = newLayer();
    engine::RenderTexture* texture = layer->getLayerTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isSkipInLayerTexture());
    EXPECT_EQ(texture->getParent(), layer);

    engine::Sprite* above = solidSprite(20, 20, Rgba8{200, 0, 0, 255});
    above->setPosition(Point(10, 10));
    engine::Sprite* below = solidSprite(40, 40, Rgba8{0, 0, 200, 255});
    below->setPosition(Point(0, 0));
    layer->addChildWithZ(above, 1);
    layer->addChildWithZ(below, -2);
    layer->renderGuiBlur();  // never built: nothing happens

    std::vector<Rgba8> pixels = draw(layer);
    EXPECT_EQ(at(pixels, 15, 15), (Rgba8{200, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 35, 35), (Rgba8{0, 0, 200, 255}));
    EXPECT_EQ(at(pixels, 100, 100), (Rgba8{0, 0, 0, 0}));

    // The layer is drawn once through its own transform.
    layer->setPosition(Point(50, 20));
    pixels = draw(layer);
    EXPECT_EQ(at(pixels, 65, 35), (Rgba8{200, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 15, 15), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(at(pixels, 125, 55), (Rgba8{0, 0, 0, 0}));
}

TEST_F(TexturedLayerTest, RegisteredWindowShowsTheBlurredSceneOnlyInsideItsFrame) {
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    engine::Node* panel = framedPanel();
    layer->addChild(panel);
    layer->addBlurWindow(panel);
    testing_support::LogCapture log;
    layer->initGuiBlur(source);
    EXPECT_TRUE(log.contains("blur_alpha_u_loc: "));
    ASSERT_NE(layer->getMergeTexture(), nullptr);
    EXPECT_EQ(layer->getMergeTexture()->getZOrder(), -1);

    layer->renderGuiBlur();
    // Without the window itself only the blurred scene is left to see.
    panel->setVisible(false);
    const std::vector<Rgba8> pixels = draw(layer);

    // The frame's body spans (36, 96) to (136, 126) on screen.
    for (int x = 50; x < 120; x += 7) {
        const Rgba8 inside = at(pixels, x, 110);
        EXPECT_NEAR(inside.r, 200, 12) << x;
        EXPECT_NEAR(inside.g, 128, 40) << x;  // the stripes are blurred together
        EXPECT_LT(inside.b, 12) << x;         // the blue half lies far below
        EXPECT_EQ(inside.a, 255) << x;
    }
    for (const Point p : {Point(180, 110), Point(80, 60), Point(80, 150), Point(10, 110)}) {
        EXPECT_EQ(at(pixels, static_cast<int>(p.x), static_cast<int>(p.y)), (Rgba8{0, 0, 0, 0})) << p.x << "," << p.y;
    }

    // Frozen, the last blurred picture stays whatever the scene shows now.
    layer->setBlurFrozen(true);
    engine::Sprite* green = solidSprite(width, height, Rgba8{0, 255, 0, 255});
    source->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    green->visit();
    source->endCapture();
    layer->renderGuiBlur();
    EXPECT_EQ(draw(layer), pixels);
    layer->setBlurFrozen(false);
    panel->setVisible(true);
    layer->renderGuiBlur();
    panel->setVisible(false);
    EXPECT_EQ(at(draw(layer), 80, 110), (Rgba8{0, 255, 0, 255}));
}

TEST_F(TexturedLayerTest, BlurIsBuiltOnlyOnceAndOnlyWhenTheSettingIsOn) {
    engine::RenderTexture* source = sceneSource(200);
    game::GameSettings::instance().renderGuiBlur = false;
    game::TexturedLayer* off = newLayer();
    off->initGuiBlur(source);
    EXPECT_EQ(off->getCaptureTexture(), nullptr);
    EXPECT_EQ(off->getMergeTexture(), nullptr);
    off->renderGuiBlur();
    EXPECT_EQ(at(draw(off), 10, 10), (Rgba8{0, 0, 0, 0}));

    game::GameSettings::instance().renderGuiBlur = true;
    game::TexturedLayer* on = newLayer();
    on->initGuiBlur(source);
    engine::RenderTexture* merge = on->getMergeTexture();
    testing_support::LogCapture log;
    on->initGuiBlur(source);
    EXPECT_TRUE(log.contains("GUI BLUR ALREADY INITIALIZED FOR LAYER!"));
    EXPECT_EQ(on->getMergeTexture(), merge);
}

TEST_F(TexturedLayerTest, MaskTakesTheFramesOfVisibleRegisteredPanels) {
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    layer->initGuiBlur(source);

    engine::Node* panel = framedPanel();
    layer->addChild(panel);
    layer->addBlurWindow(panel);
    layer->renderGuiBlur();
    const Box framed = maskBox(layer);
    EXPECT_GT(framed.count, 2000);
    // Inside the frame's outline, glow left out.
    EXPECT_GE(framed.left, 34);
    EXPECT_LE(framed.right, 138);
    EXPECT_GE(framed.bottom, 94);
    EXPECT_LE(framed.top, 128);

    // Registered twice, removed once: still drawn; removed again: gone.
    layer->addBlurWindow(panel);
    layer->removeBlurWindow(panel);
    ASSERT_EQ(layer->getBlurWindows().size(), 1u);
    engine::Node* stranger = engine::Node::create();
    layer->removeBlurWindow(stranger);
    EXPECT_EQ(layer->getBlurWindows().size(), 1u);
    layer->renderGuiBlur();
    EXPECT_EQ(maskBox(layer).count, framed.count);

    // A hidden parent keeps the frame out; so does an invisible layer.
    panel->setVisible(false);
    layer->renderGuiBlur();
    EXPECT_EQ(maskBox(layer).count, 0);
    panel->setVisible(true);

    // The panel's own scale counts unless the HUD scale asks for the blur
    // scale the panel recorded.
    panel->setScale(0.5f);
    panel->setBlurScale(0.5f);
    layer->renderGuiBlur();
    EXPECT_EQ(maskBox(layer).count, framed.count);  // hudScale -1: the frame's own scale (1)
    game::hudScale = 0.5f;
    layer->renderGuiBlur();
    const Box scaled = maskBox(layer);
    EXPECT_LT(scaled.count, framed.count / 3);
    EXPECT_LE(scaled.right, 30 + 6 + 56);
    game::hudScale = -1.0f;
    panel->setScale(1.0f);

    // Whatever happened, the frame is back where it was.
    game::GuiWindow* frame = static_cast<game::GuiWindow*>(panel->findChildByTag(game::GuiWindowFrameTag));
    EXPECT_EQ(frame->getPosition(), Point(0, 0));
    EXPECT_EQ(frame->getScale(), 1.0f);
    EXPECT_TRUE(frame->getGlow()->isVisible());
    layer->removeBlurWindow(panel);
    EXPECT_TRUE(layer->getBlurWindows().empty());
}

TEST_F(TexturedLayerTest, PanelsWithoutFramesAndFadingWidgets) {
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    layer->initGuiBlur(source);

    // No frame child: the panel is drawn whole.
    engine::Node* bare = engine::Node::create();
    bare->setPosition(Point(100, 20));
    bare->addChild(solidSprite(10, 10, Rgba8{255, 255, 255, 255}));
    layer->addChild(bare);
    layer->addBlurWindow(bare);
    layer->renderGuiBlur();
    const Box box = maskBox(layer);
    EXPECT_EQ(box.count, 100);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.bottom, 20);
    layer->removeBlurWindow(bare);

    FadingWidget* widget = FadingWidget::create();
    widget->addChild(solidSprite(10, 10, Rgba8{255, 255, 255, 255}));
    widget->setPosition(Point(5, 5));
    layer->addChild(widget);
    layer->addBlurWindow(widget);
    struct Case {
        float ratio;
        int count;
    };
    for (const Case c : {Case{0.99f, 0}, Case{1.0f, 100}}) {
        widget->setRatio(c.ratio);
        layer->renderGuiBlur();
        EXPECT_EQ(maskBox(layer).count, c.count) << c.ratio;
        EXPECT_EQ(widget->getPosition(), Point(5, 5));
    }
}

// The passes run only about the panels, yet each panel shows what a blur of
// the whole screen would: sharp edges in the scene just outside a panel
// (within the blur's reach) blur into it alike.
TEST_F(TexturedLayerTest, EachPanelsBackdropMatchesTheWholeScreensBlur) {
    engine::RenderTexture* source = engine::RenderTexture::createWithSize(width, height);
    engine::Sprite* picture = pictureSprite(width, height, [](int x, int y) {
        return Rgba8{static_cast<uint8_t>(x < 33 ? 200 : 0), static_cast<uint8_t>(y < 90 ? 255 : 0),
                     static_cast<uint8_t>(x < 33 ? 0 : 200), 255};
    });
    source->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
    picture->visit();
    source->endCapture();

    // Two panels far enough apart to keep boxes of their own; the second
    // layer also has a panel over the whole screen, so its passes run
    // everywhere.
    const auto blurredLayer = [source](bool wholeScreen) {
        game::TexturedLayer* layer = newLayer();
        layer->initGuiBlur(source);
        std::vector<engine::Node*> panels{framedPanel(), framedPanel(Point(120, 0))};
        if (wholeScreen) {
            engine::Node* cover = engine::Node::create();
            cover->addChild(solidSprite(width, height, Rgba8{255, 255, 255, 255}));
            panels.push_back(cover);
        }
        for (engine::Node* panel : panels) {
            layer->addChild(panel);
            layer->addBlurWindow(panel);
        }
        layer->renderGuiBlur();
        for (engine::Node* panel : panels) {
            panel->setVisible(false);
        }
        return layer;
    };
    game::TexturedLayer* boxed = blurredLayer(false);
    game::TexturedLayer* whole = blurredLayer(true);
    EXPECT_EQ(boxed->getBlurBoxes().size(), 2u);
    EXPECT_EQ(whole->getBlurBoxes().size(), 1u);
    const std::vector<Rgba8> boxedPixels = draw(boxed);
    const std::vector<Rgba8> wholePixels = draw(whole);

    // The frames' bodies: (36, 96) to (136, 126) and (126, 6) to (226, 36).
    int compared = 0;
    for (const auto& [x0, y0] : {std::pair(36, 96), std::pair(126, 6)}) {
        for (int y = y0 + 2; y < y0 + 28; y += 3) {
            for (int x = x0 + 2; x < x0 + 98; x += 3) {
                const Rgba8 a = at(boxedPixels, x, y);
                const Rgba8 b = at(wholePixels, x, y);
                ASSERT_NEAR(a.r, b.r, 1) << x << "," << y;
                ASSERT_NEAR(a.g, b.g, 1) << x << "," << y;
                ASSERT_NEAR(a.b, b.b, 1) << x << "," << y;
                ASSERT_EQ(a.a, 255) << x << "," << y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 500);
    // The edges did blur in: red beside the left edge, green near the bottom.
    EXPECT_GT(at(boxedPixels, 38, 110).r, 20);
    EXPECT_GT(at(boxedPixels, 80, 97).g, 20);
    // Between the panels nothing is drawn.
    EXPECT_EQ(at(boxedPixels, 60, 70), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(at(boxedPixels, 200, 80), (Rgba8{0, 0, 0, 0}));
}

// A panel slid over another one hides the lower panel's content behind its
// own blurred backdrop, as it hides the scene; where it does not reach, the
// lower panel shows as before. Panels apart from each other need no second
// backdrop.
TEST_F(TexturedLayerTest, APanelOverAnotherHidesTheLowerPanelsContent) {
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    layer->initGuiBlur(source);

    // Lower frame body (36, 96) to (136, 126), a white mark on it from x 70
    // to 110; the upper body (86, 101) to (186, 131), drawn later; one more
    // body at (6, -2) to (106, 28), apart from them.
    engine::Node* lower = framedPanel();
    engine::Sprite* mark = solidSprite(40, 10, Rgba8{255, 255, 255, 255});
    mark->setPosition(Point(40, 10));
    lower->addChildWithZ(mark, 5);
    engine::Node* upper = framedPanel(Point(80, 95));
    engine::Node* apart = framedPanel(Point(0, -8));
    layer->addChildWithZ(lower, 1);
    layer->addChildWithZ(apart, 1);
    layer->addBlurWindow(lower);
    layer->addBlurWindow(apart);
    layer->renderGuiBlur();
    draw(layer);
    EXPECT_EQ(layer->getPanelBackdropCount(), 0) << "no panel over another yet";

    layer->addChildWithZ(upper, 2);
    layer->addBlurWindow(upper);
    layer->renderGuiBlur();
    const std::vector<Rgba8> covered = draw(layer);
    savePng(covered, "textured_layer_panel_over_panel.png");
    EXPECT_EQ(layer->getPanelBackdropCount(), 1);
    mark->setVisible(false);
    layer->renderGuiBlur();
    const std::vector<Rgba8> unmarked = draw(layer);
    mark->setVisible(true);

    // Inside the upper body the mark is gone; left of it the mark shows.
    for (int x = 92; x < 108; x += 3) {
        EXPECT_EQ(at(covered, x, 105), at(unmarked, x, 105)) << x;
    }
    EXPECT_EQ(at(covered, 75, 105), (Rgba8{255, 255, 255, 255}));
    // The upper panel looks the same over the lower one as over the scene
    // alone: above the lower body and beyond it, where the lower glow was
    // (the whole panel gets its own backdrop).
    layer->removeBlurWindow(lower);
    lower->setVisible(false);
    layer->renderGuiBlur();
    const std::vector<Rgba8> alone = draw(layer);
    for (const auto& [x, y] : {std::pair(100, 110), std::pair(130, 120), std::pair(160, 110)}) {
        const Rgba8 a = at(covered, x, y);
        const Rgba8 b = at(alone, x, y);
        EXPECT_NEAR(a.r, b.r, 2) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 2) << x << "," << y;
        EXPECT_NEAR(a.b, b.b, 2) << x << "," << y;
    }
    // The layer's frames are where they were.
    EXPECT_EQ(upper->findChildByTag(game::GuiWindowFrameTag)->getPosition(), Point(0, 0));
}

// A layer whose lowest child is a screen-size render texture (the galaxy
// map's picture) starts as a copy of it while it stands as it is; in every
// case the layer shows what clearing it and drawing the texture shows.
TEST_F(TexturedLayerTest, ALayerStartsAsACopyOfItsBottomTextureOnlyWhereThatDrawsTheSame) {
    struct Case {
        const char* name;
        std::function<void(TransitionLayer&, engine::RenderTexture&)> change;
        bool copied;
    };
    const Case cases[] = {
        {"standing as it is", [](TransitionLayer&, engine::RenderTexture&) {}, true},
        {"moved a point", [](TransitionLayer&, engine::RenderTexture& bottom) {
             bottom.setPosition(bottom.getPosition() + Point(1, 0));
         }, false},
        {"half transparent", [](TransitionLayer&, engine::RenderTexture& bottom) {
             bottom.getSprite()->setOpacity(128);
         }, false},
        {"tinted", [](TransitionLayer&, engine::RenderTexture& bottom) {
             bottom.getSprite()->setColor(engine::RgbColor{255, 128, 255});
         }, false},
        {"in a transition", [](TransitionLayer& layer, engine::RenderTexture&) { layer.atRest = false; }, false},
        {"with a picture under it", [](TransitionLayer& layer, engine::RenderTexture&) {
             layer.addChildWithZ(solidSprite(50, 50, Rgba8{0, 90, 0, 255}), -20);
         }, false},
        {"hidden", [](TransitionLayer&, engine::RenderTexture& bottom) { bottom.setVisible(false); }, false},
    };
    // Translucent, every pixel its own; a translucent panel over it.
    const auto pictureLayer = [](bool named, const Case& c) {
        auto* layer = engine::autoreleased(new TransitionLayer());
        EXPECT_TRUE(layer->init());
        engine::RenderTexture* bottom = engine::RenderTexture::createWithSize(width, height);
        bottom->getTexture()->useLinearFiltering();
        bottom->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        bottom->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        pictureSprite(width, height, [](int x, int y) {
            return Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, static_cast<uint8_t>((x * 7 + y) % 256)};
        })->visit();
        bottom->endCapture();
        layer->addChildWithZ(bottom, -10);
        engine::Sprite* panel = solidSprite(60, 40, Rgba8{200, 40, 0, 128});
        panel->setPosition(Point(30, 30));
        layer->addChild(panel);
        if (named) {
            layer->setBottomTexture(bottom);
        }
        c.change(*layer, *bottom);
        return layer;
    };
    for (const Case& c : cases) {
        const std::vector<Rgba8> drawn = draw(pictureLayer(false, c));
        TransitionLayer* named = pictureLayer(true, c);
        const std::vector<Rgba8> copied = draw(named);
        EXPECT_EQ(named->copiedBottomLastVisit(), c.copied) << c.name;
        EXPECT_TRUE(copied == drawn) << c.name;
    }
}

// A sprite faded to nothing (a hint faded out) changes no pixel: the layer
// texture is not shown over it, and the frame is the one the texture shown
// whole gives. One that still draws when faded (its opacity not scaling its
// colour) or with a visible child keeps its box.
TEST_F(TexturedLayerTest, ASpriteFadedToNothingAddsNoShownBox) {
    struct Case {
        const char* name;
        std::function<void(engine::Sprite&)> fade;
        bool shownOver;
    };
    const Case cases[] = {
        {"faded", [](engine::Sprite& s) {
             s.setBlendFunc(engine::blendPremultiplied);
             s.setOpacityModifiesColor(true);
             s.setOpacity(0);
         }, false},
        {"faded, additive by alpha", [](engine::Sprite& s) {
             s.setBlendFunc(engine::blendAdditive);
             s.setOpacityModifiesColor(false);
             s.setOpacity(0);
         }, false},
        {"faded, colour kept", [](engine::Sprite& s) {
             s.setBlendFunc(engine::blendPremultiplied);
             s.setOpacityModifiesColor(false);
             s.setOpacity(0);
         }, true},
        {"faded, its text too", [](engine::Sprite& s) {
             s.setBlendFunc(engine::blendPremultiplied);
             s.setOpacityModifiesColor(true);
             s.setOpacity(0);
             engine::LabelBMFont* text = engine::LabelBMFont::createFromText("faded", "futurism_19p.fnt");
             ASSERT_NE(text, nullptr);
             text->setOpacity(0);
             text->setPosition(Point(-60, 10));
             s.addChild(text);
         }, false},
        {"faded, its child shown", [](engine::Sprite& s) {
             s.setOpacity(0);
             engine::Sprite* child = solidSprite(10, 10, Rgba8{0, 200, 0, 255});
             s.addChild(child);
         }, true},
        {"shown", [](engine::Sprite&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TexturedLayer* layer = newLayer();
        engine::Sprite* panel = solidSprite(20, 20, Rgba8{200, 0, 0, 255});
        panel->setPosition(Point(10, 10));
        layer->addChild(panel);
        engine::Sprite* hint = solidSprite(30, 20, Rgba8{0, 0, 200, 255});
        hint->setPosition(Point(150, 100));
        c.fade(*hint);
        layer->addChild(hint);
        const std::vector<Rgba8> boxed = draw(layer);
        // The panel's box ends well left of x = 60.
        bool over = false;
        for (const engine::Rect& box : layer->getShownBoxes()) {
            over = over || box.getMaxX() > 60.0f;
        }
        EXPECT_EQ(over, c.shownOver);
        game::layerTextureShownWhole = true;
        const std::vector<Rgba8> whole = draw(layer);
        game::layerTextureShownWhole = false;
        EXPECT_EQ(boxed, whole);
    }
}

// A layer whose bottom is opaque draws it straight onto the target: blitted
// where it lies on the target's pixels one to one, drawn through its sprite
// anywhere else, the frame the copy gives either way (the panel over it is a
// premultiplied picture; see TexturedLayer.h for one blended by its alpha).
TEST_F(TexturedLayerTest, AnOpaqueBottomIsBlittedOnlyWhereItLiesOnTheTargetsPixels) {
    struct Case {
        const char* name;
        std::function<void(game::TexturedLayer&)> change;
        bool blitted;
    };
    const Case cases[] = {
        {"in place", [](game::TexturedLayer&) {}, true},
        {"moved a point", [](game::TexturedLayer& layer) { layer.setPosition(Point(1, 0)); }, false},
        // Upside down, and turned half round: still on whole pixels, but
        // not as a copy lays them.
        {"flipped", [](game::TexturedLayer& layer) {
             layer.setPosition(Point(0, static_cast<float>(height)));
             layer.setScaleY(-1.0f);
         }, false},
        {"turned", [](game::TexturedLayer& layer) {
             layer.setPosition(Point(static_cast<float>(width), static_cast<float>(height)));
             layer.setRotation(180.0f);
         }, false},
    };
    const auto pictureLayer = [](bool named, const Case& c) {
        game::TexturedLayer* layer = named ? engine::autoreleased(new OpaqueLayer()) : newLayer();
        EXPECT_TRUE(!named || layer->init());
        engine::RenderTexture* bottom = opaquePicture();
        layer->addChildWithZ(bottom, -10);
        engine::Sprite* panel = solidSprite(60, 40, Rgba8{20, 60, 100, 160});
        panel->setBlendFunc(engine::blendPremultiplied);
        panel->setPosition(Point(50, 40));
        layer->addChild(panel);
        if (named) {
            layer->setBottomTexture(bottom);
        }
        c.change(*layer);
        return layer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgba8> drawn = draw(pictureLayer(false, c));
        game::TexturedLayer* named = pictureLayer(true, c);
        EXPECT_TRUE(named->bottomCoversLayer());
        const std::vector<Rgba8> shown = draw(named);
        EXPECT_TRUE(named->bottomDrawnStraightLastVisit());
        EXPECT_EQ(named->bottomBlittedLastVisit(), c.blitted);
        EXPECT_EQ(named->layerBlittedLastVisit(), c.blitted);
        EXPECT_TRUE(shown == drawn);
        // Shown in the panel's box only, unless copied whole over the copy
        // of the bottom it holds.
        EXPECT_EQ(named->getShownBoxes().empty(), named->layerCopiedWholeLastVisit());
    }
    // The older way: the texture shown whole over the copy, nothing drawn
    // straight, nothing covered.
    game::layerBottomCopiedIn = true;
    game::TexturedLayer* copying = pictureLayer(true, cases[0]);
    EXPECT_FALSE(copying->bottomCoversLayer());
    const std::vector<Rgba8> copied = draw(copying);
    EXPECT_TRUE(copying->copiedBottomLastVisit());
    EXPECT_FALSE(copying->bottomDrawnStraightLastVisit());
    EXPECT_TRUE(copying->getShownBoxes().empty());
    EXPECT_TRUE(copied == draw(pictureLayer(false, cases[0])));
    game::layerBottomCopiedIn = false;
}

// Over an opaque bottom blitted in place the layer texture is copied onto the
// target in its boxes too. A panel of a premultiplied picture gives the frame
// the blended texture gave; one blending its own alpha (which left the
// texture less than opaque, the bottom showing through twice) now gives its
// pixels over the bottom once, and the frame stays opaque. A layer texture
// shown faded, or inside a scissor, is blended as before.
TEST_F(TexturedLayerTest, OverAnOpaqueBottomTheLayerTextureIsCopiedOntoTheTarget) {
    struct Case {
        const char* name;
        engine::BlendFunc panelBlend;
        std::function<void(game::TexturedLayer&)> change;
        bool blitted;
        bool sameAsBlended;
    };
    const auto none = [](game::TexturedLayer&) {};
    const Case cases[] = {
        {"premultiplied panel", engine::blendPremultiplied, none, true, true},
        {"panel blending its alpha", engine::blendStraightAlpha, none, true, false},
        {"texture faded", engine::blendPremultiplied,
         [](game::TexturedLayer& layer) { layer.getLayerTexture()->getSprite()->setOpacity(200); }, false, true},
        {"texture tinted", engine::blendPremultiplied,
         [](game::TexturedLayer& layer) { layer.getLayerTexture()->getSprite()->setColor(engine::RgbColor{255, 0, 0}); },
         false, true},
    };
    const auto pictureLayer = [](const Case& c) {
        auto* layer = engine::autoreleased(new OpaqueLayer());
        EXPECT_TRUE(layer->init());
        engine::RenderTexture* bottom = opaquePicture();
        layer->addChildWithZ(bottom, -10);
        layer->setBottomTexture(bottom);
        engine::Sprite* panel = solidSprite(60, 40, Rgba8{20, 60, 100, 160});
        panel->setBlendFunc(c.panelBlend);
        panel->setPosition(Point(50, 40));
        layer->addChild(panel);
        c.change(*layer);
        return layer;
    };
    const auto panelAt = [](int x, int y) { return x >= 50 && x < 110 && y >= 40 && y < 80; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::layerTextureBlendedOverBottom = true;
        game::TexturedLayer* blendedLayer = pictureLayer(c);
        const std::vector<Rgba8> blended = draw(blendedLayer);
        EXPECT_FALSE(blendedLayer->layerBlittedLastVisit());
        game::layerTextureBlendedOverBottom = false;
        game::TexturedLayer* layer = pictureLayer(c);
        const std::vector<Rgba8> copied = draw(layer);
        EXPECT_TRUE(layer->bottomBlittedLastVisit());
        EXPECT_EQ(layer->layerBlittedLastVisit(), c.blitted);
        if (!layer->layerCopiedWholeLastVisit()) {
            EXPECT_EQ(layer->getShownBoxes().size(), blendedLayer->getShownBoxes().size());
        }
        int apart = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba8 mine = at(copied, x, y);
                const Rgba8 theirs = at(blended, x, y);
                if (mine.r != theirs.r || mine.g != theirs.g || mine.b != theirs.b || mine.a != theirs.a) {
                    ++apart;
                    EXPECT_TRUE(panelAt(x, y)) << x << "," << y;
                }
                if (c.blitted) {
                    ASSERT_EQ(mine.a, 255) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(apart == 0, c.sameAsBlended);
    }
    // Inside a scissor (a frame drawn in boxes) the copy would ignore it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    game::TexturedLayer* scissored = pictureLayer(cases[0]);
    draw(scissored);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(scissored->layerBlittedLastVisit());
}

// Over an opaque bottom the texture is drawn again only where it changed:
// each visit gives the frame a whole drawing gives (drawn right after it, on
// the texture the cut visit left), and draws in the boxes of what changed,
// the children meeting them clipped to them; with the older boxes, grown to
// every child they meet, in those children's boxes too.
TEST_F(TexturedLayerTest, OverAnOpaqueBottomOnlyWhatChangedIsDrawnAgain) {
    for (const bool clipped : {true, false}) {
        SCOPED_TRACE(clipped ? "children clipped" : "boxes grown");
        game::layerRepaintClipsChildren = clipped;
        auto* layer = engine::autoreleased(new OpaqueLayer());
        ASSERT_TRUE(layer->init());
        engine::RenderTexture* bottom = engine::RenderTexture::createWithSize(width, height);
        bottom->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        // Rows y0..y0+rows of the bottom painted anew.
        const auto paintBottom = [bottom](uint8_t shade, int y0, int rows) {
            bottom->beginCapture();
            engine::Sprite* picture = pictureSprite(width, rows, [shade, y0](int x, int y) {
                return Rgba8{static_cast<uint8_t>(x + shade), static_cast<uint8_t>((y + y0) * 3),
                             static_cast<uint8_t>(x ^ (y + y0)), 255};
            });
            picture->setPosition(Point(0.0f, static_cast<float>(y0)));
            picture->visit();
            bottom->endCapture();
        };
        paintBottom(0, 0, height);
        layer->addChildWithZ(bottom, -10);
        layer->setBottomTexture(bottom);
        // Two panels overlapping at x 70..80, a third apart.
        const auto panel = [layer](int x, int y, int w, Rgba8 colour) {
            engine::Sprite* sprite = solidSprite(w, 30, colour);
            sprite->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
            layer->addChild(sprite);
            return sprite;
        };
        engine::Sprite* left = panel(20, 20, 60, Rgba8{20, 60, 100, 160});
        engine::Sprite* middle = panel(70, 30, 40, Rgba8{90, 30, 10, 200});
        engine::Sprite* apart = panel(150, 120, 30, Rgba8{0, 80, 40, 120});
        ASSERT_TRUE(width >= 190 && height >= 160);

        struct Step {
            const char* name;
            std::function<void()> change;
            bool part;
            // Which panels' middles lie in the boxes drawn again.
            bool leftIn, middleIn, apartIn;
        };
        const Step steps[] = {
            {"first visit", [] {}, false, true, true, true},
            {"nothing changed", [] {}, true, false, false, false},
            {"the middle panel recoloured", [middle] { middle->setColor(engine::RgbColor{255, 128, 128}); }, true,
             !clipped, true, false},
            {"the panel apart moved", [apart] { apart->setPosition(Point(155, 110)); }, true, false, false, true},
            {"the bottom changed under the panel apart",
             [&] {
                 paintBottom(40, 100, 60);
                 layer->changeKnown = true;
                 layer->changed = engine::Rect(0.0f, 100.0f, static_cast<float>(width), 60.0f);
                 layer->changedAny = true;
             },
             true, false, false, true},
            {"the bottom changed where it cannot be told", [&] {
                 paintBottom(80, 0, height);
                 layer->changeKnown = false;
             }, false, true, true, true},
            {"a panel hidden", [&] {
                 layer->changeKnown = true;
                 layer->changedAny = false;
                 left->setVisible(false);
             }, true, true, !clipped, false},
            {"a child added", [&] { panel(100, 100, 20, Rgba8{200, 200, 0, 255}); }, false, true, true, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            const std::vector<Rgba8> cut = draw(layer);
            EXPECT_TRUE(layer->layerBlittedLastVisit());
            EXPECT_EQ(layer->repaintedPartLastVisit(), step.part);
            if (step.part) {
                EXPECT_EQ(layer->repaintedAt(50, 35), step.leftIn);
                EXPECT_EQ(layer->repaintedAt(100, 45), step.middleIn);
                EXPECT_EQ(layer->repaintedAt(165, 125), step.apartIn);
            }
            // What the cut visit drew or kept, against a whole drawing over it.
            layer->changeKnown = true;
            layer->changedAny = false;
            game::layerTextureRepaintedWhole = true;
            const std::vector<Rgba8> whole = draw(layer);
            game::layerTextureRepaintedWhole = false;
            EXPECT_FALSE(layer->repaintedPartLastVisit());
            EXPECT_TRUE(cut == whole);
        }
    }
    game::layerRepaintClipsChildren = true;
}

// A plain node holding sprites in opposite corners, over an opaque bottom:
// a change to one sprite draws again round that sprite, not across the
// screen between the two (where a panel stands apart), since the holder
// counts as what it holds; counted as one child (the switch off), the
// holder's box takes the panel in. Either way every visit gives the frame a
// whole drawing gives; a holder hidden or given a child draws whole once.
TEST_F(TexturedLayerTest, AChildOnlyHoldingOthersCountsAsWhatItHolds) {
    ASSERT_TRUE(width >= 190 && height >= 160);
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split ? "held sprites apart" : "the holder as one child");
        game::layerRepaintSplitsHolders = split;
        auto* layer = engine::autoreleased(new OpaqueLayer());
        ASSERT_TRUE(layer->init());
        engine::RenderTexture* bottom = engine::RenderTexture::createWithSize(width, height);
        bottom->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        bottom->beginCapture();
        pictureSprite(width, height, [](int x, int y) {
            return Rgba8{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y), 255};
        })->visit();
        bottom->endCapture();
        layer->addChildWithZ(bottom, -10);
        layer->setBottomTexture(bottom);
        auto* holder = engine::autoreleased(new engine::Node());
        ASSERT_TRUE(holder->init());
        holder->setPosition(Point(5.0f, 5.0f));
        layer->addChild(holder);
        const auto sprite = [](engine::Node* parent, int x, int y, Rgba8 colour) {
            engine::Sprite* made = solidSprite(30, 20, colour);
            made->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
            parent->addChild(made);
            return made;
        };
        engine::Sprite* low = sprite(holder, 10, 10, Rgba8{20, 60, 100, 160});
        engine::Sprite* high = sprite(holder, 150, 120, Rgba8{90, 30, 10, 200});
        sprite(layer, 80, 60, Rgba8{0, 80, 40, 120});
        struct Step {
            const char* name;
            std::function<void()> change;
            bool part;
            // Whether the far sprite and the panel between lie in the boxes.
            bool highIn, panelIn;
        };
        // Split, a holder hidden, shown again or given a child is another
        // list of children: drawn whole; as one child, a changed one.
        const bool asOne = !split;
        const Step steps[] = {
            {"first visit", [] {}, false, true, true},
            {"the low sprite recoloured", [low] { low->setColor(engine::RgbColor{255, 128, 128}); }, true, asOne,
             asOne},
            {"the holder moved", [holder] { holder->setPosition(Point(6.0f, 5.0f)); }, true, true, asOne},
            {"the holder hidden", [holder] { holder->setVisible(false); }, asOne, true, true},
            {"the holder shown", [holder] { holder->setVisible(true); }, asOne, true, true},
            {"a sprite added to the holder", [&] { sprite(holder, 100, 20, Rgba8{200, 200, 0, 255}); }, asOne, true,
             true},
            {"the far sprite faded", [high] { high->setOpacity(90); }, true, true, asOne},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change();
            layer->changeKnown = true;
            layer->changedAny = false;
            const std::vector<Rgba8> cut = draw(layer);
            EXPECT_EQ(layer->repaintedPartLastVisit(), step.part);
            if (step.part) {
                EXPECT_EQ(layer->repaintedAt(170, 135), step.highIn);
                EXPECT_EQ(layer->repaintedAt(95, 70), step.panelIn);
            }
            game::layerTextureRepaintedWhole = true;
            const std::vector<Rgba8> whole = draw(layer);
            game::layerTextureRepaintedWhole = false;
            EXPECT_TRUE(cut == whole);
        }
    }
    game::layerRepaintSplitsHolders = true;
}

// The layer texture read nearest where it lies on the target's pixels one to
// one, linear elsewhere: the same pixels as the linear reads of the older
// way whether in place, moved by half a pixel or scaled, and the texture
// left filtered linearly for whatever reads it next.
TEST_F(TexturedLayerTest, TheLayerTextureIsReadNearestOnlyWhereThatDrawsTheSame) {
    struct Case {
        const char* name;
        std::function<void(game::TexturedLayer&)> change;
    };
    const Case cases[] = {
        {"in place", [](game::TexturedLayer&) {}},
        {"moved half a pixel", [](game::TexturedLayer& layer) { layer.setPosition(Point(0.5f, 0.0f)); }},
        {"scaled", [](game::TexturedLayer& layer) { layer.setScale(1.25f); }},
    };
    const auto pictureLayer = [](const Case& c) {
        game::TexturedLayer* layer = newLayer();
        engine::Sprite* picture = pictureSprite(width, height, [](int x, int y) {
            return Rgba8{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y), 255};
        });
        picture->setPosition(Point(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f));
        layer->addChild(picture);
        c.change(*layer);
        return layer;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::layerTextureReadNearestInPlace = false;
        const std::vector<Rgba8> linear = draw(pictureLayer(c));
        game::layerTextureReadNearestInPlace = true;
        game::TexturedLayer* layer = pictureLayer(c);
        EXPECT_TRUE(draw(layer) == linear);
        GLint filter = 0;
        engine::bindTexture2D(layer->getLayerTexture()->getTexture()->getName());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
    }
}

TEST_F(TexturedLayerTest, TheBlurPassesRunAgainAfterTheirGameTimeOrAtOnceWhenTheBoxesMove) {
    const float keptRefresh = game::guiBlurRefreshSeconds;
    // Between two frames at 60 a second and between two at 30, so that the
    // sums of their times fall clear of it.
    game::guiBlurRefreshSeconds = 0.09f;
    engine::RenderTexture* source = sceneSource(200);
    const auto paint = [source](Rgba8 colour) {
        engine::Sprite* solid = solidSprite(width, height, colour);
        source->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        solid->visit();
        source->endCapture();
    };
    game::TexturedLayer* layer = newLayer();
    engine::Node* panel = framedPanel();
    layer->addChild(panel);
    layer->addBlurWindow(panel);
    layer->initGuiBlur(source);
    // The blurred scene inside the frame, the panel itself left out.
    const auto backdrop = [&] {
        panel->setVisible(false);
        const Rgba8 inside = at(draw(layer), 80, 110);
        panel->setVisible(true);
        return inside;
    };
    const Rgba8 red{200, 0, 0, 255};
    const Rgba8 green{0, 255, 0, 255};

    // The same game time at 60, 30 and 5 frames a second: the passes run
    // again at the first frame past 0.09 s, whatever the frame rate.
    struct Rate {
        float frame;
        int framesToRun;
    };
    for (const Rate rate : {Rate{1.0f / 60.0f, 6}, Rate{1.0f / 30.0f, 3}, Rate{0.2f, 1}}) {
        SCOPED_TRACE(rate.frame);
        paint(red);
        layer->renderGuiBlur(rate.frame);
        layer->renderGuiBlur();  // runs at every call
        EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
        const Rgba8 fresh = backdrop();
        EXPECT_EQ(fresh, red);
        paint(green);
        for (int i = 1; i <= rate.framesToRun; ++i) {
            layer->renderGuiBlur(rate.frame);
            const bool due = i == rate.framesToRun;
            EXPECT_EQ(layer->ranBlurPassesLastRefresh(), due) << "frame " << i;
            EXPECT_EQ(backdrop(), due ? green : fresh) << "frame " << i;
        }
    }

    // A panel that moves gets its backdrop at once; a frame not shown runs
    // nothing, but its time counts.
    paint(red);
    layer->renderGuiBlur();
    paint(green);
    panel->setPosition(Point(31, 90));
    layer->renderGuiBlur(0.01f);
    EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
    EXPECT_EQ(backdrop(), green);
    paint(red);
    engine::Director::instance()->setFrameShown(false);
    layer->renderGuiBlur(0.09f);
    engine::Director::instance()->setFrameShown(true);
    layer->renderGuiBlur(0.01f);
    EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
    EXPECT_EQ(backdrop(), red);

    // Hidden for a moment, the layer blurs afresh when seen again.
    paint(green);
    layer->setVisible(false);
    layer->renderGuiBlur(0.01f);
    layer->setVisible(true);
    layer->renderGuiBlur(0.01f);
    EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
    EXPECT_EQ(backdrop(), green);

    // Without a time to wait, every refresh runs them.
    game::guiBlurRefreshSeconds = 0.0f;
    paint(red);
    layer->renderGuiBlur(0.01f);
    EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
    game::guiBlurRefreshSeconds = keptRefresh;
}

// A panel sliding in over an opaque bottom, past a standing panel, at 5 and
// at 60 frames a second: every frame is the one a layer drawing the blur's
// passes and its texture whole under every panel gives at the same instant,
// and a frame whose passes ran only round the sliding panel does not draw
// the standing one's box again. At 60 a second most frames are such (the
// picture's age runs out every sixth); at 5 every frame runs them whole.
TEST_F(TexturedLayerTest, APanelSlidingPastAStandingOneRepaintsOnlyRoundItself) {
    const auto newOpaqueLayer = [] {
        auto* layer = engine::autoreleased(new OpaqueLayer());
        EXPECT_TRUE(layer->init());
        engine::RenderTexture* bottom = opaquePicture();
        layer->addChildWithZ(bottom, -10);
        layer->setBottomTexture(bottom);
        layer->changeKnown = true;
        return layer;
    };
    struct Rate {
        int fps;
        bool partFrames;
    };
    for (const Rate rate : {Rate{5, false}, Rate{60, true}}) {
        SCOPED_TRACE(rate.fps);
        OpaqueLayer* cut = newOpaqueLayer();
        OpaqueLayer* whole = newOpaqueLayer();
        std::vector<engine::Node*> sliding;
        for (OpaqueLayer* layer : {cut, whole}) {
            // One standing panel far from the slider, one within the passes'
            // reach of it (their reads meet).
            engine::Node* standing = framedPanel(Point(30, 110));
            engine::Node* near = framedPanel(Point(30, 60));
            engine::Node* slider = framedPanel(Point(-100, 10));
            for (engine::Node* panel : {standing, near, slider}) {
                // Without their glows, which reach far enough round them
                // to meet on a layer this small.
                static_cast<game::GuiWindow*>(panel->findChildByTag(game::GuiWindowFrameTag))
                    ->getGlow()
                    ->setVisible(false);
                layer->addChild(panel);
                layer->addBlurWindow(panel);
            }
            layer->initGuiBlur(layer->getLayerTexture());
            sliding.push_back(slider);
        }
        const float frame = 1.0f / static_cast<float>(rate.fps);
        int partFrames = 0;
        int frames = 0;
        for (float t = 0.0f; t < 1.0f; t += frame, ++frames) {
            SCOPED_TRACE(frames);
            const float x = std::round(-100.0f + 220.0f * std::min(t / 0.75f, 1.0f));
            for (engine::Node* slider : sliding) {
                slider->setPosition(Point(x, 10.0f));
            }
            cut->renderGuiBlur(frame);
            const std::vector<Rgba8> cutFrame = draw(cut);
            if (cut->ranPartialBlurPassesLastRefresh()) {
                ++partFrames;
                EXPECT_TRUE(cut->repaintedPartLastVisit());
                EXPECT_TRUE(cut->repaintedAt(std::clamp(x + 50.0f, 1.0f, 239.0f), 25.0f));
                EXPECT_FALSE(cut->repaintedAt(80, 125));
            }
            game::guiBlurRepaintedWholeWhenPanelsMove = true;
            game::layerTextureRepaintedWhole = true;
            whole->renderGuiBlur(frame);
            const std::vector<Rgba8> wholeFrame = draw(whole);
            game::guiBlurRepaintedWholeWhenPanelsMove = false;
            game::layerTextureRepaintedWhole = false;
            EXPECT_LE(testing_support::largestChannelDifference(cutFrame, wholeFrame), 2);
        }
        if (rate.partFrames) {
            EXPECT_GT(partFrames, frames / 2);
        } else {
            EXPECT_EQ(partFrames, 0);
        }
    }
}

// A layer kept while still shows the texture it holds as long as what its
// children draw stands and the blur made no new backdrop; each change below
// draws it again, and the frame is then the one the layer draws with the
// switch off.
TEST_F(TexturedLayerTest, ALayerKeptWhileStillDrawsAgainOnlyWhenWhatItDrawsChanges) {
    const float keptRefresh = game::guiBlurRefreshSeconds;
    // The passes run only when the boxes change, until the end.
    game::guiBlurRefreshSeconds = 1000.0f;
    constexpr float frame = 1.0f / 60.0f;
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    layer->setKeptWhileStill(true);
    engine::Sprite* red = solidSprite(20, 20, Rgba8{200, 0, 0, 255});
    red->setPosition(Point(10, 10));
    layer->addChild(red);
    engine::Node* panel = framedPanel();
    layer->addChild(panel);
    layer->addBlurWindow(panel);
    layer->initGuiBlur(source);
    // A frame as the game draws it: the tick's refresh, then the visit.
    const auto show = [&] {
        layer->renderGuiBlur(frame);
        return draw(layer);
    };
    const auto drawnAgain = [&] {
        game::layerTextureKeptWhileStill = false;
        std::vector<Rgba8> pixels = draw(layer);
        game::layerTextureKeptWhileStill = true;
        return pixels;
    };
    show();
    std::vector<Rgba8> still = show();
    EXPECT_TRUE(layer->keptLastVisit());
    EXPECT_EQ(still, drawnAgain());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    engine::Sprite* added = solidSprite(8, 8, Rgba8{0, 0, 200, 255});
    added->retain();
    const Change changes[] = {
        {"opacity", [&] { red->setOpacity(128); }},
        {"colour", [&] { red->setColor(engine::RgbColor{0, 255, 0}); }},
        {"place", [&] { red->setPosition(Point(12, 10)); }},
        {"scale", [&] { red->setScale(1.5f); }},
        {"texture rectangle", [&] { red->setTextureRect(engine::Rect(0, 0, 10, 20)); }},
        {"a child added", [&] { layer->addChild(added); }},
        {"a child hidden", [&] { added->setVisible(false); }},
        {"the panel moved", [&] { panel->setPosition(Point(34, 90)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        const std::vector<Rgba8> changed = show();
        EXPECT_FALSE(layer->keptLastVisit());
        EXPECT_NE(changed, still);
        EXPECT_EQ(changed, drawnAgain());
        still = show();
        EXPECT_TRUE(layer->keptLastVisit());
        EXPECT_EQ(still, changed);
    }

    // A new blurred backdrop (the passes' time came) draws it again, and the
    // mask is drawn only then: a frame that loses its outline within its box
    // leaves the mask as it was until the passes run, 0.09 s on.
    game::guiBlurRefreshSeconds = 0.09f;
    for (int i = 0; i < 6 && !layer->ranBlurPassesLastRefresh(); ++i) {
        show();
    }
    EXPECT_TRUE(layer->ranBlurPassesLastRefresh());
    EXPECT_FALSE(layer->keptLastVisit());
    show();
    EXPECT_TRUE(layer->keptLastVisit());
    const Box mask = maskBox(layer);
    auto* window = static_cast<game::GuiWindow*>(panel->findChildByTag(game::GuiWindowFrameTag));
    ASSERT_NE(window, nullptr);
    window->getOutline()->setVisible(false);
    int frames = 1;
    for (; frames < 10; ++frames) {
        show();
        if (layer->ranBlurPassesLastRefresh()) {
            break;
        }
        EXPECT_EQ(maskBox(layer).count, mask.count) << "frame " << frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_LT(maskBox(layer).count, mask.count);

    // Shapes and a picture of its own: kept until a shape is added or the
    // picture captured again.
    game::guiBlurRefreshSeconds = 1000.0f;
    engine::DrawNode* shapes = engine::DrawNode::create();
    shapes->appendDot(Point(100, 20), 5.0f, engine::RgbaColorF{1.0f, 1.0f, 1.0f, 1.0f});
    layer->addChild(shapes);
    engine::RenderTexture* picture = engine::RenderTexture::createWithSize(16, 16);
    picture->setPosition(Point(150, 30));
    layer->addChild(picture);
    const auto paintPicture = [picture](float green) {
        picture->beginCaptureWithClear(0.0f, green, 0.0f, 1.0f);
        picture->endCapture();
    };
    paintPicture(1.0f);
    show();
    show();
    EXPECT_TRUE(layer->keptLastVisit());
    const Change ownState[] = {
        {"a shape added", [&] { shapes->appendDot(Point(120, 20), 5.0f, engine::RgbaColorF{1.0f, 0.0f, 0.0f, 1.0f}); }},
        {"the picture captured", [&] { paintPicture(0.5f); }},
    };
    for (const Change& change : ownState) {
        SCOPED_TRACE(change.what);
        change.apply();
        const std::vector<Rgba8> changed = show();
        EXPECT_FALSE(layer->keptLastVisit());
        EXPECT_EQ(changed, drawnAgain());
        show();
        EXPECT_TRUE(layer->keptLastVisit());
    }

    // The switch off.
    game::layerTextureKeptWhileStill = false;
    show();
    EXPECT_FALSE(layer->keptLastVisit());
    game::layerTextureKeptWhileStill = true;
    added->release();
    game::guiBlurRefreshSeconds = keptRefresh;
}

// The mask is drawn again only when what it is drawn from changed; a kept
// mask holds what drawing it afresh would.
TEST_F(TexturedLayerTest, TheMaskIsKeptUntilWhatItIsDrawnFromChanges) {
    engine::RenderTexture* source = sceneSource(200);
    game::TexturedLayer* layer = newLayer();
    layer->initGuiBlur(source);
    engine::Node* panel = framedPanel();
    layer->addChild(panel);
    layer->addBlurWindow(panel);
    // A panel without a frame, drawn whole: a square and a bar.
    engine::Node* bare = engine::Node::create();
    bare->setPosition(Point(150, 20));
    engine::Sprite* square = solidSprite(10, 10, Rgba8{255, 255, 255, 255});
    engine::Sprite* bar = solidSprite(20, 4, Rgba8{255, 255, 255, 255});
    bar->setPosition(Point(0, 30));
    bare->addChild(square);
    bare->addChild(bar);
    layer->addChild(bare);
    layer->addBlurWindow(bare);
    engine::Node* second = framedPanel(Point(40, 20));
    layer->addChild(second);

    layer->renderGuiBlur();
    EXPECT_TRUE(layer->redrewMaskLastRefresh());
    layer->renderGuiBlur(0.01f);
    EXPECT_FALSE(layer->redrewMaskLastRefresh());

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the panel moved", [&] { panel->setPosition(Point(33, 91)); }},
        {"a sprite scaled", [&] { square->setScale(2.0f); }},
        {"a sprite faded out", [&] { bar->setOpacity(0); }},
        {"a sprite's picture rectangle", [&] { square->setTextureRect(engine::Rect(0, 0, 5, 10)); }},
        {"a sprite hidden", [&] { square->setVisible(false); }},
        {"a panel joined", [&] { layer->addBlurWindow(second); }},
        {"a panel left", [&] { layer->removeBlurWindow(panel); }},
        {"the HUD scale",
         [&] {
             second->setBlurScale(0.5f);
             game::hudScale = 0.5f;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        layer->renderGuiBlur(0.01f);
        EXPECT_TRUE(layer->redrewMaskLastRefresh());
        layer->renderGuiBlur(0.01f);
        EXPECT_FALSE(layer->redrewMaskLastRefresh());
        const std::vector<uint8_t> kept = maskPixels(layer);
        game::guiBlurMaskRedrawn = true;
        layer->renderGuiBlur(0.01f);
        game::guiBlurMaskRedrawn = false;
        EXPECT_TRUE(layer->redrewMaskLastRefresh());
        EXPECT_TRUE(maskPixels(layer) == kept);
        layer->renderGuiBlur(0.01f);
    }
    game::hudScale = -1.0f;

    // A picture of its own changes under its texture: the mask is drawn
    // again when it is captured again, and only then.
    engine::RenderTexture* picture = engine::RenderTexture::createWithSize(8, 8);
    picture->setPosition(Point(10, 10));
    bare->addChild(picture);
    const auto twice = [&] {
        layer->renderGuiBlur(0.01f);
        EXPECT_TRUE(layer->redrewMaskLastRefresh());
        layer->renderGuiBlur(0.01f);
        EXPECT_FALSE(layer->redrewMaskLastRefresh());
        return maskPixels(layer);
    };
    const std::vector<uint8_t> clear = twice();
    picture->beginCaptureWithClear(1.0f, 1.0f, 1.0f, 1.0f);
    picture->endCapture();
    const std::vector<uint8_t> kept = twice();
    EXPECT_FALSE(kept == clear);
    game::guiBlurMaskRedrawn = true;
    layer->renderGuiBlur(0.01f);
    game::guiBlurMaskRedrawn = false;
    EXPECT_TRUE(maskPixels(layer) == kept);

    // A node whose drawing no key can tell is drawn every time.
    bare->addChild(engine::ParticleSystemQuad::createWithTotalParticles(4));
    for (int i = 0; i < 2; ++i) {
        layer->renderGuiBlur(0.01f);
        EXPECT_TRUE(layer->redrewMaskLastRefresh());
    }
}
