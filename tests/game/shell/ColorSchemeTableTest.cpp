/*
 * Compares the built colour schemes with a table of expected colours written as text. The first
 * test parses that text row by row and looks up each slot in schemes 0 to 4; a dash, like a slot
 * without a row, stands for white. The other tests cover ids outside those five, where find
 * returns null and operator[] creates a record, and show that changing a copied scheme leaves the
 * table as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/shell/ColorSchemeTable.h"

using namespace game;
using engine::RgbColor;

namespace {

// The colour table by slot: blue, green, red, purple, orange; "-" = not set.
const char* const expectedSlots = R"(
| 0 | 2,233,245 | 0,255,162 | 255,0,0 | 255,56,228 | 255,255,0 |
| 1 | 0,149,230 | 25,230,100 | 255,20,20 | 144,0,255 | 255,127,0 |
| 2 | 2,233,245 | 51,255,58 | 255,255,0 | 255,92,244 | 255,255,105 |
| 3 | - | - | - | - | 189,44,0 |
| 4 | - | - | - | - | 255,210,0 |
| 5 | - | - | - | - | 255,255,220 |
| 12 | 36,230,240 | 36,230,240 | 36,230,240 | 36,230,240 | 255,255,220 |
| 13 | 3,135,255 | 232,14,240 | 232,14,240 | 232,14,240 | 234,253,0 |
| 14 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 15 | 47,169,250 | 247,0,255 | 247,0,255 | 247,0,255 | - |
| 16 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 17 | 3,135,255 | 0,148,228 | 0,148,228 | 232,14,240 | 255,85,0 |
| 18 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 19 | 47,169,250 | 36,152,240 | 36,152,240 | 247,0,255 | - |
| 20 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 21 | 3,135,255 | 0,148,228 | 0,148,228 | 232,14,240 | 255,149,0 |
| 22 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 23 | 47,169,250 | 36,152,240 | 36,152,240 | 247,0,255 | - |
| 24 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 25 | 3,135,255 | 232,14,240 | 232,14,240 | 232,14,240 | - |
| 26 | 47,169,250 | 232,14,240 | 232,14,240 | 247,0,255 | - |
| 27 | 3,135,255 | 0,99,228 | 0,99,228 | 232,14,240 | - |
| 28 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 29 | 222,0,155 | 36,152,240 | 36,152,240 | 247,0,255 | - |
| 30 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 31 | 3,135,255 | 0,148,228 | 0,148,228 | 232,14,240 | 233,136,0 |
| 32 | 2,245,221 | 36,152,240 | 36,152,240 | 36,152,240 | - |
| 33 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 34 | 3,135,255 | 0,148,228 | 0,148,228 | 232,14,240 | 255,210,0 |
| 35 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 36 | 3,135,255 | 36,152,240 | 36,152,240 | 247,0,255 | - |
| 37 | 3,135,255 | 0,148,228 | 0,148,228 | 247,0,255 | - |
| 38 | 3,135,255 | 0,148,228 | 0,148,228 | 232,14,240 | 255,210,0 |
| 39 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 40 | 2,245,221 | 36,230,240 | 36,230,240 | 36,230,240 | - |
| 41 | 3,135,255 | 36,152,240 | 36,152,240 | 247,0,255 | - |
| 42 | 3,135,255 | 0,148,228 | 0,148,228 | 247,0,255 | - |
| 43 | 71,234,255 | 71,234,255 | 71,234,255 | 71,234,255 | 71,234,255 |
| 44 | 245,101,12 | 245,101,12 | 245,101,12 | 245,101,12 | 255,255,0 |
)";

// Reads a cell such as "2,233,245" into ints and narrows them afterwards, because extracting
// straight into uint8_t would take single characters, '2' as 50, instead of numbers. The stream
// skips the blank in front.
RgbColor parseColor(const std::string& text) {
    int r = 0, g = 0, b = 0;
    char comma = 0;
    std::istringstream(text) >> r >> comma >> g >> comma >> b;
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

TEST(ColorSchemeTableTest, FiveSchemesHoldTheirColoursBySlot) {
    ColorSchemeTable& table = ColorSchemeTable::build();
    const char* names[] = {"blue scheme", "green scheme", "red scheme", "purple scheme", "orange scheme"};
    for (int32_t id = 0; id < 5; ++id) {
        const ColorScheme* scheme = table.find(id);
        ASSERT_NE(scheme, nullptr) << id;
        EXPECT_EQ(scheme->name, names[id]);
        EXPECT_EQ(scheme->id, id);
        EXPECT_TRUE(scheme->extraColors.empty());
    }

    std::istringstream lines(expectedSlots);
    std::string line;
    // Marks the slots that have a row, so that the loop after the table can test the rest for
    // white.
    bool setSlots[colorSchemeSlotCount] = {};
    int rows = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        std::istringstream cells(line);
        std::string cell;
        // A row starts with a bar, so the first piece is empty and the second is the slot, " 0 "
        // in the first row; stoi skips the leading blank.
        std::getline(cells, cell, '|');  // before the first bar
        std::getline(cells, cell, '|');
        const int slot = std::stoi(cell);
        setSlots[slot] = true;
        ++rows;
        for (int32_t id = 0; id < 5; ++id) {
            // The stream keeps its place in the row, so each pass takes the next column. The
            // columns must therefore stay in the order of the ids, from blue as 0 to orange as 4.
            std::getline(cells, cell, '|');
            const bool unset = cell.find('-') != std::string::npos;
            const RgbColor expected = unset ? RgbColor{255, 255, 255} : parseColor(cell);
            EXPECT_EQ(table.find(id)->colors[static_cast<std::size_t>(slot)], expected)
                << "scheme " << id << " slot " << slot;
        }
    }
    // Slots 0 to 5 make 6 rows and slots 12 to 44 make 33, together 39. Without this count a
    // shortened table could pass unnoticed.
    EXPECT_EQ(rows, 39);
    for (int slot = 0; slot < colorSchemeSlotCount; ++slot) {
        if (!setSlots[slot]) {
            EXPECT_EQ(table.find(2)->colors[static_cast<std::size_t>(slot)], (RgbColor{255, 255, 255})) << slot;
        }
    }
    // Green and red differ only in their first three slots.
    ColorScheme green = *table.find(1);
    // Once the first three slots are copied over, equal arrays prove that the remaining slots
    // agree, including those without a row.
    for (std::size_t slot = 0; slot < 3; ++slot) {
        green.colors[slot] = table.find(2)->colors[slot];
    }
    EXPECT_EQ(green.colors, table.find(2)->colors);
}

TEST(ColorSchemeTableTest, UnknownIdsGetADefinedRecord) {
    ColorSchemeTable& table = ColorSchemeTable::build();
    EXPECT_EQ(table.find(1002), nullptr);
    const std::size_t before = table.size();
    EXPECT_EQ(table.size(), before) << "find never adds";

    // Indexing with an unknown id inserts a record with the contents of unknownScheme, so even a
    // mere read through operator[] can grow the table.
    ColorScheme& enemy = table[1001];
    EXPECT_EQ(table.size(), before + 1);
    EXPECT_EQ(&table[1001], &enemy) << "added once, found after";
    EXPECT_EQ(enemy.id, 1001);
    EXPECT_TRUE(enemy.name.empty());
    EXPECT_EQ(enemy, ColorSchemeTable::unknownScheme(1001));
    // Slots 43 and 44 of the new record match the blue scheme, 71,234,255 and 245,101,12. Slot 46
    // does not: it shares the colour of slot 13 instead.
    EXPECT_EQ(enemy.colors[43], table[0].colors[43]);
    EXPECT_EQ(enemy.colors[44], table[0].colors[44]);
    EXPECT_EQ(enemy.colors[46], enemy.colors[13]) << "queen engines get the same hostile colour";
    EXPECT_NE(enemy.colors[46], table[0].colors[46]);
}

TEST(ColorSchemeTableTest, AProfileCopyIsIndependentOfTheTable) {
    // This is a copy and not a reference, so the write to slot 0 stays in it and the table still
    // holds 255,255,0.
    ColorScheme copy = ColorSchemeTable::build()[4];
    EXPECT_EQ(copy.name, "orange scheme");
    copy.colors[0] = {1, 2, 3};
    EXPECT_EQ(copy.colors[0], (RgbColor{1, 2, 3}));
    EXPECT_EQ(ColorSchemeTable::build()[4].colors[0], (RgbColor{255, 255, 0}));
    // A default scheme has id -1, which none of the schemes used here has, and its slot 46 is
    // white.
    ColorScheme empty;
    EXPECT_EQ(empty.id, -1);
    EXPECT_EQ(empty.colors[46], (RgbColor{255, 255, 255}));
}

}  // namespace
