#pragma once
// ConfirmDialog is the game's yes/no prompt: a small decorated window with a
// question and the buttons "no" (left) and "yes" (right). The buttons report
// to the listener the caller names, not to the dialog: the asking panel gets
// (yesTag or noTag, 1001 pressed / 1003 released) in its own widgetEvent and
// removes the dialog itself. The dialog takes no input of its own; other
// menus keep receiving the mouse while it is shown. Callers place it after
// creation; it measures 392 x 112 (a 380 x 100 outline plus the frame's
// margin), scaled by the HUD scale on small screens.

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class LabelBMFont;
}

namespace game {

class GuiMenu;
class GuiWindow;

class ConfirmDialog : public engine::Node {
public:
    static constexpr int yesTag = 10010;
    static constexpr int noTag = 10020;

    // Autoreleased; null when the dialog cannot be built. The listener is
    // not retained.
    static ConfirmDialog* create(engine::Node* listener, const std::string& question);
    using Node::init;
    virtual bool init(engine::Node* listener, const std::string& question);

    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    engine::LabelBMFont* getQuestionLabel() const { return questionLabel_; }
    GuiWindow* getWindow() const { return window_; }
    GuiMenu* getMenu() const { return menu_; }

private:
    engine::LabelBMFont* questionLabel_ = nullptr;
    float width_ = 380.0f;
    float height_ = 100.0f;
    GuiWindow* window_ = nullptr;
    GuiMenu* menu_ = nullptr;
};

}  // namespace game
