#pragma once
// The five player colour schemes keyed by id: 0 blue, 1 green, 2 red,
// 3 purple, 4 orange. Built once on first use and kept until the process ends.
//
// Looking up an id the table lacks (enemy units and the battle's glow layer
// use 1001) adds a record under that id, as a map subscript would, but never
// with undefined colours: such a record has an empty name, that id, and the
// hostile palette in every slot (slots 43 and 44 match every scheme).

#include <cstdint>
#include <map>

#include "game/shell/ColorScheme.h"

namespace game {

class ColorSchemeTable {
public:
    // The table, filled on first use.
    static ColorSchemeTable& build();

    // The scheme with that id, added as above when missing.
    ColorScheme& operator[](int32_t id);
    // The scheme with that id, or null; never adds one.
    const ColorScheme* find(int32_t id) const;
    std::size_t size() const { return schemes_.size(); }

    // The record an unknown id gets.
    static ColorScheme unknownScheme(int32_t id);

private:
    ColorSchemeTable();
    std::map<int32_t, ColorScheme> schemes_;
};

}  // namespace game
