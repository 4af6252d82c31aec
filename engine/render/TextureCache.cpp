/*
 * Maps file paths to textures in one dictionary and keeps program-made textures in a second one
 * with a byte count. A synchronous load resolves the path, looks it up, then decodes and uploads
 * on the spot. An asynchronous one passes a request through two queues: the main thread queues it,
 * the loader thread decodes it and queues the result, and the per-frame update makes the texture
 * and runs the callback. Each queue has its own mutex, and a third mutex with a condition variable
 * guards the loader's sleep and the quit flag. The count of outstanding requests decides when the
 * per-frame update is scheduled.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Configuration.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GamePath.h"
#include "engine/platform/SafeFile.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Holds the creation reference of the shared cache, which releaseInstance gives up.
TextureCache* sharedCache = nullptr;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

TextureCache* TextureCache::instance() {
    if (!sharedCache) {
        sharedCache = new TextureCache();
    }
    return sharedCache;
}

void TextureCache::releaseInstance() {
    // The pointer is cleared first, so an instance() call made during the teardown gets a new
    // cache and not the one going away.
    if (TextureCache* cache = sharedCache) {
        sharedCache = nullptr;
        cache->stopLoader();
        cache->release();
    }
}

TextureCache::TextureCache() : textures_(new Dictionary()), kept_(new Dictionary()) {}

TextureCache::~TextureCache() {
    // The loader uses the queues and mutexes of this object, so it must have ended before they go.
    // Once it is joined, the queues can be read without locks.
    stopLoader();
    // What the loader left behind holds references that only this thread may drop.
    for (AsyncStruct* request : requests_) {
        dropRequest(request);
    }
    for (AsyncStruct* result : results_) {
        dropRequest(result);
    }
    requests_.clear();
    results_.clear();
    // A count above 0 means the per-frame update is still scheduled, and it would call into a
    // destroyed cache.
    if (asyncRefCount_ > 0 && renderHooks().unscheduleUpdate) {
        renderHooks().unscheduleUpdate(this);
    }
    releaseReference(textures_);
    releaseReference(kept_);
    if (sharedCache == this) {
        sharedCache = nullptr;
    }
}

void TextureCache::stopLoader() {
    if (!loaderStarted_) {
        return;
    }
    {
        // The loader tests quit_ while holding this mutex and gives it up only by waiting, so the
        // flag and the wake-up cannot fall between its test and its sleep.
        std::lock_guard sleep(sleepMutex_);
        quit_ = true;
        sleepCondition_.notify_all();
    }
    // The loader looks at quit_ only when the request queue is empty, so this waits until every
    // queued file has been read and decoded.
    loader_.join();
    loaderStarted_ = false;
}

void TextureCache::dropRequest(AsyncStruct* request) {
    releaseReference(request->target);
    releaseReference(request->image);
    delete request;
}

int TextureCache::maxTextureSize() const {
    Configuration* configuration = Configuration::instance();
    // The limit is gathered on first need; a value of 0 or less counts as not known yet.
    if (configuration->maxTextureSize <= 0) {
        configuration->gatherGpuInfo();
    }
    return configuration->maxTextureSize;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    return static_cast<Texture2D*>(textures_->objectForKey(key));
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string fullPath = FileUtils::instance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        return nullptr;
    }
    // The lookup uses the resolved path, so different names that resolve to one file share one
    // texture.
    if (Texture2D* cached = textureForKey(fullPath)) {
        return cached;
    }
    const std::string lower = lowerCase(fullPath);
    // The extension is looked for anywhere in the path, not just at its end, so that a name such
    // as "a.pvr.gz" also takes the PVR route.
    if (contains(lower, ".pvr")) {
        return addPVRImage(fullPath);
    }
    if (contains(lower, ".pkm")) {
        return addETCImage(fullPath);
    }
    Image::Format format = Image::UNKNOWN;
    if (contains(lower, ".png")) {
        format = Image::PNG;
    } else if (contains(lower, ".jpg") || contains(lower, ".jpeg")) {
        format = Image::JPG;
    } else if (contains(lower, ".tif")) {
        format = Image::TIFF;
    } else if (contains(lower, ".webp")) {
        format = Image::WEBP;
    }
    RefPtr<Image> image(new Image());
    // The RefPtr holds its own reference, so the one from new is given up here and the image goes
    // on every way out.
    image->release();
    if (!image->initWithImageFile(fullPath, format)) {
        logMessage("TEXTURE COULD NOT BE LOADED: %s", fullPath.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    const int limit = maxTextureSize();
    if (image->getWidth() > limit || image->getHeight() > limit) {
        logMessage("IMAGE LARGER THAN THE MAXIMUM TEXTURE SIZE %d: %s", limit, fullPath.c_str());
        // The caller gets an object without pixels instead of null. It is left out of the
        // dictionary, so the next call for this file decodes it again.
        return autoreleased(texture);
    }
    if (!texture->initWithImage(image.get())) {
        texture->release();
        return nullptr;
    }
    textures_->setObjectForKey(texture, fullPath);
    texture->release();  // the cache holds it
    return texture;
}

Texture2D* TextureCache::addPVRImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path)) {
        return cached;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithPVRFile(FileUtils::instance()->fullPathForFilename(path))) {
        texture->release();
        return nullptr;
    }
    // The key is the path as passed in, the same string the lookup above uses, and not the
    // resolved path that was loaded.
    textures_->setObjectForKey(texture, path);
    return autoreleased(texture);
}

Texture2D* TextureCache::addETCImage(const std::string& path) {
    if (Texture2D* cached = textureForKey(path)) {
        return cached;
    }
    auto* texture = new Texture2D();
    const bool made = texture->initWithETCFile(FileUtils::instance()->fullPathForFilename(path));
    texture->release();
    (void)made;  // never true on this platform
    return nullptr;
}

Texture2D* TextureCache::addTextureFromImage(Image* image, const std::string* key) {
    std::string fullKey;
    if (key) {
        // The key is resolved like a file name, so a later textureForKey must be given the
        // resolved form to find the texture.
        fullKey = FileUtils::instance()->fullPathForFilename(*key);
        if (Texture2D* cached = textureForKey(fullKey)) {
            return cached;
        }
    }
    auto* texture = new Texture2D();
    if (image && image->getData()) {
        const int limit = maxTextureSize();
        if (image->getWidth() <= limit && image->getHeight() <= limit) {
            texture->initWithImage(image);
        } else {
            logMessage("IMAGE LARGER THAN THE MAXIMUM TEXTURE SIZE %d", limit);
        }
    }
    // The two ways out differ in ownership: with a key the dictionary keeps the texture and the
    // creation reference is autoreleased; without one that reference passes to the caller, who
    // must release it. A missing or too large image still gives a texture object, without pixels.
    if (key) {
        textures_->setObjectForKey(texture, fullKey);
        return autoreleased(texture);
    }
    return texture;
}

void TextureCache::removeStatsTexture() {
    // Resolves the name the same way addTextureFromImage resolves its key, so both arrive at the
    // same entry.
    textures_->removeObjectForKey(FileUtils::instance()->fullPathForFilename("fps_images"));
}

void TextureCache::removeAllTextures() { textures_->removeAllObjects(); }

void TextureCache::removeTexturesInFolder(const std::string& folder) {
    const auto tidy = [](const std::string& path) {
        return std::filesystem::path(normalizeSeparators(path)).lexically_normal().generic_string();
    };
    std::string inside = tidy(folder);
    // An empty path has no last character to test below, and it names no folder.
    if (inside.empty()) {
        return;
    }
    // The closing slash keeps the match to whole folder names: "img/a/" matches "img/a/x.png" but
    // not "img/ab/x.png".
    if (inside.back() != '/') {
        inside += '/';
    }
    // The keys are copied first and removed afterwards, because removing an entry during the walk
    // would destroy the element whose next pointer is needed.
    std::vector<std::string> gone;
    for (const DictionaryElement* element = textures_->first(); element != nullptr; element = element->next) {
        const std::string& key = element->textKey;
        // A key at the length limit may have lost its beginning, so its folder cannot be told;
        // such a texture is removed, at worst to be loaded again.
        if (key.size() >= DictionaryElement::maxKeyLength || tidy(key).rfind(inside, 0) == 0) {
            gone.push_back(key);
        }
    }
    for (const std::string& key : gone) {
        textures_->removeObjectForKey(key);
    }
}

namespace {

// Counts 4 bytes a pixel whatever the texture's format, so 256 x 128 gives 131072. Null counts as
// 0, which lets the callers subtract an entry that may not exist.
std::size_t bytesOf(const Texture2D* texture) {
    return texture != nullptr ? std::size_t{4} * texture->getPixelsWide() * texture->getPixelsHigh() : 0;
}

}  // namespace

void TextureCache::keepTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr) {
        return;
    }
    // The texture being replaced must be counted out while it can still be found under the key.
    // Replacing 131072 bytes with 65536 lowers the sum by 65536.
    keptBytes_ -= bytesOf(keptTexture(key));
    kept_->setObjectForKey(texture, key);
    keptBytes_ += bytesOf(texture);
}

void TextureCache::forgetKeptTexture(const std::string& key) {
    // Has to come before the removal, since the size is read from the entry itself; for an unknown
    // key it subtracts 0.
    keptBytes_ -= bytesOf(keptTexture(key));
    kept_->removeObjectForKey(key);
}

Texture2D* TextureCache::keptTexture(const std::string& key) const {
    return static_cast<Texture2D*>(kept_->objectForKey(key));
}

bool TextureCache::asyncImageType(const std::string& path, Image::Format& format) {
    // The first match anywhere in the path decides. "a.png" and "a.PNG" pass, while "a.JPG" and
    // "a.tif" match nothing and give false.
    if (contains(path, ".jpg") || contains(path, ".jpeg")) {
        format = Image::JPG;
    } else if (contains(path, ".png") || contains(path, ".PNG")) {
        format = Image::PNG;
    } else if (contains(path, ".tiff") || contains(path, ".TIFF")) {
        format = Image::TIFF;
    } else if (contains(path, ".webp") || contains(path, ".WEBP")) {
        format = Image::WEBP;
    } else {
        return false;
    }
    return true;
}

void TextureCache::addImageAsync(const std::string& file, Object* target, TextureCallback callback) {
    const std::string fullPath = FileUtils::instance()->fullPathForFilename(file);
    if (Texture2D* cached = textureForKey(fullPath)) {
        if (callback) {
            callback(cached);
        }
        return;
    }
    if (!loaderStarted_) {
        // Cleared before the thread starts, as a loader stopped earlier leaves it set and a new
        // one would end at its first empty queue.
        quit_ = false;
        loader_ = std::thread(&TextureCache::loadImage, this);
        loaderStarted_ = true;
    }
    // Only the step from no requests to one schedules the update; addImageAsyncCallBack takes it
    // off again when the count is back at 0.
    if (asyncRefCount_ == 0 && renderHooks().scheduleUpdate) {
        renderHooks().scheduleUpdate(this);
    }
    ++asyncRefCount_;
    if (target) {
        target->retain();
    }
    // The image is made here so that the loader only fills it in and never creates or releases a
    // counted object.
    auto* request = new AsyncStruct{fullPath, target, std::move(callback), new Image(), false};
    {
        std::lock_guard lock(requestMutex_);
        requests_.push_back(request);
    }
    // Notifying under the sleep mutex means the loader either sees the new request in its test or
    // is already waiting. The request mutex is released before this one is taken: the loader takes
    // them in the order sleep, then request, and holding them the other way round here could
    // deadlock.
    std::lock_guard sleep(sleepMutex_);
    sleepCondition_.notify_one();
}

// Body of the loader thread. A request belongs to this thread from the moment it leaves one queue
// until it enters the other, so its fields need no lock.
void TextureCache::loadImage() {
    for (;;) {
        AsyncStruct* request = nullptr;
        {
            std::lock_guard lock(requestMutex_);
            if (!requests_.empty()) {
                request = requests_.front();
                requests_.pop_front();
            }
        }
        if (request) {
            Image::Format format = Image::UNKNOWN;
            if (!asyncImageType(request->fullPath, format)) {
                logMessage("TEXTURE FORMAT CANNOT BE LOADED ASYNCHRONOUSLY: %s", request->fullPath.c_str());
            } else {
                // The loader thread reads resolved paths itself: FileUtils and
                // its lookup cache belong to the main thread.
                std::string bytes;
                if (!readWholeFile(request->fullPath, bytes) || bytes.empty()) {
                    logMessage("Get data from file(%s) failed!", request->fullPath.c_str());
                } else {
                    request->decoded = request->image->initWithImageData(bytes.data(), bytes.size(), format);
                }
            }
            // Failed requests are passed on too, with decoded still false, because the main thread
            // must run their callback, release their target and lower the count.
            std::lock_guard lock(resultMutex_);
            results_.push_back(request);
            continue;
        }
        // Sleep only after seeing, under the sleep mutex, that there is no
        // work and no quit, so a request or quit cannot slip in between.
        std::unique_lock sleep(sleepMutex_);
        // Tests again after every wake-up, since a condition variable can wake without a
        // notification. Requests are tested before quit_, so queued work is finished first.
        for (;;) {
            bool empty;
            {
                std::lock_guard lock(requestMutex_);
                empty = requests_.empty();
            }
            if (!empty) {
                break;
            }
            if (quit_) {
                return;
            }
            sleepCondition_.wait(sleep);
        }
    }
}

void TextureCache::addImageAsyncCallBack(float) {
    AsyncStruct* result = nullptr;
    {
        std::lock_guard lock(resultMutex_);
        if (results_.empty()) {
            return;
        }
        result = results_.front();
        // Taken off the queue before the callback runs, so the destructor cannot drop it a second
        // time, and the lock is free again while the image is uploaded.
        results_.pop_front();
    }
    // The callback may release the shared cache; this reference keeps the object valid until the
    // last lines have used its members.
    RefPtr<TextureCache> keepAlive(this);
    Texture2D* texture = nullptr;
    if (result->decoded) {
        texture = new Texture2D();
        const int limit = maxTextureSize();
        if (result->image->getWidth() <= limit && result->image->getHeight() <= limit &&
            texture->initWithImage(result->image)) {
            textures_->setObjectForKey(texture, result->fullPath);
        } else {
            logMessage("IMAGE LARGER THAN THE MAXIMUM TEXTURE SIZE %d: %s", limit, result->fullPath.c_str());
        }
        texture->autorelease();
    } else {
        logMessage("TEXTURE COULD NOT BE LOADED: %s", result->fullPath.c_str());
    }
    if (result->callback) {
        result->callback(texture);
    }
    dropRequest(result);
    // Lowered only after the callback, which may ask for more files. With one request open, a
    // callback adding another takes the count to 2 and this back to 1, so the update stays
    // scheduled.
    if (--asyncRefCount_ == 0 && renderHooks().unscheduleUpdate) {
        renderHooks().unscheduleUpdate(this);
    }
}

}  // namespace engine
