/*
 * Builds and multiplies the 4x4 transforms used for drawing. The builders start from the identity
 * that a new Matrix4 holds and write just the elements that differ, addressed as column * 4 + row.
 * Results come back by value, or for the look-at matrix by overwriting the caller's matrix whole.
 * Nothing is kept between calls, and inputs are not checked.
 */
#include "engine/render/Matrix4.h"

#include <cmath>

namespace engine {

namespace {

struct Vector3 {
    float x, y, z;
};

// A zero-length vector divides by zero here, and buildLookAtMatrix passes the non-finite result
// on.
Vector3 normalise(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Matrix4 matrix4Multiply(const Matrix4& left, const Matrix4& right) {
    Matrix4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += left.m[k * 4 + row] * right.m[column * 4 + k];
            }
            out.m[column * 4 + row] = sum;
        }
    }
    return out;
}

Matrix4 matrix4Translation(float x, float y, float z) {
    Matrix4 out;
    out.m[12] = x;
    out.m[13] = y;
    out.m[14] = z;
    return out;
}

// Box edges land on -1 and 1: with left 0 and right 480, m[0] is 2/480 and m[12] is -1, so x = 480
// maps to 1. Opposite edges must differ, or the divisions are by zero.
Matrix4 matrix4Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Matrix4 m;
    m.m[0] = 2.0f / (right - left);
    m.m[5] = 2.0f / (top - bottom);
    m.m[10] = -2.0f / (farZ - nearZ);
    m.m[12] = -(right + left) / (right - left);
    m.m[13] = -(top + bottom) / (top - bottom);
    m.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

void buildLookAtMatrix(Matrix4& out, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                       float centerZ, float upX, float upY, float upZ) {
    const Vector3 eye{eyeX, eyeY, eyeZ};
    const Vector3 forward = normalise({centerX - eyeX, centerY - eyeY, centerZ - eyeZ});
    const Vector3 side = normalise(cross(forward, normalise({upX, upY, upZ})));
    const Vector3 up = normalise(cross(side, forward));

    out = Matrix4{};
    out.m[0] = side.x;
    out.m[4] = side.y;
    out.m[8] = side.z;
    out.m[1] = up.x;
    out.m[5] = up.y;
    out.m[9] = up.z;
    out.m[2] = -forward.x;
    out.m[6] = -forward.y;
    out.m[10] = -forward.z;
    out.m[12] = -dot(side, eye);
    out.m[13] = -dot(up, eye);
    out.m[14] = dot(forward, eye);
}

}  // namespace engine
