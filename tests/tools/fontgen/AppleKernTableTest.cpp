/*
 * Checks the kerning reader against small tables built byte by byte. The builders make one
 * pair-list subtable and one class subtable, kernTable puts them behind a file header, and the
 * tests then look up pairs in whole, skipped, cut and altered tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/fontgen/AppleKernTable.h"

using fontgen::AppleKernTable;

namespace {

// Appends numbers with the high byte first, as font tables store them; -50 masked to 0xFFCE
// becomes FF, CE.
class TableBuilder {
public:
    void u16(int value) {
        bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<int>(value >> 16));
        u16(static_cast<int>(value & 0xFFFF));
    }
    std::vector<std::uint8_t> bytes;
};

// Pairs (3,4) = -50 and (3,9) = 20, sorted by key.
std::vector<std::uint8_t> formatZero(int coverage) {
    TableBuilder t;
    // Length of the whole subtable: 8 bytes of subtable header, 8 of search header and two pairs
    // of 6 bytes, 28 in all.
    t.u32(8 + 8 + 2 * 6);
    t.u16(coverage);
    t.u16(0);
    // Pair count, then the binary search values for it: 2 pairs * 6 bytes = 12, log2(2) = 1, and
    // nothing left over.
    t.u16(2);
    t.u16(12);
    t.u16(1);
    t.u16(0);
    t.u16(3), t.u16(4), t.u16(-50 & 0xFFFF);
    t.u16(3), t.u16(9), t.u16(20);
    return t.bytes;
}

// Left glyphs 3..4 in rows 0 and 1, right glyphs 4..5 in columns 0 and 1;
// the 2x2 array holds -7, 0 / 0, 11.
std::vector<std::uint8_t> formatTwo() {
    // Offsets count from the start of the subtable: left classes at 16, right classes at 24, the
    // array at 32, and the end at 40.
    const int header = 8 + 8;
    const int leftTable = header;
    const int rightTable = leftTable + 8;
    const int array = rightTable + 8;
    const int rowWidth = 4;
    TableBuilder t;
    t.u32(static_cast<std::uint32_t>(array + 8));
    t.u16(0x0002);
    t.u16(0);
    t.u16(rowWidth);
    t.u16(leftTable);
    t.u16(rightTable);
    t.u16(array);
    // Left classes hold row offsets that already include the array's start (32 and 36), right
    // classes hold byte offsets within a row (0 and 2). Pair (4, 5) thus reads at 36 + 2 = 38,
    // where 11 is stored.
    t.u16(3), t.u16(2), t.u16(array), t.u16(array + rowWidth);
    t.u16(4), t.u16(2), t.u16(0), t.u16(2);
    t.u16(-7 & 0xFFFF), t.u16(0);
    t.u16(0), t.u16(11);
    return t.bytes;
}

// The header is version 1.0 as a 32-bit fixed number and a 32-bit subtable count, 8 bytes
// together.
std::vector<std::uint8_t> kernTable(const std::vector<std::vector<std::uint8_t>>& subtables) {
    TableBuilder t;
    t.u32(0x00010000);
    t.u32(static_cast<std::uint32_t>(subtables.size()));
    for (const auto& subtable : subtables) {
        t.bytes.insert(t.bytes.end(), subtable.begin(), subtable.end());
    }
    return t.bytes;
}

TEST(AppleKernTable, ReadsPairsAndClassesAndAddsThemUp) {
    const AppleKernTable table(kernTable({formatZero(0x0000), formatTwo()}));
    ASSERT_FALSE(table.isEmpty());
    struct Case {
        int left, right, value;
    };
    for (const Case& c : std::vector<Case>{
             {3, 4, -57},  // pair -50 plus class -7
             {3, 9, 20},   // pair only; 9 outside the right classes
             {4, 5, 11},   // class only
             {3, 5, 0},
             {4, 3, 0},    // 3 outside the right classes
             {9, 4, 0},
         }) {
        EXPECT_EQ(table.value(static_cast<std::uint16_t>(c.left), static_cast<std::uint16_t>(c.right)), c.value)
            << c.left << "," << c.right;
    }
}

TEST(AppleKernTable, SkipsVerticalAndCrossStreamSubtablesAndOtherVersions) {
    // Coverage bit 0x8000 marks vertical kerning and 0x4000 cross-stream kerning. The mixed table
    // shows that a skipped subtable does not stop the next from being read.
    EXPECT_TRUE(AppleKernTable(kernTable({formatZero(0x8000), formatZero(0x4000)})).isEmpty());
    const AppleKernTable mixed(kernTable({formatZero(0x8000), formatZero(0x0000)}));
    EXPECT_EQ(mixed.value(3, 4), -50);

    TableBuilder openTypeVersion;
    openTypeVersion.u16(0);
    openTypeVersion.u16(1);
    EXPECT_TRUE(AppleKernTable(openTypeVersion.bytes).isEmpty());
    EXPECT_TRUE(AppleKernTable({}).isEmpty());
}

TEST(AppleKernTable, DamagedTablesGiveNoKerningInsteadOfReadingPastTheEnd) {
    const std::vector<std::uint8_t> whole = kernTable({formatZero(0x0000), formatTwo()});
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const AppleKernTable table(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
        // Only the full sum is ruled out, since a cut in the second subtable can leave the first
        // one, and its -50, intact.
        EXPECT_NE(table.value(3, 4), -57) << "cut at " << length;
    }
    // A class offset that points past the subtable.
    std::vector<std::uint8_t> wild = kernTable({formatTwo()});
    // 8 bytes of file header, 16 of subtable header, then 4 for first glyph and count. Changing
    // the high byte there turns row offset 0x0020 into 0x7F20, far beyond the 40-byte subtable.
    const std::size_t firstRowOffset = 8 + 16 + 4;
    wild[firstRowOffset] = 0x7F;
    EXPECT_EQ(AppleKernTable(wild).value(3, 4), 0);
}

}  // namespace
