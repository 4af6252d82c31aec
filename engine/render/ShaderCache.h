#pragma once
// ShaderCache builds the engine's eight default programs once, from the
// embedded sources, and hands them out by key ("ShaderPositionTextureColor",
// ...). Its dictionary holds the only reference to each program object; the
// linked GL programs come from the ProgramCache, so a cache made again after
// a purge in the same context links nothing. Game effects build their own
// programs and never enter them here. Main thread only; needs the GL context
// on first use.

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

private:
    ShaderCache() = default;
    Dictionary* programs_ = nullptr;
};

}  // namespace engine
