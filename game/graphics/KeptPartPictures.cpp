/*
 * Holds a table from normalised path to file size, write time and texture bytes, while the
 * textures sit in the texture cache under a key made from the same path. Saving a picture enters
 * it in both places, and a lookup compares the table with the disk. Removals go through one
 * helper, which keeps the table, the age order, the byte total and the cache in step.
 */
#include "game/graphics/KeptPartPictures.h"

#include <deque>
#include <filesystem>
#include <unordered_map>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The file as it was saved with its picture.
struct SavedFile {
    std::uintmax_t size = 0;
    fs::file_time_type writtenAt{};
    std::size_t bytes = 0;
};

struct Kept {
    std::unordered_map<std::string, SavedFile> files;
    // Paths in the order they were kept, the oldest first.
    std::deque<std::string> order;
    std::size_t bytes = 0;
};

Kept& kept() {
    static Kept pictures;
    return pictures;
}

// One path for every spelling of it ("a//b" and "a/b").
std::string pathOf(const std::string& loadPath) { return fs::path(loadPath).lexically_normal().string(); }
// The texture cache keeps the textures themselves (they go with it, before
// the GL context).
std::string cacheKeyOf(const std::string& path) { return "part picture:" + path; }

void drop(const std::string& path) {
    Kept& all = kept();
    const auto found = all.files.find(path);
    if (found == all.files.end()) {
        return;
    }
    all.bytes -= found->second.bytes;
    all.files.erase(found);
    std::erase(all.order, path);
    engine::TextureCache::instance()->forgetKeptTexture(cacheKeyOf(path));
}

}  // namespace

void keepSavedPicture(const engine::Image& image, const std::string& loadPath) {
    const std::string path = pathOf(loadPath);
    // The former picture goes before the switch or the file is looked at, so a save that ends up
    // keeping nothing cannot leave an outdated texture behind.
    drop(path);
    if (!savedPartPicturesKept) {
        return;
    }
    std::error_code error;
    SavedFile file;
    file.size = fs::file_size(path, error);
    if (!error) {
        file.writtenAt = fs::last_write_time(path, error);
    }
    engine::Image* decoded = error ? nullptr : image.copyAsDecodedFromPng();
    if (decoded == nullptr) {
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::instance();
    engine::Texture2D* texture = cache->addTextureFromImage(decoded);
    decoded->release();
    file.bytes = std::size_t{4} * texture->getPixelsWide() * texture->getPixelsHigh();
    Kept& all = kept();
    // Makes room from the oldest end. With 96 textures of 512 by 512 pixels, 1 MiB each, the limit
    // is exactly full and one more drops a single old one. A picture above the limit by itself
    // empties the table and is then not kept either.
    while (!all.order.empty() && all.bytes + file.bytes > keptPartPictureLimit) {
        // A copy is needed: drop erases this entry from the deque while still using the path.
        const std::string oldest = all.order.front();
        drop(oldest);
    }
    if (texture->getName() != 0 && file.bytes <= keptPartPictureLimit) {
        cache->keepTexture(texture, cacheKeyOf(path));
        all.bytes += file.bytes;
        all.order.push_back(path);
        all.files.emplace(path, file);
    }
    texture->release();
}

void forgetSavedPicture(const std::string& loadPath) { drop(pathOf(loadPath)); }

void forgetSavedPictures() {
    // Dropping one by one also makes the cache forget each texture, which clearing the table alone
    // would not.
    while (!kept().order.empty()) {
        const std::string oldest = kept().order.front();
        drop(oldest);
    }
}

engine::Texture2D* keptPartPicture(const std::string& loadPath) {
    const std::string path = pathOf(loadPath);
    const auto found = kept().files.find(path);
    if (found == kept().files.end()) {
        return nullptr;
    }
    engine::Texture2D* texture = engine::TextureCache::instance()->keptTexture(cacheKeyOf(path));
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // An unreadable size skips the write time, and an error from either call counts as a changed
    // file.
    const fs::file_time_type writtenAt = error ? fs::file_time_type{} : fs::last_write_time(path, error);
    if (texture == nullptr || error || size != found->second.size || writtenAt != found->second.writtenAt) {
        drop(path);
        return nullptr;
    }
    return texture;
}

engine::Sprite* partPictureSprite(const std::string& loadPath) {
    if (engine::Texture2D* texture = keptPartPicture(loadPath)) {
        return engine::Sprite::createFromTexture(texture);
    }
    return engine::Sprite::createFromFile(loadPath);
}

std::size_t keptPartPictureBytes() { return kept().bytes; }

}  // namespace game
