/*
 * Looks up linked programs by a key made of their source text and attribute bindings, and links
 * through GLProgram on a miss. The functions share one state, made on first use, with the map, the
 * context generation and the on/off switch. Emptying the map only gives up the cache's own
 * references, so programs held elsewhere live on.
 */
#include "engine/render/ProgramCache.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/LinkedProgram.h"

namespace engine {

namespace {
constexpr DefaultShaderAttribute standardAttributes[3] = {
    {"a_position", VertexAttribPosition},
    {"a_color", VertexAttribColor},
    {"a_texCoord", VertexAttribTexCoords},
};
}  // namespace

ProgramSources standardSources(const char* vertex, const char* fragment, std::string vertexName,
                               std::string fragmentName) {
    ProgramSources sources;
    // The source texts are borrowed, not copied, and must outlive the returned struct; the
    // attribute table is static.
    sources.vertex = vertex;
    sources.fragment = fragment;
    sources.vertexName = std::move(vertexName);
    sources.fragmentName = std::move(fragmentName);
    sources.attributes = standardAttributes;
    sources.attributeCount = std::size(standardAttributes);
    return sources;
}

namespace programCache {

namespace {

struct CacheState {
    std::unordered_map<std::string, std::shared_ptr<LinkedProgram>> entries;
    uint64_t generation = 1;
    bool enabled = true;
};

CacheState& state() {
    // Never destroyed: at exit the GL entry points and the context may be gone
    // before a static's destructor would run.
    static CacheState* shared = [] {
        auto* made = new CacheState();
        const char* setting = std::getenv("TESSARY_PROGRAM_CACHE");
        // Only the exact text "0" turns the cache off; an unset variable or other text leaves it
        // on.
        made->enabled = setting == nullptr || std::strcmp(setting, "0") != 0;
        return made;
    }();
    return *shared;
}

std::string keyOf(const ProgramSources& sources) {
    std::string key;
    // The zero bytes keep the parts apart, so "ab" with "c" and "a" with "bc" give different keys.
    // A null source counts as empty text.
    key.append(sources.vertex != nullptr ? sources.vertex : "").push_back('\0');
    key.append(sources.fragment != nullptr ? sources.fragment : "").push_back('\0');
    for (std::size_t i = 0; i < sources.attributeCount; ++i) {
        key.append(sources.attributes[i].name).push_back('=');
        key.append(std::to_string(sources.attributes[i].index)).push_back(';');
    }
    return key;
}

}  // namespace

std::shared_ptr<LinkedProgram> linkedProgram(const ProgramSources& sources) {
    CacheState& cache = state();
    if (!cache.enabled) {
        return GLProgram::linkNew(sources);
    }
    std::string key = keyOf(sources);
    auto found = cache.entries.find(key);
    if (found != cache.entries.end()) {
        return found->second;
    }
    std::shared_ptr<LinkedProgram> linked = GLProgram::linkNew(sources);
    if (linked) {
        cache.entries.emplace(std::move(key), linked);
    }
    return linked;
}

void clear() {
    state().entries.clear();
}

void newGLContext() {
    CacheState& cache = state();
    // Raised before the clear, so that dying entries already count as belonging to an older
    // context.
    ++cache.generation;
    cache.entries.clear();  // each entry now drops its name undeleted
}

uint64_t contextGeneration() {
    return state().generation;
}

std::size_t size() {
    return state().entries.size();
}

bool enabled() {
    return state().enabled;
}

void setEnabled(bool on) {
    CacheState& cache = state();
    cache.enabled = on;
    if (!on) {
        cache.entries.clear();
    }
}

}  // namespace programCache

}  // namespace engine
