#pragma once

#include <string>

namespace engine {

// A blocking message box with an OK button; false when no display can show it.
bool showModalMessageBox(const std::string& text, const std::string& title);

}  // namespace engine
