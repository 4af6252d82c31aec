#pragma once
// The accelerometer of devices that have one: the director owns it and a
// layer with the accelerometer enabled installs a callback. Without a sensor
// the arrow keys, comma and period could stand in for one: installing a
// callback installs accelerometerKeyHook as the view's key hook, which turns
// key presses into simulated acceleration. The window procedure of this
// platform never calls that hook, so the callback never runs here.

#include <functional>

namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class Accelerometer {
public:
    using Callback = std::function<void(const Acceleration&)>;

    // With a callback the key hook is installed; without one it is removed
    // and the simulated acceleration returns to zero.
    void setDelegate(Callback callback);
    bool hasDelegate() const { return static_cast<bool>(delegate_); }
    // Hands an acceleration to the callback (if any) and keeps it as the last.
    void update(double x, double y, double z, double timestamp);
    const Acceleration& lastAcceleration() const { return last_; }

private:
    Acceleration last_;
    Callback delegate_;
};

// Simulated acceleration from keys (virtual-key codes): Left/Right move x,
// Down/Up move y, comma/period move z, 0.2 a press within -1 to 1; releasing
// the key zeroes its axis. Both answer whether the key was one of the six.
bool simulateAccelerationKeyDown(int virtualKey);
bool simulateAccelerationKeyUp(int virtualKey);
// The view's key hook while an accelerometer callback is installed: a key
// message (down or up) becomes simulated acceleration for the director's
// accelerometer. True when the key was used.
bool accelerometerKeyHook(bool keyDown, int virtualKey);
// Whether the hook is installed (there is no caller for it on this platform).
bool isAccelerometerKeyHookInstalled();
// The simulated acceleration (x, y, z).
Acceleration simulatedAcceleration();

}  // namespace engine
