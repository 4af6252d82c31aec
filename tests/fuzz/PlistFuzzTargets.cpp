// Property lists and what is built from them (sprite sheets, particle
// systems), and bitmap-font files.

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"

namespace fuzz {

namespace {
// The root dictionary of the document, owned by the caller; null when none.
engine::Dictionary* parseDictionary(const uint8_t* data, std::size_t size, bool* wellFormed = nullptr) {
    engine::DictMaker maker(engine::DictMaker::ResultKind::Dictionary);
    const bool parsed = engine::saxParseBuffer(maker, reinterpret_cast<const char*>(data), size);
    if (wellFormed != nullptr) {
        *wellFormed = parsed;
    }
    // The root is taken even when the parse reported failure, so a non-null result may come from a
    // malformed document. A caller that must tell the two apart passes wellFormed.
    return maker.takeRootDictionary();
}
}  // namespace

int propertyList(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    if (engine::Dictionary* dictionary = parseDictionary(data, size)) {
        // Written and read again, as the game's sprite-sheet writer does.
        const std::string text = engine::plistDocumentText(dictionary);
        engine::Dictionary* again = parseDictionary(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // Only a missing root aborts here; the contents of the two dictionaries are not compared.
        if (again == nullptr) {
            std::abort();
        }
        again->release();
        dictionary->release();
    }
    // The same bytes go through a second maker that expects an array at the root, since a maker is
    // set to one result kind when it is built.
    engine::DictMaker arrays(engine::DictMaker::ResultKind::Array);
    engine::saxParseBuffer(arrays, reinterpret_cast<const char*>(data), size);
    if (engine::Array* array = arrays.takeRootArray()) {
        array->release();
    }
    return 0;
}

int spriteSheet(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    bool wellFormed = false;
    engine::Dictionary* sheet = parseDictionary(data, size, &wellFormed);
    if (sheet != nullptr) {
        if (wellFormed) {
            engine::SpriteFrameCache* cache = engine::SpriteFrameCache::instance();
            cache->addSpriteFramesWithDictionary(sheet, nullptr);
            cache->frameByName("frame");
            cache->removeUnusedFrames();
            // The cache is a process-wide singleton, so it is dropped here to keep one input's
            // frames from reaching the next run.
            engine::SpriteFrameCache::releaseInstance();
        }
        // Released outside the wellFormed branch, because the caller owns the root of a malformed
        // document too.
        sheet->release();
    }
    return 0;
}

int particleFile(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    engine::Dictionary* list = parseDictionary(data, size);
    if (list == nullptr) {
        return 0;
    }
    engine::ParticleSystem::textureFileNameOf(list, "fx/");
    engine::ParticleSystem::embeddedTextureImage(list, "fx/fuzz.plist");
    engine::RefPtr<engine::ParticleSystem> system(new engine::ParticleSystem());
    // Gives up the reference from new; the RefPtr holds its own and keeps the system alive until
    // the function returns.
    system->release();
    if (system->readEmitter(list)) {
        // A few frames of the emitter as the file describes it.
        for (int frame = 0; frame < 4; ++frame) {
            system->update(1.0f / 60.0f);
        }
    }
    // Runs on both paths, whether or not readEmitter accepted the list.
    system->cleanup();
    list->release();
    return 0;
}

int bitmapFont(const uint8_t* data, std::size_t size) {
    prepare();
    ObjectScope scope;
    // The explicit length keeps zero bytes inside the text and needs no terminator after the
    // input.
    engine::BMFontConfiguration::createFromText(std::string(reinterpret_cast<const char*>(data), size),
                                                "fonts/fuzz.fnt");
    return 0;
}

}  // namespace fuzz
