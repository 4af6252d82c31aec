#pragma once
// The geometry that maps the game's fixed design resolution onto the window's
// frame: the frame size in pixels, the design size in points, the resolution
// policy, the two scales (frame pixels per design point) and the viewport, the
// part of the frame that shows the design area. Viewport and scissor requests
// in design points become window pixels here. Setting the design resolution
// also updates the director's copies and the designWidth/designHeight globals.
//
// Policies: 0 exact fit (independent scales), 1 no border (the larger scale),
// 2 show all (the smaller), 3 fixed height, 4 fixed width; 5 means none set.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class EGLTouchDelegate;

enum ResolutionPolicy : int {
    ResolutionExactFit = 0,
    ResolutionNoBorder = 1,
    ResolutionShowAll = 2,
    ResolutionFixedHeight = 3,
    ResolutionFixedWidth = 4,
    ResolutionUnknown = 5,
};

class EGLViewProtocol {
public:
    static constexpr std::size_t maxViewNameLength = 50;

    EGLViewProtocol() = default;
    virtual ~EGLViewProtocol() = default;
    EGLViewProtocol(const EGLViewProtocol&) = delete;
    EGLViewProtocol& operator=(const EGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setKeyboardState(bool open) = 0;

    virtual const Size& getFrameSize() const { return frameSize_; }
    // Frame size and design size both become (width, height).
    virtual void setFrameSize(float width, float height);
    virtual Size getVisibleSize() const;
    virtual Point getVisibleOrigin() const;
    // Nothing changes (after the first log line) when a side is 0.
    virtual void setDesignResolutionSize(float width, float height, int policy);
    virtual const Size& getDesignResolutionSize() const { return designSize_; }
    virtual void setTouchDelegate(EGLTouchDelegate* delegate) { touchDelegate_ = delegate; }
    virtual void setViewportInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect();
    // Keeps at most maxViewNameLength bytes; an empty name is ignored.
    virtual void setViewName(const char* name);
    const std::string& getViewName() const { return viewName_; }

    // Touches from the window, in frame pixels with y down. Touch dispatch is
    // not wired on this platform yet: these accept and drop the touches.
    virtual void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);

    // A point in frame pixels (y down) in view coordinates (y still down).
    Point convertTouchPoint(float x, float y) const;

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    const Rect& getViewport() const { return viewport_; }
    int getResolutionPolicy() const { return policy_; }
    EGLTouchDelegate* getTouchDelegate() const { return touchDelegate_; }

protected:
    EGLTouchDelegate* touchDelegate_ = nullptr;
    Size frameSize_;
    Size designSize_;
    Rect viewport_;
    std::string viewName_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int policy_ = ResolutionUnknown;
};

}  // namespace engine
