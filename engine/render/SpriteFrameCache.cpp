/*
 * Fills a shared table of sprite frames from property lists and answers lookups by name or alias.
 * A sheet passes from file to parsed dictionary to addSpriteFramesWithDictionary, where readFrame
 * turns an entry into a FrameGeometry and usableRect checks it before a frame is stored. frames_
 * holds the frames, while aliases_ maps a further name to a frame name rather than to a frame, so
 * an alias lookup goes through both dictionaries. Releasing the shared instance clears its
 * pointer, and the next call of instance() starts with an empty table.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GeometryStrings.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
SpriteFrameCache* sharedFrameCache = nullptr;

// The geometry of one frame entry, in pixels.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Point offset;
    Size untrimmedSize;
};

float floatOf(const Dictionary* entry, const char* key) {
    return entry->stringForKey(key)->floatValue();
}

// The formats spell the same geometry with different keys: format 0 has one number per key, the
// others use brace strings. The default branch serves format 3, as the caller has already refused
// anything outside 0 to 3.
FrameGeometry readFrame(const Dictionary* entry, int format) {
    FrameGeometry frame;
    switch (format) {
        case 0:
            frame.rect =
                Rect(floatOf(entry, "x"), floatOf(entry, "y"), floatOf(entry, "width"), floatOf(entry, "height"));
            frame.offset = Point(floatOf(entry, "offsetX"), floatOf(entry, "offsetY"));
            // The sign is dropped, so an originalWidth of -64 counts as 64.
            frame.untrimmedSize = Size(static_cast<float>(std::abs(entry->stringForKey("originalWidth")->intValue())),
                                       static_cast<float>(std::abs(entry->stringForKey("originalHeight")->intValue())));
            break;
        case 1:
        case 2:
            frame.rect = rectFromBraceString(entry->stringForKey("frame")->text());
            // Only format 2 reads this key; a format 1 frame stays unrotated even if the entry has
            // it.
            frame.rotated = format == 2 && entry->stringForKey("rotated")->boolValue();
            frame.offset = pointFromBraceString(entry->stringForKey("offset")->text());
            frame.untrimmedSize = sizeFromBraceString(entry->stringForKey("sourceSize")->text());
            break;
        default: {
            const Size size = sizeFromBraceString(entry->stringForKey("spriteSize")->text());
            const Rect textureRect = rectFromBraceString(entry->stringForKey("textureRect")->text());
            // Only the origin is taken from textureRect; the size comes from spriteSize, whatever
            // size textureRect gives.
            frame.rect = Rect(textureRect.origin.x, textureRect.origin.y, size.width, size.height);
            frame.rotated = entry->stringForKey("textureRotated")->boolValue();
            frame.offset = pointFromBraceString(entry->stringForKey("spriteOffset")->text());
            frame.untrimmedSize = sizeFromBraceString(entry->stringForKey("spriteSourceSize")->text());
            break;
        }
    }
    return frame;
}

// A rectangle that shows nothing, or reaches past the texture, is refused.
bool usableRect(const FrameGeometry& frame, const Texture2D* texture, const std::string& name) {
    const Rect& r = frame.rect;
    // The negated comparisons refuse a NaN width or height along with zero and negative ones.
    if (!(r.size.width > 0.0f) || !(r.size.height > 0.0f) || r.origin.x < 0.0f || r.origin.y < 0.0f) {
        logMessage("SPRITE FRAME WITHOUT A USABLE RECTANGLE SKIPPED: %s", name.c_str());
        return false;
    }
    // Without a texture there are no bounds to compare with, so the first test alone decides.
    if (texture != nullptr) {
        // The rectangle keeps the picture's unrotated size, so a rotated one covers its height
        // across and its width down. A 30 × 50 picture at x 90 ends at 120 unrotated but at 140
        // rotated, past the edge of a texture 128 pixels wide.
        const float across = frame.rotated ? r.size.height : r.size.width;
        const float down = frame.rotated ? r.size.width : r.size.height;
        if (r.origin.x + across > static_cast<float>(texture->getPixelsWide()) ||
            r.origin.y + down > static_cast<float>(texture->getPixelsHigh())) {
            logMessage("SPRITE FRAME OUTSIDE ITS TEXTURE SKIPPED: %s", name.c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::instance() {
    if (sharedFrameCache == nullptr) {
        sharedFrameCache = new SpriteFrameCache();
    }
    return sharedFrameCache;
}

void SpriteFrameCache::releaseInstance() {
    if (SpriteFrameCache* cache = sharedFrameCache) {
        // Cleared before the release, so that instance() called during the destruction cannot
        // return the dying cache.
        sharedFrameCache = nullptr;
        cache->release();
    }
}

SpriteFrameCache::SpriteFrameCache() : frames_(new Dictionary()), aliases_(new Dictionary()) {}

SpriteFrameCache::~SpriteFrameCache() {
    releaseReference(frames_);
    releaseReference(aliases_);
    // Covers a last release that did not come through releaseInstance, which would otherwise leave
    // the pointer dangling.
    if (sharedFrameCache == this) {
        sharedFrameCache = nullptr;
    }
}

void SpriteFrameCache::addFramesFromFileWithTexture(const std::string& plistFile, const std::string& textureFile) {
    Texture2D* texture = TextureCache::instance()->addImage(textureFile);
    if (texture == nullptr) {
        logMessage("SPRITE SHEET IMAGE COULD NOT BE LOADED: %s FOR %s", textureFile.c_str(), plistFile.c_str());
        return;
    }
    addSpriteFramesWithFile(plistFile, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, Texture2D* texture) {
    FileUtils* files = FileUtils::instance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    FileData data = files->getFileData(fullPath, "rt");
    if (!data || data.size == 0) {
        logMessage("SPRITE SHEET COULD NOT BE READ: %s", plistFile.c_str());
        return;
    }
    // Parsed here rather than through Dictionary::createFromFile so that a
    // damaged file is refused whole instead of giving the frames before the
    // damage.
    DictMaker maker(DictMaker::ResultKind::Dictionary);
    const bool wellFormed = saxParseBuffer(maker, reinterpret_cast<const char*>(data.data()), data.size);
    // The dictionary is owned from here on, so both ways out below release it. After a failed
    // parse it may be null.
    Dictionary* sheet = maker.takeRootDictionary();
    if (!wellFormed || sheet == nullptr) {
        logMessage("SPRITE SHEET MALFORMED, NO FRAME ADDED: %s", plistFile.c_str());
        releaseReference(sheet);
        return;
    }
    addSpriteFramesWithDictionary(sheet, texture);
    sheet->release();
}

void SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture) {
    auto* frames = dynamic_cast<Dictionary*>(sheet != nullptr ? sheet->objectForKey("frames") : nullptr);
    if (frames == nullptr) {
        logMessage("SPRITE SHEET HAS NO FRAMES DICTIONARY, NO FRAME ADDED");
        return;
    }
    // A sheet without a metadata dictionary is read as format 0, and so is one whose format text
    // is not a number, since atoi then gives 0.
    int format = 0;
    if (auto* metadata = dynamic_cast<Dictionary*>(sheet->objectForKey("metadata"))) {
        format = std::atoi(metadata->stringForKey("format")->cString());
    }
    if (format < 0 || format > 3) {
        logMessage("SPRITE SHEET FORMAT %d NOT SUPPORTED, NO FRAME ADDED", format);
        return;
    }
    for (DictionaryElement* element = frames->first(); element != nullptr; element = element->next) {
        const std::string& name = element->textKey;
        // Tested before the entry is read, so an entry with a name already taken adds no aliases
        // either.
        if (frames_->objectForKey(name) != nullptr) {
            continue;
        }
        auto* entry = dynamic_cast<Dictionary*>(element->object);
        if (entry == nullptr) {
            logMessage("SPRITE FRAME ENTRY IS NOT A DICTIONARY, SKIPPED: %s", name.c_str());
            continue;
        }
        const FrameGeometry geometry = readFrame(entry, format);
        if (!usableRect(geometry, texture, name)) {
            continue;
        }
        // Placed after the rectangle check, so that a refused entry leaves no aliases behind.
        if (format == 3) {
            if (auto* aliases = dynamic_cast<Array*>(entry->objectForKey("aliases"))) {
                for (Object* alias : *aliases) {
                    if (auto* aliasName = dynamic_cast<String*>(alias)) {
                        aliases_->setObjectForKey(String::create(name), aliasName->text());
                    }
                }
            }
        }
        auto* frame = new SpriteFrame();
        frame->initWithTexture(texture, geometry.rect, geometry.rotated, geometry.offset, geometry.untrimmedSize);
        frames_->setObjectForKey(frame, name);
        // Drops the reference from new, leaving the frame to the dictionary; without this the
        // count would never fall to the 1 that removeUnusedFrames looks for.
        frame->release();
    }
}

bool SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || frames_->objectForKey(name) != nullptr) {
        return false;
    }
    frames_->setObjectForKey(frame, name);
    return true;
}

// A frame's own name wins over an equal alias. Removing a frame does not remove its aliases, so an
// alias can outlive its frame and then gives null.
SpriteFrame* SpriteFrameCache::frameByName(const std::string& name) const {
    if (auto* frame = static_cast<SpriteFrame*>(frames_->objectForKey(name))) {
        return frame;
    }
    if (auto* target = dynamic_cast<String*>(aliases_->objectForKey(name))) {
        return static_cast<SpriteFrame*>(frames_->objectForKey(target->text()));
    }
    return nullptr;
}

void SpriteFrameCache::removeUnusedFrames() {
    DictionaryElement* element = frames_->first();
    while (element != nullptr) {
        // The link is read first because the removal below may free the element.
        DictionaryElement* next = element->next;
        // A count of 1 is the reference held by frames_ itself.
        if (element->object->referenceCount() == 1) {
            // Copied because textKey belongs to the element that is about to be removed.
            const std::string key = element->textKey;
            frames_->removeObjectForKey(key);
        }
        element = next;
    }
}

uint32_t SpriteFrameCache::frameCount() const {
    return frames_->count();
}

}  // namespace engine
