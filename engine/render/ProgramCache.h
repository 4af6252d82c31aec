#pragma once
// ProgramCache keeps one linked GL program per source pair for the current GL
// context, so a program asked for again (a gradient per part picture, a blur
// pass per glow sprite, an effect per window) is compiled and linked once.
// The key is the two sources' text and the attribute bindings, so a file
// name that means other text elsewhere (another search path) gets its own
// program. What it hands out is shared: each GLProgram made from an entry
// keeps its own uniform values and puts them back before it draws (see
// GLProgram), so no value set by one user is seen by another.
//
// A GL context's names die with it: the window and the test context call
// newGLContext when a context is made or goes, which drops every entry
// without deleting its name (the names may be reused by the new context), so
// a program asked for after it is linked again and no stale name is handed
// out. TESSARY_PROGRAM_CACHE=0 in the environment, or setEnabled(false),
// links a fresh program on every request as before. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DefaultShaders.h"

namespace engine {

struct LinkedProgram;

// What a program is built from; the names label its shaders in failure logs.
struct ProgramSources {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    std::string vertexName = "vertex source";
    std::string fragmentName = "fragment source";
    const DefaultShaderAttribute* attributes = nullptr;
    std::size_t attributeCount = 0;
};

// The sources with a_position, a_color and a_texCoord bound at their fixed
// indices (VertexAttribIndex), as every sprite and shape program has them.
ProgramSources standardSources(const char* vertex, const char* fragment, std::string vertexName,
                               std::string fragmentName);

namespace programCache {

// The program of these sources in the current context, linked now when it is
// not kept yet; null when it does not build (logged; a failure is not kept,
// so the next request tries and logs again).
std::shared_ptr<LinkedProgram> linkedProgram(const ProgramSources& sources);

// Drops every entry, deleting the names of the current context's programs
// (a program still in use keeps its own until its last user goes).
void clear();
// A context was made or is about to go: every name from before belongs to a
// dead context and is dropped, never deleted, by the cache and every program.
void newGLContext();
// Counts the contexts noted so far; a LinkedProgram remembers its own.
uint64_t contextGeneration();

std::size_t size();
bool enabled();
void setEnabled(bool on);

}  // namespace programCache

}  // namespace engine
