#pragma once
// The menu scene's top layer: it holds the mouse cursor above every window,
// drawn after the scene's post-process, and is the cursor's mouse layer (the
// menu tick moves the cursor to this layer's mouse position). Its cursor is
// GameState's current cursor, on which widgets show their tooltips.
// Main thread only.

#include "engine/scene/Layer.h"

namespace game {

class MouseCursor;

class MenuHUD : public engine::Layer {
public:
    static MenuHUD* create();
    bool init() override;

    MouseCursor* getCursor() const { return cursor_; }

private:
    MouseCursor* cursor_ = nullptr;
};

}  // namespace game
