/*
 * Accepts or refuses a player name by its length, its edge characters and then each character in
 * turn.
 */
#include "game/shell/PlayerName.h"

namespace game {

bool isValidPlayerName(std::string_view name) {
    if (name.empty() || name.size() > maxPlayerNameLength) {
        return false;
    }
    if (name.front() == ' ' || name.back() == ' ' || name.front() == '-') {
        return false;
    }
    // Explicit ranges keep the test independent of the locale; dots and slashes fail here.
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != ' ' && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace game
