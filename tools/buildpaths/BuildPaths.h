#pragma once

#include <string>

// Where the source tree and the build folder are, for test code that reads
// files from them. The two folders are compiled into one small object
// (BuildPaths.cpp) instead of into every file's compile line, so every other
// object is the same in each clone of the code and the compiler cache serves
// it in a fresh clone. tessary_path_definitions() in tools/buildpaths/CMakeLists.txt
// defines a path macro as `build_paths::source/"<path in the source tree>"`
// (or build_paths::build): the macro is a std::string, and a string literal
// written right after it still extends the path, as in
// `TESSARY_SOURCE_ASSETS "/BALANCE/DIFFICULTY.json"`.
namespace build_paths {

enum class Root { Source, Build };
inline constexpr Root source = Root::Source;
inline constexpr Root build = Root::Build;

// The root's folder, "/" and `relative`.
std::string operator/(Root root, const char* relative);

}  // namespace build_paths
