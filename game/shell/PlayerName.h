#pragma once
// Player names become folder and file names ("PLAYERS/<name>/<name>.plr"), so
// every name that comes from text entry, conf.cfg or a player file passes this
// check before it touches a path: 1 to 24 characters, letters, digits, space,
// '_' and '-', not starting or ending with a space, and never "." or "..".

#include <string_view>

namespace game {

inline constexpr std::size_t maxPlayerNameLength = 24;

bool isValidPlayerName(std::string_view name);

}  // namespace game
