/*
 * Builds a button from child sprites and runs its hover glow and press state. init makes the body
 * and glow, the setters add a label or pictures later, and update, called at every poll, sets
 * their opacities and moves the glow level. onPress and onRelease share pressed_ and held_ with
 * update, which reads them to light the glow and to repeat the hold event. The child pointers are
 * plain pointers without a reference of their own, so one must be cleared when its child is
 * removed.
 */
#include "game/gui/GuiButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RGBAProtocol.h"
#include "game/gui/GuiDrawing.h"
#include "game/gui/NodeHelpers.h"

namespace game {

namespace {

// Drops the fraction, then clamps: 179.9 gives 179, 300 gives 255 and -5 gives 0.
uint8_t opacityOf(float value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); }

void setNodeOpacity(engine::Node* node, float value) {
    // The cast yields null for a null node as well as for one without an opacity, so callers need
    // not test optional children first.
    if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(node)) {
        rgba->setOpacity(opacityOf(value));
    }
}

}  // namespace

GuiButton* GuiButton::create(int tag, int kind, const engine::RgbColor& outlineColor, int width, int height,
                             const engine::RgbColor& fillColor) {
    auto* button = new GuiButton();
    if (!button->init(tag, kind, outlineColor, width, height, fillColor)) {
        // Gives up the reference that new created; on success the autorelease pool takes that one
        // over instead.
        button->release();
        return nullptr;
    }
    return engine::autoreleased(button);
}

bool GuiButton::init(int tag, int kind, const engine::RgbColor& outlineColor, int width, int height,
                     const engine::RgbColor& fillColor) {
    if (!GuiWidget::init()) {
        return false;
    }
    // Two different kinds: buttonKind_ selects the look of this button, while setKind tells the
    // widget base that it is a button.
    buttonKind_ = kind;
    setKind(GuiWidgetKindButton);
    // init resets the hold mode here and both sounds at its end, so values of a caller or a
    // derived class must be set after it.
    holdMode = false;
    held_ = false;
    pressed_ = false;
    wasOver_ = false;
    setTag(tag);
    glowAmplitude_ = static_cast<float>(glowMinimum);
    glowLevel_ = static_cast<float>(glowMinimum);
    glowRiseStart_ = 0.0f;
    glowFallStart_ = 0.0f;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    setContentSize(engine::Size(w, h));
    if (kind != KindGradientImages) {
        engine::Sprite* body = createRoundedRectSprite(true, 1.0f, w, h, outlineColor, fillColor, 1.8f);
        engine::Sprite* glow =
            blurGlowSprite(createRoundedRectSprite(false, 0.0f, w, h, outlineColor, engine::colorBlack, 4.8f));
        // Tested before either sprite is added or stored, so a failed init leaves no half-built
        // button.
        if (body == nullptr || glow == nullptr) {
            engine::logMessage("BUTTON GRAPHICS COULD NOT BE RENDERED: TAG %d", tag);
            return false;
        }
        const engine::Point centre(w / 2.0f, h / 2.0f);
        for (engine::Sprite* sprite : {body, glow}) {
            sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
            sprite->setPosition(centre);
            addChild(sprite);
        }
        body_ = body;
        glow_ = glow;
        glow_->setScale(1.0f);
        glow_->setOpacity(0);
        body_->setOpacity(255);
    }
    pressSound = 2;
    releaseSound = -1;
    return true;
}

void GuiButton::update(float dt) {
    // Dims the picture and label whatever the button's kind, and skips the rest: no base update,
    // glow step or hold event. When the widget's fade is in use, a disabled button goes on below
    // so that its opacities still follow the ratio.
    if (isDisabled() && !isFadeUsed()) {
        setNodeOpacity(image_, 150.0f);
        if (label_ != nullptr) {
            label_->setOpacity(100);
        }
        return;
    }
    GuiWidget::update(dt);
    // wasOver_ is not touched while waiting, so a pointer already resting on the button starts the
    // glow at the first poll past the half second.
    if (getMenuClock() < 0.5f) {
        return;
    }
    const float ratio = getAlphaRatio();
    // A static button matches neither branch, so its opacities stay as they were, though its glow
    // level and hold events are still worked out below.
    if (buttonKind_ == KindGradientImages) {
        if (hoverImage_ != nullptr) {
            hoverImage_->setOpacity(opacityOf(glowLevel_ * ratio));
        }
        if (baseImage_ != nullptr) {
            baseImage_->setOpacity(opacityOf(ratio * 255.0f));
        }
        setNodeOpacity(image_, ratio * 255.0f);
        if (ratio == 0.0f) {
            for (engine::Sprite* sprite : {baseImage_, hoverImage_}) {
                if (sprite != nullptr) {
                    sprite->setVisible(false);
                }
            }
        }
    } else if (buttonKind_ == KindStandard) {
        setNodeOpacity(image_, ratio * 255.0f);
        setNodeOpacity(body_, ratio * 255.0f);
        setNodeOpacity(label_, ratio * 255.0f);
        // A held press shows the full glow without regard to the ratio. Otherwise this uses the
        // level the previous poll left, as the new one is computed further down.
        setNodeOpacity(glow_, holdMode && pressed_ ? 180.0f : glowLevel_ * ratio);
    }

    const float clock = getWidgetClock();
    const bool over = isMouseOver();
    // Only a change of hover starts a rise or a fall, and starting one cancels the other. A start
    // time of 0 means that it is not running.
    if (!over && wasOver_) {
        glowRiseStart_ = 0.0f;
        glowFallStart_ = clock;
        glowAmplitude_ = static_cast<float>(glowMinimum);
    } else if (over && !wasOver_) {
        glowRiseStart_ = clock;
        glowFallStart_ = 0.0f;
        glowAmplitude_ = static_cast<float>(glowMaximum);
    }
    // The level climbs from 0 to 180 in a quarter second: 0.1 s after the pointer arrives it is
    // 0.1 * 4 * 180 = 72. A rise begins at 0 again even if an earlier glow was still fading. With
    // neither rise nor fall running the level stays put, so one given to setGlowLevel lasts.
    if (glowRiseStart_ > 0.0f) {
        glowLevel_ = std::min((clock - glowRiseStart_) * 4.0f * glowAmplitude_ + static_cast<float>(glowMinimum),
                              static_cast<float>(glowMaximum));
        // The first poll at or past 0.25 s completes the rise, so the glow
        // reaches its maximum whatever the poll steps are.
        if (clock - glowRiseStart_ >= 0.25f) {
            glowRiseStart_ = 0.0f;
        }
    }
    // With polls 0.1 s apart, 180 goes to 174 and then to 162.4, where a straight three-second
    // fade would still be at 168.
    if (glowFallStart_ > 0.0f && clock - glowFallStart_ <= 3.0f) {
        // Applied to the level the previous poll left, so the glow dies away
        // long before the three seconds are over.
        glowLevel_ = std::max(glowLevel_ * (1.0f - (clock - glowFallStart_) / 3.0f), static_cast<float>(glowMinimum));
    }
    if (holdMode && held_) {
        report(GuiEventContinuing);
    }
    // Must come after the hover tests above, which compare against the previous poll.
    wasOver_ = over;
}

void GuiButton::setDisabled(bool disabled) {
    GuiWidget::setDisabled(disabled);
    if (disabled) {
        // onRelease returns early on a disabled button, so the press has to be dropped here;
        // otherwise a release after enabling it again would report an old press.
        held_ = false;
        pressed_ = false;
    }
}

void GuiButton::onPress() {
    if (isDisabled()) {
        return;
    }
    const bool over = isMouseOver();
    if (pressSound > -1) {
        playInterfaceSound(pressSound);
    }
    if (over) {
        // Set before the report, so a listener asking isPressed() already gets true.
        pressed_ = true;
        report(GuiEventPressed);
        if (holdMode) {
            held_ = true;
        }
    }
}

void GuiButton::onRelease() {
    if (isDisabled()) {
        return;
    }
    // Without an accepted press, a release makes no sound and reports nothing.
    if (!pressed_) {
        held_ = false;
        pressed_ = false;
        return;
    }
    if (releaseSound > -1) {
        playInterfaceSound(releaseSound);
    }
    // The press is cleared only after the report, so isPressed() is still true for the listener.
    report(GuiEventReleased);
    pressed_ = false;
    if (holdMode) {
        held_ = false;
    }
}

void GuiButton::setLabel(const std::string& text, const std::string& fontFile, float scale) {
    if (label_ == nullptr) {
        engine::LabelBMFont* label = engine::LabelBMFont::createFromText("", fontFile);
        if (label == nullptr) {
            engine::logMessage("BUTTON LABEL FONT COULD NOT BE LOADED: %s", fontFile.c_str());
            // label_ stays null, so the next call tries to load a font again.
            return;
        }
        const engine::Size& size = getContentSize();
        label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        label->setPosition(engine::Point(size.width / 2.0f, size.height / 2.0f));
        label->setLabelText(text);
        if (engine::Texture2D* texture = label->getTexture()) {
            texture->useNearestFiltering();
        }
        addChild(label);
        label_ = label;
    } else {
        label_->setLabelText(text);
    }
    label_->setScale(scale);
}

void GuiButton::keepLabelInside(float margin) {
    if (label_ != nullptr) {
        // With a width of 200 and a margin of 10 the caption gets 180 points. setLabel puts its
        // own scale back, so call this again after each change of text.
        fitLabelToWidth(label_, getContentSize().width - 2.0f * margin, label_->getScale());
    }
}

void GuiButton::removeImage() {
    if (image_ != nullptr) {
        removeChildNode(image_, true);
        image_ = nullptr;
    }
}

void GuiButton::placeImage(engine::Node* image, float scale) {
    const engine::Size& size = getContentSize();
    image->setAnchorPoint(engine::Point(0.5f, 0.5f));
    image->setPosition(engine::Point(size.width / 2.0f, size.height / 2.0f));
    image->setScale(scale);
    addChild(image);
}

void GuiButton::setImage(const std::string& fileName) {
    // The old picture goes before the new one is loaded, which is why a failed load leaves the
    // button without one.
    removeImage();
    engine::Sprite* sprite = engine::Sprite::createFromFile(fileName);
    if (sprite == nullptr) {
        engine::logMessage("ERROR! BUTTON INVALID! FILE_NAME: %s", fileName.c_str());
        return;
    }
    const engine::Size& size = getContentSize();
    const engine::Size& picture = sprite->getContentSize();
    float scale = 1.0f;
    // Fits the picture along the button's shorter side: on a button of 100 by 40, a picture 64
    // high gets 0.8 * 40 / 64 = 0.5 and is drawn 32 high. A picture of zero size keeps scale 1
    // instead of dividing by zero.
    if (size.height > size.width) {
        scale = picture.width > 0.0f ? 0.8f * (size.width / picture.width) : 1.0f;
    } else {
        scale = picture.height > 0.0f ? 0.8f * (size.height / picture.height) : 1.0f;
    }
    placeImage(sprite, scale);
    image_ = sprite;
}

void GuiButton::setImageNode(engine::Node* node) {
    // Runs before the null test, so passing null simply clears the picture.
    removeImage();
    if (node == nullptr) {
        return;
    }
    const float nodeWidth = node->getContentSize().width;
    // A node without a width keeps its scale rather than become infinite.
    const float scale =
        nodeWidth > 0.0f ? node->getScale() * 0.8f * (getContentSize().width / nodeWidth) : node->getScale();
    placeImage(node, scale);
    image_ = node;
}

void GuiButton::setGradientImages(const std::string& hoverFile, const std::string& baseFile) {
    auto make = [this](const std::string& file) -> engine::Sprite* {
        engine::Sprite* sprite = engine::Sprite::createFromFile(file);
        if (sprite == nullptr) {
            engine::logMessage("ERROR! BUTTON INVALID! FILE_NAME: %s", file.c_str());
            return nullptr;
        }
        const float pictureWidth = sprite->getContentSize().width;
        placeImage(sprite, pictureWidth > 0.0f ? 0.8f * (getContentSize().width / pictureWidth) : 1.0f);
        return sprite;
    };
    // The two load independently; a file that fails leaves its pointer null, which update tests
    // for.
    hoverImage_ = make(hoverFile);
    baseImage_ = make(baseFile);
}

}  // namespace game
