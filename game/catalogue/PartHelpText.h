#pragma once
// The long help text of a part's kind and size that the designer's part
// information panel shows ("\n" breaks lines).

#include <string>

namespace game {

struct PartSpec;

// By unit type and size code; "-" for a kind or size without one and for no part.
std::string partHelpText(const PartSpec* part);

}  // namespace game
