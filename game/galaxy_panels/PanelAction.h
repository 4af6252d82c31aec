#pragma once
// What a panel action did: whether it was done, and the message the galaxy
// map shows for it (none when empty) with its seconds.

#include <string>

namespace game {

struct PanelAction {
    bool done = false;
    std::string message;
    float seconds = 0.0f;
};

}  // namespace game
