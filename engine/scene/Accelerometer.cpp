/*
 * Lets keys stand in for a tilt sensor. A key press moves one axis of a file-wide simulated
 * reading, a release zeroes that axis, and the key hook then passes the whole reading to the
 * current director's accelerometer, whose update calls the delegate. The reading and the installed
 * flag are shared by all Accelerometer objects.
 */
#include "engine/scene/Accelerometer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr double keyStep = 0.2;

Acceleration simulated;
bool keyHookInstalled = false;

double* axisOf(int virtualKey, double& sign) {
    sign = 1.0;
    switch (virtualKey) {
        case vk::Left: sign = -1.0; return &simulated.x;
        case vk::Right: return &simulated.x;
        case vk::Down: sign = -1.0; return &simulated.y;
        case vk::Up: return &simulated.y;
        case vk::Comma: sign = -1.0; return &simulated.z;
        case vk::Period: return &simulated.z;
        default: return nullptr;
    }
}

}  // namespace

void Accelerometer::setDelegate(Callback callback) {
    delegate_ = std::move(callback);
    keyHookInstalled = static_cast<bool>(delegate_);
    // Removing the delegate also drops any tilt still held, so the next one starts from zero.
    if (!delegate_) {
        simulated = Acceleration();
    }
}

void Accelerometer::update(double x, double y, double z, double timestamp) {
    last_ = Acceleration{x, y, z, timestamp};
    if (delegate_) {
        delegate_(last_);
    }
}

bool simulateAccelerationKeyDown(int virtualKey) {
    double sign = 1.0;
    double* axis = axisOf(virtualKey, sign);
    if (axis == nullptr) {
        return false;
    }
    *axis = std::clamp(*axis + sign * keyStep, -1.0, 1.0);
    return true;
}

// Opposite keys share an axis: releasing Left zeroes x even while Right is held.
bool simulateAccelerationKeyUp(int virtualKey) {
    double sign = 1.0;
    double* axis = axisOf(virtualKey, sign);
    if (axis == nullptr) {
        return false;
    }
    *axis = 0.0;
    return true;
}

bool accelerometerKeyHook(bool keyDown, int virtualKey) {
    const bool used = keyDown ? simulateAccelerationKeyDown(virtualKey) : simulateAccelerationKeyUp(virtualKey);
    // Keys without an axis are reported as unused; the others count as used even when no
    // accelerometer is there to receive the reading.
    if (!used) {
        return false;
    }
    Director* director = Director::current();
    if (director != nullptr && director->getAccelerometer() != nullptr) {
        director->getAccelerometer()->update(simulated.x, simulated.y, simulated.z,
                                             static_cast<double>(currentTimeSeconds()));
    }
    return true;
}

bool isAccelerometerKeyHookInstalled() {
    return keyHookInstalled;
}

// The timestamp in this copy stays 0, since the hook passes the time only to update.
Acceleration simulatedAcceleration() {
    return simulated;
}

}  // namespace engine
