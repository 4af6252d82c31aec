/*
 * Checks that a colour layer writes its own colour, opacity and size into its four vertices, and
 * that an opacity cascaded from above stays out of them.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "DirectorTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

using namespace engine;
using director_test::DirectorTest;

TEST_F(DirectorTest, LayerColorVerticesFollowItsOwnColourAndSize) {
    director_->setWinSize(Size(640, 360));
    RefPtr<LayerColor> layer(LayerColor::create(RgbaColor{0, 0, 0, 128}));
    ASSERT_NE(layer.get(), nullptr);
    EXPECT_EQ(layer->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(layer->getContentSize(), Size(640, 360));
    for (int vertex = 0; vertex < 4; ++vertex) {
        EXPECT_FLOAT_EQ(layer->squareColors()[vertex * 4 + 0], 0.0f);
        // Each vertex has four floats, with alpha at index 3: 128 / 255 = 0.5019608.
        EXPECT_FLOAT_EQ(layer->squareColors()[vertex * 4 + 3], 0.5019608f);
    }
    // Bottom left, bottom right, top left, top right: the order of a triangle strip.
    const float corners[8] = {0, 0, 640, 0, 0, 360, 640, 360};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(layer->squareVertices()[i], corners[i]) << i;
    }

    layer->setContentSize(Size(10, 20));
    // Indexes 6 and 7 are the corner opposite the origin, so they equal the size.
    EXPECT_EQ(layer->squareVertices()[6], 10.0f);
    EXPECT_EQ(layer->squareVertices()[7], 20.0f);

    // A cascaded value changes what is displayed, not the vertex colours.
    layer->setCascadesOpacity(true);
    layer->updateDisplayedOpacity(0);
    EXPECT_EQ(layer->getDisplayedOpacity(), 0);
    EXPECT_FLOAT_EQ(layer->squareColors()[3], 0.5019608f);
    layer->setColor(RgbColor{255, 0, 51});
    layer->setOpacity(255);
    EXPECT_FLOAT_EQ(layer->squareColors()[0], 1.0f);
    // Blue is 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(layer->squareColors()[2], 0.2f);
    EXPECT_FLOAT_EQ(layer->squareColors()[3], 1.0f);
}
