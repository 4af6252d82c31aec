#pragma once
// The additional credits shown by the credits window: the text file
// "credits_strings.txt" of the game folder, one credit per line. The text is
// shown as it stands, less carriage returns (files saved with Windows line
// ends) and other control characters but tabs; a missing or unreadable file
// gives an empty block. A file beyond maxCreditsBytes is cut there (logged),
// so a damaged file cannot build a label of millions of glyphs.

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::size_t maxCreditsBytes = 16384;

// The text of the file at `path` (as found on the search path), cleaned.
std::string loadCreditsText(const std::string& path);
// The same cleaning for text already read.
std::string cleanCreditsText(std::string_view raw);

}  // namespace game
