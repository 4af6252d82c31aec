#pragma once
// ShaderCache builds the engine's eight default programs once, from the
// embedded sources, and hands them out by key ("ShaderPositionTextureColor",
// ...). Its dictionary holds the cache's reference to each program.
//
// It also keeps the programs of shader-file pairs that many nodes share
// (programForFiles): built on first use, linked once, dropped with the cache.
// A shared program carries the uniforms its last user set, so its users set
// every uniform of their own right before they draw with it, or use only
// uniforms that never change. Effects that keep their own settings build
// their own programs (GLProgram::createWithFiles) and never enter them here.
// Main thread only; needs the GL context on first use.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Dictionary;
class GLProgram;

class ShaderCache : public Object {
public:
    // Made on first use; null only if initialisation failed.
    static ShaderCache* instance();
    // Releases the cache and every default program (the director's purge).
    static void purge();

    ~ShaderCache() override;
    bool init();
    // Builds the eight programs; one that fails is logged and left out.
    void loadDefaultPrograms();
    // The caller does not own the result; null for an unknown key.
    GLProgram* programByName(const std::string& key) const;
    // The shared program of the two files, as GLProgram::createWithFiles
    // builds it; the caller does not own it (a node given it takes its own
    // reference). Null (logged) when it does not build; asked again, it is
    // tried again.
    GLProgram* programForFiles(const std::string& vertexFile, const std::string& fragmentFile);

private:
    ShaderCache() = default;
    Dictionary* programs_ = nullptr;
};

}  // namespace engine
