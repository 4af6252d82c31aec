/*
 * Expands a compact table of slot colours into five complete schemes and serves them from one map
 * shared by the whole process. The first call of build() runs the constructor, which has
 * makeScheme pick one column group out of the rows for each id. After that, operator[] may add a
 * record for an unknown id, while find() leaves the map as it is. Callers of operator[] get a
 * reference to the stored scheme itself, so a change made through it is seen by everyone who looks
 * up that id.
 */
#include "game/shell/ColorSchemeTable.h"

namespace game {

namespace {
// Per slot, the colour of each scheme in id order (blue, green, red, purple,
// orange) as red, green, blue; -1 where the scheme leaves the slot unset.
// Slots 6 to 11, 45 and 46 are set by no scheme.
constexpr int16_t schemeSlots[][16] = {
    { 0,   2,233,245,    0,255,162,  255,  0,  0,  255, 56,228,  255,255,  0},
    { 1,   0,149,230,   25,230,100,  255, 20, 20,  144,  0,255,  255,127,  0},
    { 2,   2,233,245,   51,255, 58,  255,255,  0,  255, 92,244,  255,255,105},
    { 3,  -1, -1, -1,   -1, -1, -1,   -1, -1, -1,   -1, -1, -1,  189, 44,  0},
    { 4,  -1, -1, -1,   -1, -1, -1,   -1, -1, -1,   -1, -1, -1,  255,210,  0},
    { 5,  -1, -1, -1,   -1, -1, -1,   -1, -1, -1,   -1, -1, -1,  255,255,220},
    {12,  36,230,240,   36,230,240,   36,230,240,   36,230,240,  255,255,220},
    {13,   3,135,255,  232, 14,240,  232, 14,240,  232, 14,240,  234,253,  0},
    {14,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {15,  47,169,250,  247,  0,255,  247,  0,255,  247,  0,255,   -1, -1, -1},
    {16,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {17,   3,135,255,    0,148,228,    0,148,228,  232, 14,240,  255, 85,  0},
    {18,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {19,  47,169,250,   36,152,240,   36,152,240,  247,  0,255,   -1, -1, -1},
    {20,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {21,   3,135,255,    0,148,228,    0,148,228,  232, 14,240,  255,149,  0},
    {22,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {23,  47,169,250,   36,152,240,   36,152,240,  247,  0,255,   -1, -1, -1},
    {24,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {25,   3,135,255,  232, 14,240,  232, 14,240,  232, 14,240,   -1, -1, -1},
    {26,  47,169,250,  232, 14,240,  232, 14,240,  247,  0,255,   -1, -1, -1},
    {27,   3,135,255,    0, 99,228,    0, 99,228,  232, 14,240,   -1, -1, -1},
    {28,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {29, 222,  0,155,   36,152,240,   36,152,240,  247,  0,255,   -1, -1, -1},
    {30,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {31,   3,135,255,    0,148,228,    0,148,228,  232, 14,240,  233,136,  0},
    {32,   2,245,221,   36,152,240,   36,152,240,   36,152,240,   -1, -1, -1},
    {33,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {34,   3,135,255,    0,148,228,    0,148,228,  232, 14,240,  255,210,  0},
    {35,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {36,   3,135,255,   36,152,240,   36,152,240,  247,  0,255,   -1, -1, -1},
    {37,   3,135,255,    0,148,228,    0,148,228,  247,  0,255,   -1, -1, -1},
    {38,   3,135,255,    0,148,228,    0,148,228,  232, 14,240,  255,210,  0},
    {39,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {40,   2,245,221,   36,230,240,   36,230,240,   36,230,240,   -1, -1, -1},
    {41,   3,135,255,   36,152,240,   36,152,240,  247,  0,255,   -1, -1, -1},
    {42,   3,135,255,    0,148,228,    0,148,228,  247,  0,255,   -1, -1, -1},
    {43,  71,234,255,   71,234,255,   71,234,255,   71,234,255,   71,234,255},
    {44, 245,101, 12,  245,101, 12,  245,101, 12,  245,101, 12,  255,255,  0},
};

// Indexed by scheme id, so the order must match the column groups of schemeSlots.
constexpr const char* schemeNames[] = {"blue scheme", "green scheme", "red scheme", "purple scheme", "orange scheme"};
constexpr engine::RgbColor hostileColor{255, 72, 40};
// Repeats the colour of row 43 and has to be changed together with it.
constexpr engine::RgbColor sharedSlot43{71, 234, 255};
// The colour row 44 gives to schemes 0 to 3; scheme 4 has 255, 255, 0 there.
constexpr engine::RgbColor sharedSlot44{245, 101, 12};

// The id must be 0 to 4: it indexes the names and the table columns without a check.
ColorScheme makeScheme(int32_t id) {
    ColorScheme scheme;
    scheme.name = schemeNames[id];
    scheme.id = id;
    for (const auto& row : schemeSlots) {
        // Column 0 holds the slot, then come three columns for each scheme. Id 2 starts at column
        // 1 + 2 * 3 = 7, which in the row of slot 0 reads 255, 0, 0; id 4 ends at column 15, the
        // last one.
        const int16_t* rgb = &row[1 + id * 3];
        // Testing red alone is enough, because unset entries have -1 in all three columns. The
        // rows are int16_t so that -1 stays distinct from 255. A skipped slot keeps the colour a
        // new ColorScheme starts with, as slot 3 does for ids 0 to 3.
        if (rgb[0] >= 0) {
            scheme.colors[static_cast<std::size_t>(row[0])] = {
                static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]), static_cast<uint8_t>(rgb[2])};
        }
    }
    return scheme;
}
}  // namespace

ColorSchemeTable::ColorSchemeTable() {
    // The map sorts by id, so the order of this list has no effect on later lookups.
    for (int32_t id : {4, 3, 0, 1, 2}) {
        schemes_[id] = makeScheme(id);
    }
}

ColorSchemeTable& ColorSchemeTable::build() {
    // The language runs this construction once, even when several threads arrive together.
    static ColorSchemeTable table;
    return table;
}

ColorScheme& ColorSchemeTable::operator[](int32_t id) {
    auto found = schemes_.find(id);
    if (found != schemes_.end()) {
        return found->second;
    }
    // Adding to a std::map moves no existing entry, so references handed out earlier stay valid.
    // The first lookup of 1001 in a fresh table raises size() from 5 to 6, and find(1001) succeeds
    // from then on; use find() to test for an id.
    return schemes_.emplace(id, unknownScheme(id)).first->second;
}

const ColorScheme* ColorSchemeTable::find(int32_t id) const {
    auto found = schemes_.find(id);
    return found == schemes_.end() ? nullptr : &found->second;
}

ColorScheme ColorSchemeTable::unknownScheme(int32_t id) {
    ColorScheme scheme;
    scheme.id = id;
    // The fill covers all 47 slots, so slots 43 and 44 must be set after it.
    scheme.colors.fill(hostileColor);
    scheme.colors[43] = sharedSlot43;
    scheme.colors[44] = sharedSlot44;
    return scheme;
}

}  // namespace game
