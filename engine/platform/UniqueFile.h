#pragma once
// Fresh file names for generated pictures (part sprites, queen icons) that
// stay unique across runs: a name is a random-looking token of lower-case
// letters and digits, and it is claimed by creating the file empty and
// exclusively, so neither an earlier run's file nor one made a moment ago by
// anyone else can be taken twice. The caller then writes the real content
// over the claimed file, or releases the claim when it could not.

#include <optional>
#include <string>

namespace engine {

struct ClaimedFile {
    // The token alone, without folder or extension.
    std::string token;
    // folder + "/" + token + extension.
    std::string path;
};

// Claims a new file in `folder` (created, with its parents, when missing).
// Empty (logged) when the folder cannot be made or no name could be claimed.
std::optional<ClaimedFile> claimUniqueFile(const std::string& folder, const std::string& extension);

// Removes a claimed file that was never written (an empty file only).
void releaseClaimedFile(const ClaimedFile& file);

}  // namespace engine
