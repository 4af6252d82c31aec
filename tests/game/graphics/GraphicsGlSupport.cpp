/*
 * Prepares a game folder, settings and search paths around each display test, and turns what a
 * sprite draws into bytes a test can inspect. spritePixels draws the sprite on a canvas and copies
 * the result into Pixels, whose rows run from the bottom up; savePixels flips them to write a
 * picture. Failures along the way give empty Pixels, which savePixels skips.
 */
#include "GraphicsGlSupport.h"


#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/Headless.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/graphics/TextureTools.h"
#include "game/shell/GameSettings.h"

namespace graphics_test {

void GraphicsGlTest::SetUp() {
    gui_test::GuiGlTest::SetUp();
    // After a skip nothing below is set up, yet googletest still calls TearDown, which therefore
    // relies on none of it.
    if (IsSkipped()) {
        return;
    }
    folder_.write("PLAYERS/conf.cfg", "{}");
    engine::setGameFolder(folder_.path());
    engine::setHeadless(true);
    // The handler must be in place before instance() loads the settings, so that an unusable
    // conf.cfg shows up as a test failure. The file and the game folder come earlier for the same
    // reason.
    game::GameSettings::setExitHandler([] { ADD_FAILURE() << "conf.cfg was not usable"; });
    game::GameSettings::instance();
    engine::FileUtils::instance()->setSearchPaths({folder_.path() + "/", std::string(TESSARY_ASSETS_DIR) + "/"});
}

void GraphicsGlTest::TearDown() {
    game::GameSettings::setExitHandler(nullptr);
    engine::setGameFolder("");
    gui_test::GuiGlTest::TearDown();
}

uint8_t Pixels::at(int x, int y, int c) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    // For a width of 10, channel 1 at (3, 2) is byte (2 * 10 + 3) * 4 + 1 = 93. Only x and y are
    // checked, so c must be 0 to 3.
    return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                static_cast<std::size_t>(c)];
}

int Pixels::litCount() const {
    int count = 0;
    // Starts at the first alpha byte and steps a whole pixel, so opaque black counts as lit and a
    // colour with alpha 0 does not.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        count += rgba[i] > 0 ? 1 : 0;
    }
    return count;
}

void savePixels(const Pixels& pixels, const std::string& name) {
    if (pixels.width == 0 || pixels.height == 0) {
        return;
    }
    // Over a dark backdrop, so white and translucent parts show.
    const uint8_t backdrop[3] = {10, 16, 28};
    std::vector<uint8_t> topDown(pixels.rgba.size());
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            uint8_t* out = topDown.data() +
                           (static_cast<std::size_t>(pixels.height - 1 - y) * static_cast<std::size_t>(pixels.width) +
                            static_cast<std::size_t>(x)) * 4;
            const int a = pixels.alpha(x, y);
            for (int c = 0; c < 3; ++c) {
                // Straight alpha over the backdrop: a red of 255 at alpha 128 over 10 gives (255 *
                // 128 + 10 * 127) / 255 = 132.
                out[c] = static_cast<uint8_t>((pixels.at(x, y, c) * a + backdrop[c] * (255 - a)) / 255);
            }
            out[3] = 255;
        }
    }
    auto* image = new engine::Image();
    if (image->initWithRawData(topDown.data(), static_cast<uint32_t>(pixels.width),
                               static_cast<uint32_t>(pixels.height))) {
        image->writeToFile(name + ".png");
    }
    image->release();
}

Pixels spritePixels(engine::Sprite* sprite) {
    Pixels pixels;
    if (sprite == nullptr) {
        return pixels;
    }
    const engine::Size size = sprite->getContentSize();
    engine::RenderTexture* canvas = game::makeCanvas(static_cast<int>(size.width), static_cast<int>(size.height));
    if (canvas == nullptr) {
        return pixels;
    }
    // The sprite's lower left corner has to lie on the canvas origin to fit it exactly. The
    // caller's anchor and position are kept here and put back after the capture.
    const engine::Point anchor = sprite->getAnchorPoint();
    const engine::Point position = sprite->getPosition();
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    sprite->setPosition(engine::Point(0.0f, 0.0f));
    game::captureNodes(canvas, {sprite}, true);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    engine::Image* image = canvas->readBackImage(false);
    if (image == nullptr) {
        return pixels;
    }
    pixels.width = image->getWidth();
    pixels.height = image->getHeight();
    // The bytes are copied because the image is released next. They are taken in the order they
    // come, which must be bottom row first for at() to hold.
    pixels.rgba.assign(image->getData(), image->getData() + image->getDataLength());
    image->release();
    return pixels;
}

std::vector<engine::Point> destroyerOutline() {
    // Symmetric about y = 80, with the bow at (300, 80) and a notch at (30, 80) that makes the
    // outline concave. The first point is not repeated at the end.
    return {engine::Point(0.0f, 40.0f),    engine::Point(60.0f, 0.0f),    engine::Point(220.0f, 0.0f),
            engine::Point(300.0f, 80.0f),  engine::Point(220.0f, 160.0f), engine::Point(60.0f, 160.0f),
            engine::Point(0.0f, 120.0f),   engine::Point(30.0f, 80.0f)};
}

}  // namespace graphics_test
