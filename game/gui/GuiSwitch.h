#pragma once
// GuiSwitch is the game's on/off widget in two styles. Style 0, the slide
// switch: a dark rounded track, a square knob that slides between two places
// with the eased move, a caption above, and an indicator light that takes the
// place the knob left, green when on and red when off. Style 1, the image
// toggle: a picture and/or a rounded body with a caption, full opacity when
// on and dimmed when off.
//
// A press flips the state and reports 1001 (after the change); an image
// toggle also reports 1003 when released over it. Toggles in radio mode share
// a group: pressing the active member does nothing at all, turning one on
// turns the others off. A switch with an auto-off delay turns itself off that
// long after the press that turned it on. A disabled switch neither animates,
// fades nor reacts.
//
// The group is shared by its members; a member leaves it when destroyed, so
// the others never reach a dead sibling.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/gui/GuiWidget.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiSwitch;
using GuiSwitchGroup = std::vector<GuiSwitch*>;

class GuiSwitch : public GuiWidget {
public:
    enum Style : int32_t { StyleSlide = 0, StyleImageToggle = 1 };

    static constexpr int32_t defaultSound = 4;

    ~GuiSwitch() override;

    // Style 0 builds the slide switch; other styles build only the widget.
    static GuiSwitch* create(int tag, int32_t style, const engine::RgbColor& color, const std::string& caption);
    static GuiSwitch* createImageToggle(int tag, const engine::RgbColor& color, int width, int height,
                                        const std::string& imageFile, const std::string& caption);
    using GuiWidget::init;
    virtual bool init(int tag, const engine::RgbColor& color, const std::string& caption, int32_t style);
    // A caption of fewer than 2 characters is hidden (a body without text).
    virtual bool initImageToggle(int tag, const engine::RgbColor& color, const std::string& imageFile,
                                 const std::string& caption, int width, int height);

    void update(float dt) override;
    void onPress() override;
    void onRelease() override;

    // Changes the state with its animation; nothing when unchanged.
    void setOn(bool on);
    // Slide switches: the knob at its place at once, the light fading over.
    void setOnInstant(bool on);
    bool isOn() const { return on_; }

    // Panels set these directly after creation. A sound of -1 or below plays
    // the switch click (4); an auto-off delay of 0 or below is off.
    bool radio = false;
    std::shared_ptr<GuiSwitchGroup> group;
    int32_t sound = -1;
    float autoOffDelay = -1.0f;

    int32_t getStyle() const { return style_; }
    engine::Sprite* getBody() const { return body_; }
    engine::Sprite* getImage() const { return image_; }
    engine::Sprite* getKnob() const { return knob_; }
    engine::Sprite* getLight() const { return light_; }
    engine::LabelBMFont* getCaption() const { return caption_; }
    const engine::Point& getOnPosition() const { return onPosition_; }
    const engine::Point& getOffPosition() const { return offPosition_; }

private:
    bool isGroupMember() const;
    void applyToggleOpacity(float value);

    engine::Sprite* body_ = nullptr;
    engine::LabelBMFont* caption_ = nullptr;
    engine::Sprite* image_ = nullptr;
    float lastPressTime_ = -1.0f;
    engine::Point offPosition_;
    engine::Point onPosition_;
    int32_t style_ = StyleSlide;
    bool on_ = false;
    engine::Sprite* knob_ = nullptr;
    engine::Sprite* light_ = nullptr;
};

}  // namespace game
