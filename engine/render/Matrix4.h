#pragma once
// A 4x4 float matrix in column-major order (elements 12, 13, 14 hold the
// translation), the layout GL expects, with the few builders the matrix
// stacks and cameras need. Pure math: nothing here touches GL.

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr bool operator==(const Matrix4&) const = default;
};

inline constexpr Matrix4 Matrix4Identity{};

// The product left x right: applying the result applies right first.
Matrix4 matrix4Multiply(const Matrix4& left, const Matrix4& right);
Matrix4 matrix4Translation(float x, float y, float z);
// The orthographic projection of the box onto clip space (as glOrtho builds it).
Matrix4 matrix4Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

// The right-handed look-at view matrix: rows side, up and -forward, then a
// translation by -eye. Degenerate input (eye on centre, up along the view)
// gives non-finite elements, as the classic formula does.
void buildLookAtMatrix(Matrix4& out, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                       float centerZ, float upX, float upY, float upZ);

}  // namespace engine
