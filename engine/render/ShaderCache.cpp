/*
 * Turns the table of default shader sources into programs when the cache is first asked for, and
 * files each one under its source's key. Creation, lookup and purge go through one global pointer,
 * which is set only after init has succeeded.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramCache.h"

namespace engine {

namespace {
ShaderCache* sharedCache = nullptr;
}

ShaderCache* ShaderCache::instance() {
    if (!sharedCache) {
        auto* cache = new ShaderCache();
        if (!cache->init()) {
            delete cache;
            return nullptr;
        }
        sharedCache = cache;
    }
    return sharedCache;
}

void ShaderCache::purge() {
    if (ShaderCache* cache = sharedCache) {
        // Cleared before the release, so a call to instance from here on builds a new cache
        // instead of returning the dying one.
        sharedCache = nullptr;
        cache->release();
    }
}

ShaderCache::~ShaderCache() {
    if (sharedCache == this) {
        sharedCache = nullptr;
    }
    releaseReference(programs_);
}

bool ShaderCache::init() {
    programs_ = new Dictionary();
    loadDefaultPrograms();
    return true;
}

void ShaderCache::loadDefaultPrograms() {
    for (const DefaultShaderSource& source : defaultShaderSources) {
        ProgramSources sources;
        sources.vertex = source.vertex;
        sources.fragment = source.fragment;
        sources.vertexName = std::string(source.key) + " vertex";
        sources.fragmentName = std::string(source.key) + " fragment";
        sources.attributes = source.attributes;
        sources.attributeCount = source.attributeCount;
        auto* program = new GLProgram();
        if (program->initShared(sources)) {
            programs_->setObjectForKey(program, source.key);
        } else {
            logMessage("DEFAULT SHADER PROGRAM FAILED: %s", source.key);
        }
        // Drops the reference from new: a stored program lives on through the dictionary's, a
        // failed one ends here.
        program->release();
    }
}

GLProgram* ShaderCache::programByName(const std::string& key) const {
    return static_cast<GLProgram*>(programs_->objectForKey(key));
}

}  // namespace engine
