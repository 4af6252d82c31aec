/*
 * Turns a root and a relative path into one string, adding the slash itself.
 */
#include "BuildPaths.h"

namespace build_paths {

std::string operator/(Root root, const char* relative) {
    std::string path = root == Root::Source ? TESSARY_SOURCE_ROOT : TESSARY_BUILD_ROOT;
    path += '/';
    path += relative;
    return path;
}

}  // namespace build_paths
