#pragma once
// The back and menu keys of devices that have them; no key on this platform
// reaches these.

namespace engine {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;

    virtual void backKeyPressed() {}
    virtual void menuKeyPressed() {}
};

}  // namespace engine
