/*
 * Maps between design points and frame pixels through one scale per axis and a viewport origin.
 * setDesignResolutionSize derives these from the current frame size and passes the result to the
 * director, so the frame size has to be set first. The viewport, scissor and touch conversions
 * read the stored values, which stay as they are until the design resolution is set again, even
 * when the frame size changes.
 */
#include "engine/platform/EGLViewProtocol.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/GLCheck.h"
#include "engine/scene/Director.h"

namespace engine {

void EGLViewProtocol::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    designSize_ = frameSize_;
}

// With no border the design area can overflow the frame, so the visible part is the frame measured
// in points. A 1000x500 frame with a 500x500 design has scale 2: 500x250 points are visible,
// starting at (0, 125).
Size EGLViewProtocol::getVisibleSize() const {
    if (policy_ == ResolutionNoBorder) {
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    }
    return designSize_;
}

Point EGLViewProtocol::getVisibleOrigin() const {
    if (policy_ == ResolutionNoBorder) {
        return {(designSize_.width - frameSize_.width / scaleX_) / 2.0f,
                (designSize_.height - frameSize_.height / scaleY_) / 2.0f};
    }
    return {};
}

void EGLViewProtocol::setDesignResolutionSize(float width, float height, int policy) {
    logMessage("SET DESIGN RESOLUTION SIZE %f %f", static_cast<double>(width), static_cast<double>(height));
    // Both sides are divisors below; leaving here also keeps the previous scales, policy and
    // director state.
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    logMessage("1");
    designSize_ = Size(width, height);
    scaleX_ = frameSize_.width / width;
    scaleY_ = frameSize_.height / height;
    logMessage("2 %f %f", static_cast<double>(scaleX_), static_cast<double>(scaleY_));
    if (policy == ResolutionNoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    } else if (policy == ResolutionShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    }
    logMessage("3");
    // The fixed policies keep one design side and refit the other to the frame. Rounding up avoids
    // a gap at the edge: a frame width of 1001 at scale 2 gives 501 points, so the viewport is
    // 1002 wide.
    if (policy == ResolutionFixedHeight) {
        scaleX_ = scaleY_;
        designSize_.width = std::ceil(frameSize_.width / scaleY_);
    } else if (policy == ResolutionFixedWidth) {
        scaleY_ = scaleX_;
        designSize_.height = std::ceil(frameSize_.height / scaleX_);
    }
    logMessage("4");
    const float viewportWidth = designSize_.width * scaleX_;
    const float viewportHeight = designSize_.height * scaleY_;
    logMessage("5");
    // The origin turns negative when the scaled design area is larger than the frame: a 1000 pixel
    // tall viewport in a 500 pixel tall frame starts at -250.
    viewport_ = Rect((frameSize_.width - viewportWidth) * 0.5f, (frameSize_.height - viewportHeight) * 0.5f,
                     viewportWidth, viewportHeight);
    policy_ = policy;

    // setWinSize gets the design size as adjusted by the policy, while setDesignScale and the two
    // globals get the size as requested.
    Director* director = Director::instance();
    director->setWinSize(designSize_);
    director->createStatsLabels();
    director->setGLDefaults();
    director->setDesignScale(scaleX_, scaleY_, width, height);
    designWidth = static_cast<int>(width);
    designHeight = static_cast<int>(height);

    // This block only logs; the scales and viewport set above stay in force.
    if (policy == ResolutionShowAll) {
        const float viewRatio = width / height;
        const float screenRatio = frameSize_.width / frameSize_.height;
        logMessage("VIEW RATIO: %f  SCREEN RATIO %f", static_cast<double>(viewRatio), static_cast<double>(screenRatio));
        logMessage("OLD RATIOS X:%f Y:%f", static_cast<double>(scaleX_), static_cast<double>(scaleY_));
        if (screenRatio > viewRatio) {
            const float pixelWidth = height / frameSize_.height * frameSize_.width;
            logMessage("NEW PX WIDTH: %f", static_cast<double>(pixelWidth));
            logMessage("NEW RATIOS X:%f Y:%f", static_cast<double>(pixelWidth / designSize_.width),
                       static_cast<double>(frameSize_.height / designSize_.height));
        }
    }
    logMessage("SET RESOLUTION SIZE FUNCTION DONE");
}

// The viewport origin shifts the position but not the size, and the casts drop fractions toward
// zero.
void EGLViewProtocol::setViewportInPoints(float x, float y, float w, float h) {
    GL_CHECK(glViewport(static_cast<GLint>(x * scaleX_ + viewport_.origin.x),
                        static_cast<GLint>(y * scaleY_ + viewport_.origin.y), static_cast<GLsizei>(w * scaleX_),
                        static_cast<GLsizei>(h * scaleY_)));
}

void EGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    GL_CHECK(glScissor(static_cast<GLint>(x * scaleX_ + viewport_.origin.x),
                       static_cast<GLint>(y * scaleY_ + viewport_.origin.y), static_cast<GLsizei>(w * scaleX_),
                       static_cast<GLsizei>(h * scaleY_)));
}

bool EGLViewProtocol::isScissorEnabled() {
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Inverts setScissorInPoints, apart from the fractions lost in its casts.
Rect EGLViewProtocol::getScissorRect() {
    GLfloat box[4] = {};
    GL_CHECK(glGetFloatv(GL_SCISSOR_BOX, box));
    return {(box[0] - viewport_.origin.x) / scaleX_, (box[1] - viewport_.origin.y) / scaleY_, box[2] / scaleX_,
            box[3] / scaleY_};
}

void EGLViewProtocol::setViewName(const char* name) {
    if (name != nullptr && name[0] != '\0') {
        viewName_.assign(name, std::min(std::char_traits<char>::length(name), maxViewNameLength));
    }
}

// The viewport is centred, so its margins above and below are equal and the same origin.y serves
// for y counted downwards.
Point EGLViewProtocol::convertTouchPoint(float x, float y) const {
    return {(x - viewport_.origin.x) / scaleX_, (y - viewport_.origin.y) / scaleY_};
}

void EGLViewProtocol::handleTouchesBegin(int, const intptr_t[], const float[], const float[]) {}

void EGLViewProtocol::handleTouchesMove(int, const intptr_t[], const float[], const float[]) {}

void EGLViewProtocol::handleTouchesEnd(int, const intptr_t[], const float[], const float[]) {}

void EGLViewProtocol::handleTouchesCancel(int, const intptr_t[], const float[], const float[]) {}

}  // namespace engine
