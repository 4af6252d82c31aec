#pragma once
// The accelerometer of devices that have one: the director owns it and layers
// with the accelerometer enabled install a callback. Nothing on this platform
// produces acceleration, so the callback is only stored.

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

    void setDelegate(Callback callback) { delegate_ = std::move(callback); }
    bool hasDelegate() const { return static_cast<bool>(delegate_); }

private:
    Acceleration last_;
    Callback delegate_;
};

}  // namespace engine
