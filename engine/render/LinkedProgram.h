#pragma once
// LinkedProgram is one linked GL program and what this side knows GL holds for
// it: the built-in uniform locations, the bytes last sent to each uniform
// location (so an unchanged value is not sent again), the matrices of the
// last upload, and which GLProgram's own uniform values are in it now. It is
// shared by every GLProgram made from the same sources (ProgramCache) and
// owned by a GLProgram alone otherwise. Its name is deleted when the last
// holder goes, unless it came from a context that is gone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GLHandle.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"

namespace engine {

// How a uniform value is sent: float or int vectors of 1 to 4 components,
// `count` of them from the location on.
struct UniformShape {
    bool isInt = false;
    int32_t components = 1;
    int32_t count = 1;
    std::size_t byteSize() const { return 4u * static_cast<std::size_t>(components * count); }
    bool operator==(const UniformShape&) const = default;
};

struct LinkedProgram {
    LinkedProgram();
    ~LinkedProgram();
    LinkedProgram(const LinkedProgram&) = delete;
    LinkedProgram& operator=(const LinkedProgram&) = delete;

    GLHandle<engine::deleteProgram> handle;
    uint64_t context = 0;
    int32_t builtinLocations[BuiltinUniformCount] = {};
    bool usesTime = false;
    std::unordered_map<int32_t, std::vector<unsigned char>> sentValues;
    float lastMatrices[32] = {};
    bool matricesKnown = false;
    // Locations some GLProgram has set through its setters, with their shape:
    // another GLProgram that never set one sends zeros there (a fresh program's
    // value, no uniform in our shaders has an initialiser).
    std::vector<std::pair<int32_t, UniformShape>> ownUniformLocations;
    // The GLProgram whose own values GL holds now (null: none, or unknown).
    const GLProgram* valuesOf = nullptr;
    std::string vertexName;
    std::string fragmentName;
};

}  // namespace engine
