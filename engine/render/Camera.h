#pragma once
// A node's optional look-at transform, applied after the node's own transform
// while it is visited. The look-at matrix is rebuilt from eye, centre and up
// only when one of them changed (the dirty flag); a fresh or reset camera
// holds the identity and is not rebuilt until moved.

#include "engine/base/Object.h"
#include "engine/render/Matrix4.h"

namespace engine {

class Camera : public Object {
public:
    Camera();

    // Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0), identity matrix,
    // not dirty.
    void resetToDefault();

    void setEye(float x, float y, float z);
    void setCenter(float x, float y, float z);
    void setUp(float x, float y, float z);
    void getEye(float& x, float& y, float& z) const;
    void getCenter(float& x, float& y, float& z) const;
    void getUp(float& x, float& y, float& z) const;

    bool isDirty() const { return dirty_; }
    const Matrix4& lookAtMatrix() const { return lookAt_; }

    // Rebuilds the look-at matrix when dirty, then multiplies it into the
    // current matrix stack.
    void locate();

private:
    float eyeX_ = 0.0f, eyeY_ = 0.0f, eyeZ_ = 0.0f;
    float centerX_ = 0.0f, centerY_ = 0.0f, centerZ_ = 0.0f;
    float upX_ = 0.0f, upY_ = 0.0f, upZ_ = 0.0f;
    bool dirty_ = false;
    Matrix4 lookAt_;
};

}  // namespace engine
