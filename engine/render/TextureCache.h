#pragma once
// TextureCache is the process-wide table of textures by file, so that one file
// is decoded and uploaded once. It loads synchronously on the main thread, or
// asynchronously: a loader thread reads and decodes image files, and the main
// thread turns at most one decoded image per frame into a texture
// (addImageAsyncCallBack, run as the cache's per-frame update while requests
// are outstanding). Results arrive in request order.
//
// Threads: the loader thread only reads files and decodes into Image objects
// that the main thread made for it; it never touches GL, the dictionary or a
// reference count. Everything else is main-thread only.
//
// Keys are full paths from FileUtils, except PVR files added directly (the
// path as given).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Object.h"
#include "engine/render/Image.h"

namespace engine {

class Dictionary;
class Texture2D;

class TextureCache : public Object {
public:
    // Called with the texture, or with null when the file could not be loaded.
    using TextureCallback = std::function<void(Texture2D* texture)>;

    static TextureCache* instance();
    // Finishes the queued loads, stops the loader and releases the cache; the
    // next instance() makes a new, empty one. Textures live on while held.
    static void releaseInstance();

    ~TextureCache() override;

    // The cached texture or a new one from the file; null (logged) when the
    // file is missing or does not decode. A picture larger than the GPU allows
    // gives a texture without GL texture that is not cached.
    Texture2D* addImage(const std::string& file);
    Texture2D* addPVRImage(const std::string& path);
    // Always null unless already cached: ETC files are not supported.
    Texture2D* addETCImage(const std::string& path);
    // With a key: the texture cached under it, or a new autoreleased one
    // cached there. Without a key the caller owns the only reference.
    Texture2D* addTextureFromImage(Image* image, const std::string* key = nullptr);
    Texture2D* textureForKey(const std::string& key) const;
    void removeStatsTexture();
    // Every texture cached by key; the kept textures below stay.
    void removeAllTextures();
    // Every texture cached from a file inside the folder (at any depth;
    // paths compared with their separators and dots tidied), so that files
    // written there again are read again while the others stay decoded. A
    // key cut to its last characters (a very long path) goes too.
    void removeTexturesInFolder(const std::string& folder);

    // Textures a program made itself (pictures drawn once, not files) and
    // keeps across scene changes: removeAllTextures leaves them, and they go
    // with the cache (releaseInstance, the director's purge, before the GL
    // context does). A key kept again replaces the texture.
    void keepTexture(Texture2D* texture, const std::string& key);
    Texture2D* keptTexture(const std::string& key) const;
    // The texture kept under the key goes (nothing when none is).
    void forgetKeptTexture(const std::string& key);
    // The kept textures' pixels, 4 bytes a pixel.
    std::size_t keptBytes() const { return keptBytes_; }

    // Loads on the loader thread; the callback runs on the main thread, at
    // once when the texture is cached. The target is retained until then.
    virtual void addImageAsync(const std::string& file, Object* target, TextureCallback callback);
    // Turns the first decoded image into a texture (main thread, each frame).
    void addImageAsyncCallBack(float dt);
    void update(float dt) override { addImageAsyncCallBack(dt); }

    // The format of a file for the loader (case-sensitive apart from the
    // listed capitals; no detection from the data). False when none fits.
    static bool asyncImageType(const std::string& path, Image::Format& format);

    Dictionary* textures() const { return textures_; }
    int32_t asyncRefCount() const { return asyncRefCount_; }

private:
    struct AsyncStruct {
        std::string fullPath;
        Object* target = nullptr;  // retained
        TextureCallback callback;
        Image* image = nullptr;  // made and released on the main thread
        bool decoded = false;
    };

    TextureCache();
    void loadImage();
    void stopLoader();
    // Releases the target and image of a request (main thread).
    static void dropRequest(AsyncStruct* request);
    int maxTextureSize() const;

    std::thread loader_;
    bool loaderStarted_ = false;
    std::deque<AsyncStruct*> requests_;
    std::deque<AsyncStruct*> results_;
    std::mutex requestMutex_;
    std::mutex resultMutex_;
    std::mutex sleepMutex_;
    std::condition_variable sleepCondition_;
    bool quit_ = false;
    int32_t asyncRefCount_ = 0;
    Dictionary* textures_ = nullptr;
    Dictionary* kept_ = nullptr;
    std::size_t keptBytes_ = 0;
};

}  // namespace engine
