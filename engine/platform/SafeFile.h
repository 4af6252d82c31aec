#pragma once
// Writes a whole file through a temporary file in the same folder that is
// flushed to disk and then renamed over the target, so a failed or interrupted
// write leaves the previous file intact.

#include <string>
#include <string_view>

namespace engine {

// False when any step failed; the temporary file is then removed.
bool writeFileAtomically(const std::string& path, std::string_view data);

}  // namespace engine
