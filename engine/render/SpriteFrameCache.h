#pragma once
// The process-wide table of sprite frames by name, filled from sprite-sheet
// property lists: XML files that pair one packed image with the rectangle of
// each picture on it (formats 0 to 3; the game writes format 2 for its
// run-time sheets). Names are never overwritten: a frame whose name is
// already cached is skipped, the first one staying. Format-3 sheets may also
// give aliases, further names for a frame.
//
// Damaged sheets are refused with a logged reason: an unreadable or malformed
// file, a root without a "frames" dictionary or an unknown format adds no
// frame; a single entry without a usable rectangle, or with one reaching
// outside its texture, is left out. Main thread only.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Dictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Object {
public:
    // Made on first use.
    static SpriteFrameCache* instance();
    // Releases the cache and forgets it (before rebuilding sheets, and at
    // the director's purge); frames held elsewhere live on.
    static void releaseInstance();

    ~SpriteFrameCache() override;

    // Loads the image through the TextureCache, then the sheet over it.
    void addFramesFromFileWithTexture(const std::string& plistFile, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plistFile, Texture2D* texture);
    void addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture);
    // Caches one frame under a name unless the name is taken; false then.
    bool addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame stored under the name, or under the frame name an alias
    // points to; null (not logged) when neither exists.
    SpriteFrame* frameByName(const std::string& name) const;
    // Drops every frame nothing but the cache holds.
    void removeUnusedFrames();

    uint32_t frameCount() const;

private:
    SpriteFrameCache();

    Dictionary* frames_ = nullptr;
    Dictionary* aliases_ = nullptr;
};

}  // namespace engine
