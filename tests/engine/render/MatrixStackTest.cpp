/*
 * Checks the three matrix stacks, their growth and underflow handling, and the view matrix a
 * camera puts on the model-view stack. The stacks and the current mode are shared by the whole
 * process and set themselves up on first use, so the fixture frees them around each test. Results
 * are read from the top of a stack, or by sending points through the matrix where the order of
 * multiplication matters.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MatrixStack.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class MatrixStackTest : public ::testing::Test {
protected:
    // Freeing before as well as after keeps a test independent of whatever used the stacks earlier
    // in the same process.
    void SetUp() override { freeMatrixStacks(); }
    void TearDown() override { freeMatrixStacks(); }
};

// Applies a column-major matrix to a point (w = 1).
void transformPoint(const Matrix4& m, const float in[3], float out[3]) {
    for (int row = 0; row < 3; ++row) {
        // Elements 12 to 14 hold the translation, added whole because w is 1; the fourth row is
        // not evaluated, which suits matrices without perspective.
        out[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row];
    }
}

}  // namespace

TEST_F(MatrixStackTest, FirstUseFindsIdentityOnEveryStackAndModelViewCurrent) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first use" : "after a free");
        EXPECT_EQ(currentMatrixMode(), MatrixMode::ModelView);
        for (MatrixMode mode : {MatrixMode::ModelView, MatrixMode::Projection, MatrixMode::Texture}) {
            EXPECT_EQ(matrixStackTop(mode), Matrix4Identity);
            EXPECT_EQ(matrixStack(mode)->count, 1);
            EXPECT_EQ(matrixStack(mode)->capacity, matrixStackInitialCapacity);
        }
        // Leaves a different mode and a moved matrix behind, so the second pass would notice
        // anything that survives the free.
        setMatrixMode(MatrixMode::Texture);
        translateCurrentMatrix(1.0f, 2.0f, 3.0f);
        freeMatrixStacks();
        EXPECT_EQ(matrixStack(MatrixMode::Texture)->count, 1);
    }
}

TEST_F(MatrixStackTest, TheThirtiethMatrixGrowsTheStorageAndKeepsTheContents) {
    MatrixStack* stack = matrixStack(MatrixMode::Projection);
    // The identity already in slot 0 counts as one, so 28 pushes give 29 matrices, and slot i
    // holds a shift by i.
    for (int i = 1; i < 29; ++i) {
        pushMatrixOnStack(stack, matrix4Translation(static_cast<float>(i), 0.0f, 0.0f));
    }
    EXPECT_EQ(stack->count, 29);
    EXPECT_EQ(stack->capacity, 30);
    pushMatrixOnStack(stack, matrix4Translation(29.0f, 0.0f, 0.0f));
    EXPECT_EQ(stack->count, 30);
    // Growth comes with the push that would fill the last of the 30 slots, not with the one after
    // it.
    EXPECT_EQ(stack->capacity, 80);
    // The top is a pointer into the storage, so it has to follow when the storage grows.
    EXPECT_EQ(stack->top, stack->storage + 29);
    EXPECT_EQ(stack->storage[0], Matrix4Identity);
    for (int i = 1; i < 30; ++i) {
        EXPECT_FLOAT_EQ(stack->storage[i].m[12], static_cast<float>(i));
    }
}

TEST_F(MatrixStackTest, PushPopAndMultiplyWorkOnTheCurrentStack) {
    setMatrixMode(MatrixMode::Projection);
    pushMatrix();
    translateCurrentMatrix(1.0f, 2.0f, 3.0f);
    Matrix4 scale;
    // Only x is set; the expected y and z rely on a new Matrix4 starting as identity.
    scale.m[0] = 2.0f;
    multiplyCurrentMatrix(scale);
    const float in[3] = {1.0f, 1.0f, 1.0f};
    float out[3];
    // Translation after scaling: (2 + 1, 1 + 2, 1 + 3).
    transformPoint(matrixStackTop(MatrixMode::Projection), in, out);
    // The new matrix is applied to the point first; in the opposite order x would be 2 * (1 + 1) =
    // 4.
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[1], 3.0f);
    EXPECT_FLOAT_EQ(out[2], 4.0f);
    EXPECT_EQ(matrixStackTop(MatrixMode::ModelView), Matrix4Identity);
    popMatrix();
    // The edits touched only the pushed copy, so the pop brings back the identity beneath it.
    EXPECT_EQ(matrixStackTop(MatrixMode::Projection), Matrix4Identity);

    translateCurrentMatrix(5.0f, 0.0f, 0.0f);
    loadIdentityMatrix();
    EXPECT_EQ(matrixStackTop(MatrixMode::Projection), Matrix4Identity);

    testing_support::LogCapture capture;
    popMatrix();
    // The last matrix is never popped: the call is logged and the count stays at 1.
    EXPECT_EQ(matrixStack(MatrixMode::Projection)->count, 1);
    EXPECT_TRUE(capture.contains("MATRIX STACK UNDERFLOW"));
}

TEST_F(MatrixStackTest, LookAtMovesTheEyeToTheOriginFacingDownNegativeZ) {
    Matrix4 view;
    buildLookAtMatrix(view, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    const float above[3] = {10.0f, 1.0f, 0.0f};
    float out[3];
    transformPoint(view, centre, out);
    EXPECT_NEAR(out[0], 0.0f, 1e-5f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
    // The eye is 10 units from the centre, which therefore lands 10 units ahead, on negative z.
    EXPECT_NEAR(out[2], -10.0f, 1e-5f);
    transformPoint(view, above, out);
    EXPECT_NEAR(out[1], 1.0f, 1e-5f);
    EXPECT_NEAR(out[2], 0.0f, 1e-5f);
}

TEST_F(MatrixStackTest, CameraResetIsIdentityAndRebuildsOnlyWhenMoved) {
    Camera camera;
    EXPECT_FALSE(camera.isDirty());
    EXPECT_EQ(camera.lookAtMatrix(), Matrix4Identity);
    float x, y, z;
    camera.getEye(x, y, z);
    // The default eye has a tiny non-zero z, yet the look-at matrix is compared as exact identity.
    EXPECT_FLOAT_EQ(z, 1.1920929e-07f);
    camera.locate();
    EXPECT_EQ(matrixStackTop(MatrixMode::ModelView), Matrix4Identity);

    camera.setCenter(0.0f, 0.0f, -4.0f);
    camera.setEye(0.0f, 0.0f, 6.0f);
    camera.locate();
    EXPECT_FALSE(camera.isDirty());
    // Looking from z 6 towards z -4 already faces down negative z, so no turn is needed and only
    // the shift by -6 remains.
    EXPECT_FLOAT_EQ(matrixStackTop(MatrixMode::ModelView).m[14], -6.0f);
    camera.resetToDefault();
    EXPECT_EQ(camera.lookAtMatrix(), Matrix4Identity);
}
