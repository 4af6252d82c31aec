/*
 * Holds a viewpoint and turns it into a look-at matrix on demand. The setters only store values
 * and mark the matrix stale; locate rebuilds it at most once for however many changes came before,
 * then multiplies it into the current matrix.
 */
#include "engine/render/Camera.h"

#include <cfloat>

#include "engine/render/MatrixStack.h"

namespace engine {

Camera::Camera() { resetToDefault(); }

void Camera::resetToDefault() {
    eyeX_ = 0.0f;
    eyeY_ = 0.0f;
    // A hair off the centre rather than on it, so that the view direction has a length when only
    // the up vector is changed before the next rebuild.
    eyeZ_ = FLT_EPSILON;
    centerX_ = 0.0f;
    centerY_ = 0.0f;
    centerZ_ = 0.0f;
    upX_ = 0.0f;
    upY_ = 1.0f;
    upZ_ = 0.0f;
    lookAt_ = Matrix4Identity;
    dirty_ = false;
}

void Camera::setEye(float x, float y, float z) {
    eyeX_ = x;
    eyeY_ = y;
    eyeZ_ = z;
    dirty_ = true;
}

void Camera::setCenter(float x, float y, float z) {
    centerX_ = x;
    centerY_ = y;
    centerZ_ = z;
    dirty_ = true;
}

void Camera::setUp(float x, float y, float z) {
    upX_ = x;
    upY_ = y;
    upZ_ = z;
    dirty_ = true;
}

void Camera::getEye(float& x, float& y, float& z) const {
    x = eyeX_;
    y = eyeY_;
    z = eyeZ_;
}

void Camera::getCenter(float& x, float& y, float& z) const {
    x = centerX_;
    y = centerY_;
    z = centerZ_;
}

void Camera::getUp(float& x, float& y, float& z) const {
    x = upX_;
    y = upY_;
    z = upZ_;
}

void Camera::locate() {
    if (dirty_) {
        buildLookAtMatrix(lookAt_, eyeX_, eyeY_, eyeZ_, centerX_, centerY_, centerZ_, upX_, upY_, upZ_);
        dirty_ = false;
    }
    multiplyCurrentMatrix(lookAt_);
}

}  // namespace engine
