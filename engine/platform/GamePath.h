#pragma once
// Turns the game's Windows-style path texts into portable paths. Backslashes
// become '/', repeated separators collapse, and a name that begins with a
// separator ("//BALANCE//DIFFICULTY.json", "/HUD/frame.png") is taken relative
// to the game folder, as the game has always meant it. Paths that already begin
// with the game folder (made from "%s\\PLAYERS\\%s" with the game folder as the
// first argument) stay as they are. Before the game folder is set, such names
// resolve relative to the working directory, never to the filesystem root.

#include <string>
#include <string_view>

namespace engine {

void setGameFolder(const std::string& folder);
const std::string& gameFolder();

// Separators normalised, nothing else.
std::string normalizeSeparators(std::string_view path);
// The portable path for a game path text (see above).
std::string resolveGamePath(std::string_view path);
// For a file name read from a data file (the texture a particle list or a
// font names), which is looked up beside that file: true when it stays inside
// that folder: not empty, not absolute (no leading separator, no drive), and
// no ".." part.
bool isNameInsideFolder(std::string_view name);

// printf-style format, then resolveGamePath.
std::string formatGamePath(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
