/*
 * Builds one palette button from a catalogue entry and keeps its pictures in step with the
 * pointer. initWithPart copies the entry's placement values into part_, stacks the layered
 * picture, loads the icons and adds the marker dot. From then on update() does the work each
 * frame: it shows and moves the drag icons while the button is held, hides them afterwards, and
 * turns a reactor's layers. Everything about the designer comes through the callbacks in view_,
 * read afresh on each frame.
 */
#include "game/designer/GuiBuilderPartButton.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/NodeRGBA.h"
#include "game/catalogue/PartIconPlan.h"
#include "game/catalogue/PartSize.h"
#include "game/catalogue/PartSpec.h"
#include "game/catalogue/TechTree.h"
#include "game/graphics/KeptPartPictures.h"
#include "game/graphics/PartIconRenderer.h"
#include "game/graphics/PartLayerSprite.h"
#include "game/gui/InterfaceColors.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr int buttonSide = 50;
// The icon fills this much of the button's width.
constexpr float iconWidth = 45.0f;

// Null both when there is no current profile and when the profile has no catalogue.
const TechTree* playerCatalogue() {
    const PlayerProfile* profile = GameState::instance().profile;
    return profile != nullptr ? profile->techTree : nullptr;
}

engine::Sprite* loadLayer(const std::string& name) { return partPictureSprite(partLayerPath(name)); }

// A retained sprite of the file, or null.
engine::Sprite* retainedSprite(const std::string& file) {
    engine::Sprite* sprite = partPictureSprite(file);
    if (sprite != nullptr) {
        sprite->retain();
    }
    return sprite;
}

}  // namespace

GuiBuilderPartButton::~GuiBuilderPartButton() {
    // Only these three were retained by the button. The marker, the small icon and the entries of
    // layers_ were not, so releasing them here would be one release too many. The null test
    // matters because a button whose initWithPart failed early is destroyed too.
    for (engine::Node* node : {static_cast<engine::Node*>(picture_), static_cast<engine::Node*>(largeIcon_),
                               static_cast<engine::Node*>(mirrorIcon_)}) {
        if (node != nullptr) {
            node->release();
        }
    }
}

GuiBuilderPartButton* GuiBuilderPartButton::create(int32_t partId, std::shared_ptr<const PartDragView> view) {
    auto* button = new GuiBuilderPartButton();
    if (!button->initWithPart(partId, std::move(view))) {
        button->release();
        return nullptr;
    }
    return engine::autoreleased(button);
}

bool GuiBuilderPartButton::initWithPart(int32_t partId, std::shared_ptr<const PartDragView> view) {
    const TechTree* catalogue = playerCatalogue();
    const PartSpec* entry = catalogue != nullptr ? catalogue->findPartSpec(partId) : nullptr;
    if (entry == nullptr) {
        engine::logMessage("ERROR IN CREATING PART BUTTON!");
        return false;
    }
    // Part 12, for example, gets tag 5012.
    if (!GuiButton::init(tagBase + partId, KindStandard, InterfaceColors::cyan, buttonSide, buttonSide,
                         InterfaceColors::panelFill)) {
        return false;
    }
    // The button is dragged onto the grid: it takes the release wherever it happens.
    holdMode = true;
    // view_ and part_ must be filled before buildIcons, which makes the file names from the part
    // number and hangs the drag icons on the view's icon layer.
    view_ = std::move(view);
    part_.partId = partId;
    part_.unitType = entry->unit_type;
    part_.sizeCode = entry->part_size;
    part_.powerDraw = entry->power_draw;
    part_.powerProduction = entry->power_production;

    buildPicture(*entry);
    // The profile cannot be null here: the entry was found through playerCatalogue(), which needs
    // a profile to return a catalogue.
    buildIcons(GameState::instance().profile->name);

    marker_ = engine::Sprite::createFromFile("white_dot.png");
    if (marker_ != nullptr) {
        // The dot's (1, 1) corner is pinned at (47, 47), 3 units in from both far edges, and
        // scaling about that anchor leaves it there.
        marker_->setAnchorPoint(Point(1.0f, 1.0f));
        marker_->setPosition(Point(buttonSide - 3.0f, buttonSide - 3.0f));
        marker_->setColor(engine::RgbColor{0, 255, 0});
        marker_->setScale(0.25f);
        marker_->setVisible(false);
        addChildWithZ(marker_, 5);
    }
    return true;
}

void GuiBuilderPartButton::buildPicture(const PartSpec& spec) {
    const PlayerProfile* profile = GameState::instance().profile;
    const int sizePixels = static_cast<int>(partSizeToPixels(spec.part_size).width);
    const PartIconPlan plan = partIconPlan(spec.unit_type, sizePixels, spec.part_sprite);
    const PartLayerSprites sprites = loadPartLayers(plan, spec.part_sprite, profile->colorScheme, loadLayer);
    picture_ = engine::NodeRGBA::create();
    // The picture gets no parent, so this reference is what keeps it alive until the destructor.
    picture_->retain();
    picture_->setCascadesOpacity(true);
    // Sized by the base picture; without one by the footprint and its margin.
    engine::Size size = sprites[0] != nullptr ? sprites[0]->getContentSize() : partSizeToPixels(spec.part_size);
    if (sprites[0] == nullptr) {
        // A 64 x 128 footprint gives a 114 x 178 picture, 25 units of margin on each side of the
        // centred stack.
        size = engine::Size(size.width + 50.0f, size.height + 50.0f);
    }
    picture_->setContentSize(size);
    picture_->setAnchorPoint(Point(0.5f, 0.5f));
    stackPartLayers(plan, sprites, picture_, Point(size.width * 0.5f, size.height * 0.5f),
                    barrelFootOf(spec.barrelAttachPoint));
    // Borrowed pointers with no reference of their own; a slot may be null, so each use has to
    // test it.
    for (std::size_t slot = 0; slot < layers_.size(); ++slot) {
        layers_[slot] = sprites[slot];
    }
    if (layers_[2] != nullptr) {
        engine::logMessage("CREATING PART BUTTON SPIRET FOR %d %d", spec.unit_type, spec.part_size);
    }
}

void GuiBuilderPartButton::buildIcons(const std::string& playerName) {
    const std::string key = "SHIP_PART_" + std::to_string(part_.partId);
    if (engine::Sprite* icon = partPictureSprite(partIconPath(playerName, key, true))) {
        setImageNode(icon);
        const float width = icon->getContentSize().width;
        // Guards the division for an empty picture; an icon 90 wide is scaled by 0.5.
        if (width > 0.0f) {
            icon->setScale(iconWidth / width);
        }
    }
    const std::string largeFile = partIconPath(playerName, key, false);
    // Two sprites of the same file, because a node has a single position and the icon and its
    // mirror image can show at once.
    largeIcon_ = retainedSprite(largeFile);
    mirrorIcon_ = retainedSprite(largeFile);
    for (engine::Sprite* icon : {largeIcon_, mirrorIcon_}) {
        if (icon == nullptr) {
            continue;
        }
        icon->setAnchorPoint(Point(0.5f, 0.5f));
        icon->setPosition(Point());
        // Hidden by opacity, not by visibility, since update() reads the large icon's opacity to
        // tell whether the drag icons are showing.
        icon->setOpacity(0);
        if (view_ != nullptr && view_->iconLayer != nullptr) {
            view_->iconLayer->addChildWithZ(icon, iconZOrder);
        }
    }
}

const PartSpec* GuiBuilderPartButton::spec() const {
    const TechTree* catalogue = playerCatalogue();
    return catalogue != nullptr ? catalogue->findPartSpec(part_.partId) : nullptr;
}

// A slot outside the array gives null, just like a layer that was not loaded.
engine::Sprite* GuiBuilderPartButton::layer(int slot) const {
    return slot >= 0 && slot < static_cast<int>(layers_.size()) ? layers_[static_cast<std::size_t>(slot)] : nullptr;
}

void GuiBuilderPartButton::update(float dt) {
    GuiButton::update(dt);
    // A non-zero opacity marks icons left over from a drag, so hiding them runs once after the
    // release and not on every frame.
    if (isHeld()) {
        showDragIcons();
    } else if (largeIcon_ != nullptr && largeIcon_->getOpacity() != 0) {
        hideDragIcons();
    }
    // The layers turn whether or not the button is held. The designer draws this same picture for
    // the placed parts of this number, so they turn with it; a frame of 1/60 second adds 1.5
    // degrees.
    if (part_.unitType == UNIT_SHIP_PART_REACTOR) {
        if (layers_[2] != nullptr) {
            layers_[2]->setRotation(layers_[2]->getRotation() + reactorSpin * dt);
        }
        if (layers_[1] != nullptr) {
            layers_[1]->setRotation(layers_[1]->getRotation() - reactorSpin * dt);
        }
    }
}

void GuiBuilderPartButton::showDragIcons() {
    // Pointer and zoom are required; the axis and mirror mode callbacks may be missing and have
    // fallbacks below.
    if (view_ == nullptr || !view_->pointer || !view_->zoom) {
        return;
    }
    const float zoom = view_->zoom();
    Point drag = view_->pointer();
    // Without an axis the pointer's own x stands in, which puts the mirror point exactly on the
    // drag point.
    const float axis = view_->axisScreenX ? view_->axisScreenX() : drag.x;
    // With the axis at 400, a pointer at 300 is mirrored to 500.
    Point mirror(2.0f * axis - drag.x, drag.y);
    // An engine's squares lie above the point it is dropped at.
    if (part_.unitType == UNIT_SHIP_PART_ENGINE) {
        // The mirror point was computed from the unshifted drag point, so both need the same
        // shift. At zoom 0.25 the 64 grid units are 16 screen units.
        drag.y -= 64.0f * zoom;
        mirror.y -= 64.0f * zoom;
    }
    if (largeIcon_ != nullptr) {
        largeIcon_->setOpacity(255);
        largeIcon_->setPosition(drag);
        largeIcon_->setScale(zoom);
    }
    if (mirrorIcon_ != nullptr) {
        // A missing mirrorMode callback counts as mirror mode off.
        const bool mirrored = view_->mirrorMode && view_->mirrorMode();
        mirrorIcon_->setOpacity(mirrored ? 255 : 0);
        mirrorIcon_->setPosition(mirror);
        mirrorIcon_->setScale(zoom);
    }
}

void GuiBuilderPartButton::hideDragIcons() {
    for (engine::Sprite* icon : {largeIcon_, mirrorIcon_}) {
        if (icon != nullptr) {
            icon->setOpacity(0);
        }
    }
}

}  // namespace game
