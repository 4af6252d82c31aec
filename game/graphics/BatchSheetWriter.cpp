// TextureBank::writeBatchSheet: packs the entries' sprites, draws them at
// their places in one additive pass into a render texture and writes the
// picture (rows bottom-up, as every sheet the engine reads) with its
// format-2 frame list.

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/graphics/RectPacker.h"
#include "game/graphics/TextureBank.h"
#include "game/graphics/TextureTools.h"
#include "game/shell/GameSettings.h"

namespace game {

namespace {

// The writer packs at least this many rectangles: 1 x 1 placeholders fill
// the slots beyond the entries.
constexpr std::size_t sheetSlots = 500;
// Each sprite is added onto a canvas cleared to zero and has a rectangle to itself, so a value of
// 0.4 stays 0 + 0.4 = 0.4, in alpha as in colour.
constexpr engine::BlendFunc additiveBlend{GL_ONE, GL_ONE};

// Ties a packed rectangle to the sprite drawn there. A null sprite marks a placeholder or an empty
// entry, which gets space but no frame.
struct SheetRect {
    PackRect rect;
    engine::Sprite* sprite = nullptr;
    std::string frameName;
};

// Formats with two numbers can leave the last two arguments out, as printf ignores extra ones.
// Four full-length integers with their braces need fewer than 60 characters, so the buffer is
// large enough.
engine::String* text(const char* format, int a, int b, int c = 0, int d = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return engine::String::create(buffer);
}

engine::Dictionary* frameDictionary(const SheetRect& sheet) {
    // The packed rectangle of a turned sprite has its sides swapped, while the frame list wants
    // the upright size. A 30 x 80 sprite packed flipped has an 80 x 30 rectangle and is listed as
    // 30,80 with rotated set.
    const int width = sheet.rect.flipped ? sheet.rect.height : sheet.rect.width;
    const int height = sheet.rect.flipped ? sheet.rect.width : sheet.rect.height;
    auto* frame = engine::Dictionary::create();
    frame->setObjectForKey(text("{{%d,%d},{%d,%d}}", sheet.rect.x, sheet.rect.y, width, height), "frame");
    frame->setObjectForKey(engine::String::create("{0,0}"), "offset");
    frame->setObjectForKey(engine::Bool::create(sheet.rect.flipped), "rotated");
    frame->setObjectForKey(text("{{0,0},{%d,%d}}", width, height), "sourceColorRect");
    frame->setObjectForKey(text("{%d,%d}", width, height), "sourceSize");
    return frame;
}

void logGlError(const char* format) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        engine::logMessage(format, static_cast<int>(error));
    }
}

}  // namespace

// Packs, checks the size, draws, then saves. The refusals for size or a missing canvas come before
// any file is touched, and false lets writeSheetStep try again with the same entries.
bool TextureBank::writeBatchSheet(const std::vector<BatchEntry>& entries, const std::string& pngPath,
                                  const std::string& plistPath) {
    engine::logMessage("BATCH VALUES VECTOR SIZE: %d", static_cast<int>(entries.size()));
    // Every entry gets a rectangle, however many there are.
    std::vector<SheetRect> sheet(std::max(sheetSlots, entries.size()));
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // With 120 entries, 380 placeholders follow. They have no sprite, so the fit check, the
        // frame list and the drawing skip them, but they do count towards the extents of the
        // sheet.
        if (i >= entries.size()) {
            sheet[i].rect.width = 1;
            sheet[i].rect.height = 1;
            continue;
        }
        engine::Sprite* sprite = entries[i].sprite;
        if (sprite == nullptr) {
            engine::logMessage("SP IS NULL: %d", static_cast<int>(i));
            continue;
        }
        engine::logMessage("ADDING SPRITE OF NAME: %s  INDEX: %d", entries[i].frameName.c_str(), static_cast<int>(i));
        const engine::Size size = sprite->getContentSize();
        sheet[i].rect.width = static_cast<int>(size.width);
        sheet[i].rect.height = static_cast<int>(size.height);
        engine::logMessage("SP SIZE W:%f H:%f", static_cast<double>(size.width), static_cast<double>(size.height));
        sheet[i].sprite = sprite;
        sheet[i].frameName = entries[i].frameName;
    }

    std::vector<PackRect*> rects;
    // The packer and its bins refer to the rectangles by address, so `sheet` must not grow or be
    // reordered from here on.
    for (SheetRect& s : sheet) {
        rects.push_back(&s.rect);
    }
    std::vector<PackBin> bins;
    if (!RectPacker().pack(rects, bins) || bins.empty()) {
        engine::logMessage("failed: there's a rectangle with width/height bigger than max_size!\n");
        return false;
    }
    engine::logMessage("texture packing was successfull");
    // Only the first bin becomes a picture. A placeholder may land in another bin without harm,
    // but one sprite outside the first bin refuses the whole sheet.
    const PackBin& bin = bins.front();
    for (const SheetRect& s : sheet) {
        if (s.sprite != nullptr && std::find(bin.rects.begin(), bin.rects.end(), &s.rect) == bin.rects.end()) {
            engine::logMessage("SPRITE SHEET DOES NOT FIT ONE TEXTURE, NOT WRITTEN: %s", pngPath.c_str());
            return false;
        }
    }

    int right = 0;
    int top = 0;
    for (const PackRect* rect : bin.rects) {
        right = std::max(right, rect->x + rect->width);
        top = std::max(top, rect->y + rect->height);
    }
    // Adds 100 to the used extents: rectangles reaching to 900 and 400 give a 1000 x 500 picture.
    const int width = 100 + right;
    const int height = 100 + top;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // If the query leaves `largest` at 0 the limit is unknown and the check is skipped.
    if (largest > 0 && (width > largest || height > largest)) {
        engine::logMessage("SPRITE SHEET OF %d x %d LARGER THAN THE GPU ALLOWS (%d), NOT WRITTEN: %s", width, height,
                           static_cast<int>(largest), pngPath.c_str());
        return false;
    }

    auto* frames = engine::Dictionary::create();
    for (const SheetRect& s : sheet) {
        if (s.sprite == nullptr) {
            continue;
        }
        const PackRect& r = s.rect;
        engine::logMessage("RECT X:%d Y:%d W:%d Y:%d FLIPPED: %d", r.x, r.y, r.width, r.height, r.flipped ? 1 : 0);
        // Centred, so that a turn of 90 degrees stays within the rectangle. An 80 x 30 rectangle
        // at 10,20 puts the sprite's middle at 50,35. These settings stay on the sprite, and a
        // repeated attempt sets them anew.
        s.sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
        s.sprite->setPosition(engine::Point(static_cast<float>(r.x) + static_cast<float>(r.width) / 2.0f,
                                            static_cast<float>(r.y) + static_cast<float>(r.height) / 2.0f));
        s.sprite->setRotation(r.flipped ? -90.0f : 0.0f);
        // Keyed by frame name, so two entries with one name would leave only the later frame;
        // removeDuplicateEntries has to run before this.
        frames->setObjectForKey(frameDictionary(s), s.frameName);
    }
    engine::logMessage("BATCH SIZE W:%f H:%f", static_cast<double>(width), static_cast<double>(height));

    const bool developer = GameSettings::instance().devCheats;
    if (developer) {
        logGpuMemoryState("GPU MEMORY STATE BEFORE BATCH RENDER", false);
    }
    // Reading an error also clears it, so an older one is reported here and not blamed on the
    // canvas made next.
    logGlError("GL ERROR BEFORE RTX_BATCH CREATION: %d");
    engine::RenderTexture* target = makeCanvas(width, height);
    if (target == nullptr) {
        engine::logMessage("ERROR IN BATCH CREATION: %s", "the render texture could not be made");
        return false;
    }
    logGlError("GL ERROR AFTER RTX_BATCH CREATION: %d");
    target->getSprite()->setBlendFunc(additiveBlend);
    // The clear to zero is what makes the additive pass a plain copy; anything left on the canvas
    // would be added to the sprites.
    target->beginCaptureWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    engine::logMessage("RTX BATCH DRAWING STARTED");
    for (const SheetRect& s : sheet) {
        if (s.sprite != nullptr) {
            s.sprite->setBlendFunc(additiveBlend);
            s.sprite->visit();
        }
    }
    engine::logMessage("RENDERED %d SPRITES TO BATCH", static_cast<int>(entries.size()));
    target->endCapture();
    engine::logMessage("RTX BATCH DRAWING ENDED");
    engine::logMessage("RTX BATCH SAVE_TO_FILE STARTED");

    bool pictureWritten = false;
    // The image is released here after saving. If the read-back gives null, pictureWritten stays
    // false and the sheet counts as failed.
    if (engine::Image* image = target->readBackImage(false)) {
        pictureWritten = savePicture(*image, pngPath);
        image->release();
    }
    engine::logMessage("batchi savetettu: %s", pngPath.c_str());
    if (developer) {
        logGpuMemoryState("GPU MEMORY STATE AFTER BATCH RENDER", false);
    }

    auto* metadata = engine::Dictionary::create();
    metadata->setObjectForKey(engine::Integer::create(2), "format");
    metadata->setObjectForKey(engine::String::create(pngPath), "realTextureFileName");
    // The full canvas size, margin included, so it matches the saved picture.
    metadata->setObjectForKey(text("{%d,%d}", width, height), "size");
    metadata->setObjectForKey(engine::String::create(pngPath), "textureFileName");
    auto* root = engine::Dictionary::create();
    root->setObjectForKey(frames, "frames");
    root->setObjectForKey(metadata, "metadata");
    // The frame list is written only after its picture was saved, so a new list never goes with a
    // picture that failed.
    const bool listWritten = pictureWritten && root->writeToFile(plistPath);
    if (!pictureWritten || !listWritten) {
        engine::logMessage("SPRITE SHEET NOT SAVED: %s%s", pictureWritten ? "" : "picture ",
                           listWritten ? "" : "frame list");
    }
    return pictureWritten && listWritten;
}

}  // namespace game
