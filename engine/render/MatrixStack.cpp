/*
 * Keeps the three matrix stacks in one static record, with a pointer to the one that pushes, pops
 * and multiplications act on. Operations reach a stack through currentStack or matrixStack, which
 * build the stacks first if needed, so no start-up call is required. Once built, a stack holds at
 * least one matrix, and this is why the code can dereference top without a null test. A push can
 * move the storage, so a pointer to a top must not be kept across one.
 */
#include "engine/render/MatrixStack.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct MatrixStacks {
    MatrixStack modelView;
    MatrixStack projection;
    MatrixStack texture;
    MatrixStack* current = nullptr;
    bool initialised = false;
};

MatrixStacks stacks;

void createStack(MatrixStack& stack) {
    stack.capacity = matrixStackInitialCapacity;
    stack.count = 0;
    stack.storage = new Matrix4[static_cast<std::size_t>(stack.capacity)];
    // There is no top until the first push; initMatrixStacks makes that push right after creating
    // the stacks.
    stack.top = nullptr;
}

void destroyStack(MatrixStack& stack) {
    delete[] stack.storage;
    stack = MatrixStack{};
}

MatrixStack* currentStack() {
    initMatrixStacks();
    return stacks.current;
}

}  // namespace

void initMatrixStacks() {
    if (stacks.initialised) {
        return;
    }
    createStack(stacks.modelView);
    createStack(stacks.projection);
    createStack(stacks.texture);
    stacks.current = &stacks.modelView;
    // Set before the pushes below, because pushMatrixOnStack calls this function again and would
    // otherwise recurse without end.
    stacks.initialised = true;
    pushMatrixOnStack(&stacks.modelView, Matrix4Identity);
    pushMatrixOnStack(&stacks.projection, Matrix4Identity);
    pushMatrixOnStack(&stacks.texture, Matrix4Identity);
}

void freeMatrixStacks() {
    destroyStack(stacks.modelView);
    destroyStack(stacks.projection);
    destroyStack(stacks.texture);
    stacks.current = nullptr;
    stacks.initialised = false;
}

// matrixStack may build the stacks and make model-view current; the assignment comes after that,
// so the requested mode wins.
void setMatrixMode(MatrixMode mode) { stacks.current = matrixStack(mode); }

MatrixMode currentMatrixMode() {
    MatrixStack* stack = currentStack();
    if (stack == &stacks.projection) {
        return MatrixMode::Projection;
    }
    return stack == &stacks.texture ? MatrixMode::Texture : MatrixMode::ModelView;
}

MatrixStack* matrixStack(MatrixMode mode) {
    initMatrixStacks();
    switch (mode) {
        case MatrixMode::Projection:
            return &stacks.projection;
        case MatrixMode::Texture:
            return &stacks.texture;
        case MatrixMode::ModelView:
            break;
    }
    return &stacks.modelView;
}

void pushMatrixOnStack(MatrixStack* stack, const Matrix4& matrix) {
    initMatrixStacks();
    stack->storage[stack->count] = matrix;
    ++stack->count;
    // Growth happens after the write: the 30th matrix fills the first 30 places, and the storage
    // goes to 80 at once. The next push therefore has a free place to write to.
    if (stack->count >= stack->capacity) {
        const int32_t capacity = stack->capacity + matrixStackGrowth;
        auto* storage = new Matrix4[static_cast<std::size_t>(capacity)];
        std::copy(stack->storage, stack->storage + stack->count, storage);
        delete[] stack->storage;
        stack->storage = storage;
        stack->capacity = capacity;
    }
    stack->top = stack->storage + stack->count - 1;
}

void pushMatrix() {
    MatrixStack* stack = currentStack();
    // The copy goes through a local: the push may move the storage.
    const Matrix4 top = *stack->top;
    pushMatrixOnStack(stack, top);
}

void popMatrix() {
    MatrixStack* stack = currentStack();
    // The bottom matrix stays, since the other operations read and write through top unchecked.
    if (stack->count <= 1) {
        logMessage("MATRIX STACK UNDERFLOW: POP WITHOUT PUSH IGNORED");
        return;
    }
    --stack->count;
    stack->top = stack->storage + stack->count - 1;
}

void loadIdentityMatrix() { *currentStack()->top = Matrix4Identity; }

void multiplyCurrentMatrix(const Matrix4& matrix) {
    MatrixStack* stack = currentStack();
    *stack->top = matrix4Multiply(*stack->top, matrix);
}

void translateCurrentMatrix(float x, float y, float z) { multiplyCurrentMatrix(matrix4Translation(x, y, z)); }

void scaleCurrentMatrix(float x, float y) {
    Matrix4 scale;
    scale.m[0] = x;
    scale.m[5] = y;
    multiplyCurrentMatrix(scale);
}

Matrix4 matrixStackTop(MatrixMode mode) { return *matrixStack(mode)->top; }

}  // namespace engine
