#include "game/gui/NodeHelpers.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/DesignSize.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/gui/InterfaceColors.h"

namespace game {

namespace {

// Yields null just when even the bare label fails to initialise, which is why the callers in this
// file still test the result.
engine::LabelBMFont* labelOrStandIn(const std::string& text, const std::string& fontFile) {
    engine::LabelBMFont* label = engine::LabelBMFont::createFromText(text.c_str(), fontFile);
    if (label != nullptr) {
        return label;
    }
    engine::logMessage("LABEL NOT CREATED, FONT: %s TEXT: %s", fontFile.c_str(), text.c_str());
    auto* standIn = new engine::LabelBMFont();
    if (!standIn->init()) {
        // Deleted directly, because the label has not been handed to the autorelease pool yet.
        delete standIn;
        return nullptr;
    }
    return engine::autoreleased(standIn);
}

engine::Sprite* spriteOrStandIn(const std::string& imageFile) {
    engine::Sprite* sprite = engine::Sprite::createFromFile(imageFile);
    if (sprite != nullptr) {
        return sprite;
    }
    engine::logMessage("SPRITE NOT CREATED, IMAGE: %s", imageFile.c_str());
    return engine::Sprite::create();
}

// A null parent is allowed and leaves the node unattached. The caller then has to add or retain it
// before the autorelease pool is emptied.
void addToParent(engine::Node* node, engine::Node* parent, int z) {
    if (parent == nullptr || node == nullptr) {
        return;
    }
    if (z == noZOrder) {
        parent->addChild(node);
    } else {
        parent->addChildWithZ(node, z);
    }
}

}  // namespace

engine::LabelBMFont* createLabel(const std::string& fontFile, const std::string& text, const engine::Point& anchor,
                                 const engine::Point& position, engine::Node* parent, int z, float scale) {
    engine::LabelBMFont* label = labelOrStandIn(text, fontFile);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setScale(scale);
    addToParent(label, parent, z);
    return label;
}

engine::Sprite* createSprite(const std::string& imageFile, const engine::Point& anchor,
                             const engine::Point& position, engine::Node* parent, int z, float scale) {
    engine::Sprite* sprite = spriteOrStandIn(imageFile);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setScale(scale);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    addToParent(sprite, parent, z);
    return sprite;
}

// Takes a reference point to world space, rounds it there, brings it back and moves the node by
// the difference. Add the node to its parent first: without one its position is taken as a world
// position. With the reference at world (100.4, 57.7) under a parent scaled by 2, the world step
// of (-0.4, 0.3) becomes (-0.2, 0.15) in the parent.
void alignToPixels(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    const engine::Size size = node->getContentSize();
    const engine::Point anchor = node->getAnchorPoint();
    const engine::Point position = node->getPosition();
    const bool glyphsFromAnchor = dynamic_cast<engine::LabelBMFont*>(node) != nullptr;
    // The corner follows from anchor and scale: position 50, anchor 0.5 and width 25 at scale 1
    // give 37.5. If the parent adds nothing, that rounds to 38 and the node moves to 50.5.
    // Rotation of the node itself is not taken into account.
    const engine::Point reference = glyphsFromAnchor
                                        ? position
                                        : engine::Point(position.x - anchor.x * size.width * node->getScaleX(),
                                                        position.y - anchor.y * size.height * node->getScaleY());
    engine::Node* parent = node->getParent();
    const engine::Point world = parent != nullptr ? parent->toWorldSpace(reference) : reference;
    const engine::Point snapped(std::round(world.x), std::round(world.y));
    const engine::Point local = parent != nullptr ? parent->toNodeSpace(snapped) : snapped;
    node->setPosition(position + (local - reference));
}

bool isPointInsideNode(engine::Node* node, float worldX, float worldY) {
    if (node == nullptr) {
        return false;
    }
    // The point is taken into the node's own space, so the node's and its ancestors' scale and
    // rotation are covered and the plain content size can be compared.
    const engine::AffineTransform t = node->worldToLocalTransform();
    const double x = static_cast<double>(t.a) * worldX + static_cast<double>(t.c) * worldY + t.tx;
    const double y = static_cast<double>(t.b) * worldX + static_cast<double>(t.d) * worldY + t.ty;
    const int width = static_cast<int>(node->getContentSize().width);
    const int height = static_cast<int>(node->getContentSize().height);
    // With a content width of 30.9 the limit is 30: x = 30 is inside, 30.5 and 0 are outside. A
    // node of size 0 contains no point.
    return x > 0.0 && y > 0.0 && x <= width && y <= height;
}

// The children live in the background's space and are enlarged with it by s, so their scales are
// divided by s to appear at their intended size. If the picture is half the design width, s is 2
// and the caption's scale 0.5.
engine::Sprite* createLoadingScreen(const std::string& text) {
    const bool empty = text.empty();
    engine::Sprite* background = spriteOrStandIn("empty_space_sprite.png");
    if (background == nullptr) {
        return nullptr;
    }
    const float designW = static_cast<float>(engine::designWidth);
    const float designH = static_cast<float>(engine::designHeight);
    background->setAnchorPoint(engine::Point(0.5f, 0.5f));
    background->setPosition(engine::Point(designW / 2.0f, designH / 2.0f));
    background->setTag(LoadingScreenTag);
    background->setPostProcessBypass(true);
    const float spriteWidth = background->getContentSize().width;
    const float s = spriteWidth > 0.0f ? designW / spriteWidth : 1.0f;
    background->setScale(s);
    const float inverse = static_cast<float>(1.0 / static_cast<double>(s));

    const engine::Size size = background->getContentSize();
    const engine::Point centre(size.width / 2.0f, size.height / 2.0f);
    engine::LabelBMFont* caption = labelOrStandIn("loading", "futurism_60p.fnt");
    engine::LabelBMFont* note = labelOrStandIn("NOTE: game may freeze while loading!", "futurism_16p.fnt");
    engine::Sprite* left = spriteOrStandIn("loading_decor_stripes.png");
    engine::Sprite* right = spriteOrStandIn("loading_decor_stripes.png");
    // The background alone still serves as a loading screen, so a missing part is not treated as a
    // failure.
    if (caption == nullptr || note == nullptr || left == nullptr || right == nullptr) {
        return background;
    }
    caption->setScale(inverse);
    caption->setAnchorPoint(engine::Point(0.5f, 0.5f));
    caption->setPosition(centre);
    background->addChild(caption);
    if (engine::Texture2D* fontTexture = caption->getTexture()) {
        fontTexture->useLinearFiltering();
    }

    note->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The 35 is in the background's units, so on the screen it grows with s, as do the gaps of 20
    // beside the caption.
    note->setPosition(engine::Point(centre.x, centre.y - 35.0f));
    background->addChild(note);
    note->setScale(inverse);
    note->setColor(InterfaceColors::cyan);
    note->setVisible(false);

    const float captionWidth = caption->getContentSize().width;
    // Converts the caption's unscaled width to background units: 400 wide at s = 2 gives a half
    // width of 100, which is 200 on the screen.
    const float halfCaption = captionWidth / s / 2.0f;
    for (engine::Sprite* stripe : {left, right}) {
        stripe->setScale(0.45f / s);
        stripe->setColor(InterfaceColors::cyan);
    }
    // Each stripe is anchored at its inner edge, so the gap to the caption does not depend on the
    // stripe's width.
    left->setAnchorPoint(engine::Point(1.0f, 0.5f));
    left->setPosition(engine::Point(centre.x - halfCaption - 20.0f, centre.y));
    right->setAnchorPoint(engine::Point(0.0f, 0.5f));
    right->setPosition(engine::Point(centre.x + halfCaption + 20.0f, centre.y));
    background->addChild(left);
    background->addChild(right);
    right->setHorizontalFlip(true);

    // The children are hidden rather than left out, so their number and order are the same with
    // and without text.
    if (empty) {
        caption->setVisible(false);
        note->setVisible(false);
        left->setVisible(false);
        right->setVisible(false);
    }
    return background;
}

}  // namespace game

namespace game {

// Measures the unscaled content width, so it can be called again after each text change without
// the scales building up. Text 250 wide at full scale 0.5 takes 125; for a width of 100 the scale
// becomes 0.5 * 100 / 125 = 0.4. An empty text keeps the full scale.
void fitLabelToWidth(engine::LabelBMFont* label, float width, float fullScale) {
    if (label == nullptr) {
        return;
    }
    const float textWidth = label->getContentSize().width * fullScale;
    label->setScale(textWidth > width && textWidth > 0.0f ? fullScale * width / textWidth : fullScale);
}

void clearImageCaches() {
    // Frames go before textures, so that no cached frame is left referring to a picture the
    // texture cache has dropped.
    engine::SpriteFrameCache::releaseInstance();
    engine::SpriteFrameCache::instance()->removeUnusedFrames();
    engine::TextureCache::instance()->removeAllTextures();
}

}  // namespace game
