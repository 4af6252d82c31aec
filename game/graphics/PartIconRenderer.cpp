/*
 * Turns an icon order into two canvases and then two files. The order gives a plan, the plan's
 * layers become tinted sprites stacked under one node, and that node is drawn once into the large
 * canvas; the small icon is drawn from the large canvas, not from the layers again. Checks that
 * can fail come before any drawing, so a refused order leaves the existing icon files alone. Each
 * canvas is then written on its own, and the set of kept pictures is brought into line with what
 * reached the disk.
 */
#include "game/graphics/PartIconRenderer.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GamePath.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/catalogue/GeneratedPart.h"
#include "game/catalogue/PartBlueprint.h"
#include "game/catalogue/PartIconFiles.h"
#include "game/catalogue/PartIconPlan.h"
#include "game/graphics/KeptPartPictures.h"
#include "game/graphics/PartLayerSprite.h"
#include "game/graphics/TextureTools.h"
#include "game/shell/GameState.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"

namespace game {

using engine::logMessage;
using engine::Point;

namespace {

constexpr int smallIconSize = 64;

// A sprite of the picture: a generated one ("PLAYERS//...") kept when it was
// drawn, or read from the game folder, a shipped one (the opponents' turrets,
// the small armour's dot) through the search paths, not kept by the texture
// cache when read; null (logged) when it cannot be read.
engine::Sprite* layerSprite(const std::string& name) {
    const std::string path = partLayerPath(name);
    // A picture the generation has just drawn is there already.
    if (engine::Texture2D* kept = keptPartPicture(path)) {
        // The kept texture is only borrowed, so it is not released here, unlike the one created
        // below.
        return engine::Sprite::createFromTexture(kept);
    }
    engine::Image* image = new engine::Image();
    engine::Sprite* sprite = nullptr;
    if (image->initWithImageFile(path)) {
        if (engine::Texture2D* texture = engine::TextureCache::instance()->addTextureFromImage(image)) {
            sprite = engine::Sprite::createFromTexture(texture);
            // The sprite holds its own reference by now; dropping this one lets the texture go
            // when the sprite goes.
            texture->release();
        }
    }
    image->release();
    if (sprite == nullptr) {
        logMessage("PART ICON LAYER NOT LOADED: %s", path.c_str());
    }
    return sprite;
}

// Saves one canvas and keeps its picture under the same path. After a failed save the path is
// forgotten instead, so that a later lookup cannot find the picture of an earlier icon with this
// key.
bool writeCanvas(engine::RenderTexture* canvas, const std::string& path) {
    engine::Image* image = canvas->readBackImage(true);
    const bool written = image != nullptr && savePicture(*image, path);
    if (written) {
        keepSavedPicture(*image, path);
    } else {
        forgetSavedPicture(path);
    }
    // Released only after keepSavedPicture has used it; a failed read-back leaves null.
    if (image != nullptr) {
        image->release();
    }
    if (!written) {
        logMessage("ERROR IN SAVING PART ICON: %s", path.c_str());
    }
    return written;
}

}  // namespace

// For key "SHIP_PART_7" the file is "SHIP_PART_7.png", or "SHIP_PART_7_small.png" when small is
// set. The player name goes into the path unchecked, so callers check it first, as renderPartIcons
// does.
std::string partIconPath(const std::string& playerName, const std::string& key, bool small) {
    return engine::formatGamePath("%s//PLAYERS//%s//PART_ICONS//%s%s.png", GameState::instance().searchPath.c_str(),
                                  playerName.c_str(), key.c_str(), small ? "_small" : "");
}

bool renderPartIcons(const PartIconOrder& order) {
    if (order.profile == nullptr || !isValidPlayerName(order.profile->name)) {
        logMessage("NO PART ICONS FOR %s: NO PLAYER TO KEEP THEM", order.key.c_str());
        return false;
    }
    const PartIconPlan plan = partIconPlan(order.unitType, order.sizePixels, order.layers);
    if (!plan.drawable) {
        logMessage("NO PART ICONS FOR %s: THE PART HAS NO BASE PICTURE", order.key.c_str());
        return false;
    }
    const PartLayerSprites sprites = loadPartLayers(plan, order.layers, order.profile->colorScheme, layerSprite);
    engine::Sprite* base = sprites[0];
    // Slot 0 is the base, whose size fixes the canvas; without it there is nothing to measure.
    // layerSprite has logged the reason already.
    if (base == nullptr) {
        return false;
    }
    const engine::Size baseSize = base->getContentSize();
    // A base of 120 x 90 gives a square of 120, so the base fits whole. A size of 0 makes no
    // canvas and ends in the log line below.
    const int side = static_cast<int>(std::max(baseSize.width, baseSize.height));
    engine::RenderTexture* icon = side > 0 ? engine::RenderTexture::createWithSize(side, side) : nullptr;
    engine::RenderTexture* small = engine::RenderTexture::createWithSize(smallIconSize, smallIconSize);
    if (icon == nullptr || small == nullptr) {
        logMessage("NO PART ICONS FOR %s: NO CANVAS OF %d PIXELS", order.key.c_str(), side);
        return false;
    }

    const Point centre(static_cast<float>(side) * 0.5f, static_cast<float>(side) * 0.5f);
    // Without a part there is no attach point, and the barrel's foot falls on the turret picture's
    // origin.
    const Point barrelFoot = order.part != nullptr ? barrelFootOf(order.part->barrelAttachPoint) : Point();
    engine::Node* stack = engine::Node::create();
    stackPartLayers(plan, sprites, stack, centre, barrelFoot);
    icon->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    stack->visit();
    icon->endCapture();

    engine::Sprite* shown = icon->getSprite();
    shown->setAnchorPoint(Point(0.5f, 0.5f));
    shown->setPosition(Point(smallIconSize * 0.5f, smallIconSize * 0.5f));
    // With a side of 160 the scale is 0.4, and the centred sprite fills the 64 pixels exactly.
    // This sprite shows the large canvas, so that canvas must be finished first.
    shown->setScale(static_cast<float>(smallIconSize) / static_cast<float>(side));
    small->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    shown->visit();
    small->endCapture();

    const std::string& player = order.profile->name;
    std::error_code error;
    // The error is not looked at here: if the folder is missing, the two saves fail and log it.
    std::filesystem::create_directories(std::filesystem::path(partIconPath(player, order.key, false)).parent_path(),
                                        error);
    const bool large = writeCanvas(icon, partIconPath(player, order.key, false));
    // Kept in a variable of its own, because calling it behind the || would skip the small icon
    // once the large one was written.
    const bool smallWritten = writeCanvas(small, partIconPath(player, order.key, true));
    return large || smallWritten;
}

}  // namespace game
