#pragma once
// The three process-wide matrix stacks (model-view, projection, texture) in the
// manner of fixed-function GL, kept as plain math: nodes multiply their
// transforms into the model-view top while they are visited, and the drawing
// code copies the tops into its shader uniforms. The stacks are built on first
// use by any operation below, each with an identity matrix on it and the
// model-view stack current. Main thread only.

#include <cstdint>

#include "engine/render/Matrix4.h"

namespace engine {

enum class MatrixMode { ModelView, Projection, Texture };

// Contiguous storage of `capacity` matrices, `count` of them in use; `top`
// points at the last one. The storage grows by 50 places whenever a push takes
// the last free one, so a stack never fills.
struct MatrixStack {
    int32_t capacity = 0;
    int32_t count = 0;
    Matrix4* top = nullptr;
    Matrix4* storage = nullptr;
};

inline constexpr int32_t matrixStackInitialCapacity = 30;
inline constexpr int32_t matrixStackGrowth = 50;

void initMatrixStacks();
// Frees all three stacks; the next operation rebuilds them with identity tops.
void freeMatrixStacks();

void setMatrixMode(MatrixMode mode);
MatrixMode currentMatrixMode();
MatrixStack* matrixStack(MatrixMode mode);

void pushMatrixOnStack(MatrixStack* stack, const Matrix4& matrix);
// Pushes a copy of the current stack's top.
void pushMatrix();
// Drops the current top. Callers pair it with a push; a pop that would take
// the last matrix off a stack is refused and logged.
void popMatrix();
void loadIdentityMatrix();
// top = top x matrix
void multiplyCurrentMatrix(const Matrix4& matrix);
void translateCurrentMatrix(float x, float y, float z);
// top = top x a scale by (x, y) in the plane.
void scaleCurrentMatrix(float x, float y);
// A copy of a stack's top matrix.
Matrix4 matrixStackTop(MatrixMode mode);

}  // namespace engine
