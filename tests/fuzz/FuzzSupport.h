#pragma once
// Ground the fuzz targets share: a quiet log and a scratch game folder for
// the loaders that read from a path.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Silences the log (a fuzzer runs millions of inputs) and sets the scratch
// game folder up; every entry calls it first.
void prepare();
// The scratch folder of one target, made empty on first use, removed at exit.
// The game folder (and GameState's search path) point at it afterwards.
const std::string& useGameFolder(const std::string& target);
// Keeps the engine objects an entry makes in a pool of its own, drained when
// the entry returns.
class ObjectScope {
public:
    ObjectScope();
    ~ObjectScope();
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;
};

// Writes the bytes to a file under the current scratch folder (creating its
// folders) and returns the path.
std::string writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size);
// The same at a path of its own (a headless battle's game folder).
void writeScratchFileAt(const std::string& path, const uint8_t* data, std::size_t size);

}  // namespace fuzz
