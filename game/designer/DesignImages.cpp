/*
 * Turns a saved design into the picture files that belong to it. The record is reduced once to the
 * input renderDesignIcon needs, and a list of path, size and style decides which pictures are made
 * from it. Each is rendered as a sprite, drawn into a second target of the same size, read back
 * and written to disk.
 */
#include "game/designer/DesignImages.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/battle/ShipDesign.h"
#include "game/battle/ShipDesignPart.h"
#include "game/designer/DesignConversion.h"
#include "game/designer/DesignIcon.h"
#include "game/shell/PlayerName.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/UnitType.h"

namespace game {

using engine::Point;

namespace {

constexpr int shipImageSize = 166;
constexpr int destroyerImageSize = 64;
constexpr int warpIconSize = 70;

bool writePicture(const DesignIconInput& input, const DesignImageFile& file) {
    engine::Sprite* sprite = renderDesignIcon(input, file.size, file.drawParts, file.silhouette);
    if (sprite == nullptr) {
        engine::logMessage("SHIP PICTURE COULD NOT BE DRAWN: %s", file.path.c_str());
        return false;
    }
    const engine::Size size = sprite->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::createWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
    engine::Image* image = nullptr;
    if (target != nullptr) {
        target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        // With the lower left corner at the origin the sprite covers the target exactly.
        sprite->setAnchorPoint(Point(0.0f, 0.0f));
        sprite->setPosition(Point(0.0f, 0.0f));
        sprite->visit();
        target->endCapture();
        image = target->readBackImage(true);
    }
    // Gives back the reference renderDesignIcon retained, also when no target could be made.
    sprite->release();
    const bool written = image != nullptr && image->writeToFile(file.path);
    if (image != nullptr) {
        image->release();
    }
    if (!written) {
        engine::logMessage("SHIP PICTURE COULD NOT BE WRITTEN: %s", file.path.c_str());
    }
    return written;
}

}  // namespace

DesignIconInput designIconInput(const ShipDesign& design) {
    DesignIconInput input;
    input.color = design.color;
    input.outline = design.outline;
    // Parts were saved shifted by the margin; the picture takes it off.
    input.offset = Point(designPartMargin, designPartMargin);
    input.valid = design.valid;
    for (const std::unique_ptr<ShipDesignPart>& part : design.parts) {
        // Positions and lines are copied still shifted, and renderDesignIcon subtracts the offset:
        // a part saved at (150, 90) is drawn at (100, 40) of the hull.
        input.parts.push_back(DesignIconPart{part->position, part->sizeCode, part->partId, part->powerLine});
    }
    return input;
}

std::vector<DesignImageFile> designImageFiles(const ShipDesign& design, const PlayerProfile& profile) {
    const std::string folder = profile.profileFolder() + "/SHIPS/";
    // Every unit type other than the mothership gets a single small picture; the mothership also
    // gets a silhouette and a picture without parts, both named by slot.
    if (design.unitType != UNIT_MOTHER_SHIP) {
        return {{folder + design.name + ".png", destroyerImageSize, true, false}};
    }
    const std::string slot = std::to_string(design.slot);
    return {{folder + design.name + ".png", shipImageSize, true, false},
            {folder + "warp_icon_" + slot + ".png", warpIconSize, false, true},
            {folder + "ship_icon_galaxy_" + slot + ".png", shipImageSize, false, false}};
}

bool writeDesignImages(const ShipDesign& design, const PlayerProfile* profile) {
    if (profile == nullptr || !isValidPlayerName(profile->name)) {
        engine::logMessage("SHIP PICTURES NEED A PLAYER: NOT WRITTEN");
        return false;
    }
    const DesignIconInput input = designIconInput(design);
    bool all = true;
    for (const DesignImageFile& file : designImageFiles(design, *profile)) {
        // The call stands before the && so that one failed picture does not keep the remaining
        // ones from being written.
        all = writePicture(input, file) && all;
    }
    return all;
}

}  // namespace game
