#pragma once
// What the run loop asks of the game's application object: start-up once the
// window exists, and the background/foreground notifications (never sent on
// this platform). Application implements the rest; the game's AppDelegate
// supplies these.

namespace engine {

class ApplicationProtocol {
public:
    virtual ~ApplicationProtocol() = default;

    // The game's start-up; returning false ends the run loop at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void setFrameInterval(double seconds) = 0;
    virtual int getCurrentLanguage() = 0;
    virtual int getPlatformCode() = 0;
};

}  // namespace engine
