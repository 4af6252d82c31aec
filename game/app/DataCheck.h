#pragma once
// The data check: `tessary --check-data [folder]` loads every data file the
// game ships from the game folder (the working directory by default) and
// checks what refers to what: the balance files (no missing or wrongly typed
// key, part ranges that generation can use), the default configuration, the
// bitmap fonts and their pages, the particle lists and their textures, the
// shader files, the fixed unit and menu pictures and sprite sheets, the
// credits text, the sounds and the three shape files. Every problem is logged
// with the file it is in; the result is the process exit code (0 when clean).
// CI runs it on the build's assets.

#include <string>
#include <utility>
#include <vector>

namespace game {

int runDataCheck(const std::string& folder);

// The files checked, by kind (exposed for tests).
const std::vector<std::string>& shippedFonts();
const std::vector<std::string>& shippedParticleFiles();
const std::vector<std::string>& shippedShaderFiles();
// Fixed pictures the unit renderers and sprite sheets load.
const std::vector<std::string>& shippedPictures();
// Text files shown as they stand (the credits).
const std::vector<std::string>& shippedTexts();
// Property list and picture of each authored sprite sheet.
const std::vector<std::pair<std::string, std::string>>& shippedSpriteSheets();

}  // namespace game
