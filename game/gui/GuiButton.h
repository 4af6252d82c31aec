#pragma once
// GuiButton is the game's push button: a rounded body with a lit fill and an
// outline, a soft glow of the outline that rises while the pointer is over
// the button, and optionally a centred image and a centred label. It reports
// 1001 when pressed over it and 1003 when a press is released; in hold mode
// it reports 1004 at every poll while held and takes every release, wherever
// the pointer is. A disabled button ignores presses and releases.
//
// Kinds: 0 standard (everything fades with the alpha ratio, hover glow),
// 2 static (built like 0 but its opacities never change), 3 gradient images
// (no body or glow; a hover and a base image set by setGradientImages).
//
// The button is visually inert (no opacity changes, no glow, no 1004) for its
// first 0.5 s in a menu; presses and releases work from the start. A press
// that ends off a button not in hold mode leaves it pressed, and the next
// release over it reports 1003. The designer's part button and the fleet's
// ship button derive from it and keep its press, release and disabled rules.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"
#include "game/gui/GuiWidget.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

namespace game {

class GuiButton : public GuiWidget {
public:
    enum Kind : int32_t { KindStandard = 0, KindStatic = 2, KindGradientImages = 3 };

    static constexpr int32_t glowMaximum = 180;
    static constexpr int32_t glowMinimum = 0;

    // Autoreleased, or null when the body or glow cannot be rendered.
    static GuiButton* create(int tag, int kind, const engine::RgbColor& outlineColor, int width, int height,
                             const engine::RgbColor& fillColor);
    using GuiWidget::init;
    virtual bool init(int tag, int kind, const engine::RgbColor& outlineColor, int width, int height,
                      const engine::RgbColor& fillColor);

    void update(float dt) override;
    void setDisabled(bool disabled) override;
    void onPress() override;
    void onRelease() override;
    bool receivesReleaseAnywhere() const override { return holdMode; }

    // Creates the label on the first call (later calls keep its font and only
    // change the text); the scale is applied every time.
    void setLabel(const std::string& text, const std::string& fontFile, float scale);
    // The clear space a menu button's caption keeps from its side edges.
    static constexpr float captionMargin = 10.0f;
    // Scales the label down (never up) so that it keeps `margin` points clear
    // of the button's left and right edges; nothing without a label.
    void keepLabelInside(float margin);
    // A centred picture, 0.8 of the button's shorter side; a file that cannot
    // be loaded is logged and leaves no image.
    void setImage(const std::string& fileName);
    // A node of the caller's as the picture, scaled to 0.8 of the width.
    void setImageNode(engine::Node* node);
    void setGradientImages(const std::string& hoverFile, const std::string& baseFile);

    engine::LabelBMFont* getLabel() const { return label_; }
    engine::Node* getImage() const { return image_; }
    engine::Sprite* getBody() const { return body_; }
    engine::Sprite* getGlow() const { return glow_; }
    engine::Sprite* getHoverImage() const { return hoverImage_; }
    engine::Sprite* getBaseImage() const { return baseImage_; }
    int32_t getButtonKind() const { return buttonKind_; }
    float getGlowLevel() const { return glowLevel_; }
    // Holds the glow at a level (a selected item's button keeps it lit).
    void setGlowLevel(float level) { glowLevel_ = level; }
    bool isPressed() const { return pressed_; }
    bool isHeld() const { return held_; }

    // Panels set these directly after creation; -1 means no sound.
    int32_t releaseSound = -1;
    int32_t pressSound = 2;
    bool holdMode = false;

private:
    void removeImage();
    void placeImage(engine::Node* image, float scale);

    engine::LabelBMFont* label_ = nullptr;
    engine::Node* image_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* glow_ = nullptr;
    engine::Sprite* hoverImage_ = nullptr;
    engine::Sprite* baseImage_ = nullptr;
    bool wasOver_ = false;
    float glowRiseStart_ = 0.0f;
    float glowFallStart_ = 0.0f;
    float glowAmplitude_ = 0.0f;
    float glowLevel_ = 0.0f;
    int32_t buttonKind_ = KindStandard;
    bool held_ = false;
    bool pressed_ = false;
};

}  // namespace game
