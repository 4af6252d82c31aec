/*
 * Indexes a kerning table once, on construction, then answers glyph pair queries from the raw
 * bytes. The constructor walks the subtable headers and keeps offset, length and format for those
 * it can use; a query looks the pair up in each kept subtable and sums the results. Nothing is
 * decoded up front, so table_ must stay unchanged for the stored offsets to hold. Reads go through
 * two checked helpers, and a failed one counts as no kerning.
 */
#include "tools/fontgen/AppleKernTable.h"

namespace fontgen {

namespace {

constexpr std::uint32_t appleVersion = 0x00010000;
constexpr std::uint16_t verticalFlag = 0x8000;
constexpr std::uint16_t crossStreamFlag = 0x4000;
constexpr std::uint16_t variationFlag = 0x2000;
constexpr std::size_t subtableHeaderSize = 8;

}  // namespace

AppleKernTable::AppleKernTable(std::vector<std::uint8_t> table) : table_(std::move(table)) {
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!readU32(0, table_.size(), version) || version != appleVersion || !readU32(4, table_.size(), count)) {
        return;
    }
    std::size_t offset = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        std::uint16_t coverage = 0;
        // The length test relies on the reads before it: once they succeed, offset is within the
        // table and the subtraction cannot wrap. A bad header ends the walk but keeps the
        // subtables already found.
        if (!readU32(offset, table_.size(), length) || !readU16(offset + 4, table_.size(), coverage) ||
            length < subtableHeaderSize || length > table_.size() - offset) {
            return;
        }
        const int format = coverage & 0xFF;
        const bool ignored = (coverage & (verticalFlag | crossStreamFlag | variationFlag)) != 0;
        if (!ignored && (format == 0 || format == 2)) {
            subtables_.push_back({offset, length, format});
        }
        // Ignored subtables are stepped over too. A length of at least 8 means the walk moves
        // forward each time.
        offset += length;
    }
}

int AppleKernTable::value(std::uint16_t left, std::uint16_t right) const {
    int total = 0;
    for (const Subtable& subtable : subtables_) {
        total += subtable.format == 0 ? formatZeroValue(subtable, left, right) : formatTwoValue(subtable, left, right);
    }
    return total;
}

int AppleKernTable::formatZeroValue(const Subtable& subtable, std::uint16_t left, std::uint16_t right) const {
    const std::size_t end = subtable.offset + subtable.length;
    // The pair count and three more 16-bit fields, 8 bytes in all, sit between the subtable header
    // and the first pair.
    const std::size_t pairs = subtable.offset + subtableHeaderSize + 8;
    std::uint16_t count = 0;
    if (!readU16(subtable.offset + subtableHeaderSize, end, count)) {
        return 0;
    }
    // Pairs are sorted by the 32-bit key (left << 16) | right.
    const std::uint32_t key = (std::uint32_t{left} << 16) | right;
    // Binary search over [low, high) in 6-byte entries: with 5 pairs the first probe is index 2,
    // 12 bytes past `pairs`. A count too large for the subtable makes a read fail, which gives 0.
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::size_t entry = pairs + middle * 6;
        std::uint32_t entryKey = 0;
        std::uint16_t amount = 0;
        if (!readU32(entry, end, entryKey) || !readU16(entry + 4, end, amount)) {
            return 0;
        }
        if (entryKey == key) {
            // The stored amount is signed: 0xFFF6 means -10.
            return static_cast<std::int16_t>(amount);
        }
        if (entryKey < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return 0;
}

int AppleKernTable::formatTwoValue(const Subtable& subtable, std::uint16_t left, std::uint16_t right) const {
    const std::size_t begin = subtable.offset;
    const std::size_t end = begin + subtable.length;
    std::uint16_t leftClasses = 0;
    std::uint16_t rightClasses = 0;
    std::uint16_t array = 0;
    if (!readU16(begin + subtableHeaderSize + 2, end, leftClasses) ||
        !readU16(begin + subtableHeaderSize + 4, end, rightClasses) ||
        !readU16(begin + subtableHeaderSize + 6, end, array)) {
        return 0;
    }
    // A class table maps a glyph range to byte offsets: the left one to the
    // row's offset from the subtable start, the right one to the column's
    // offset within the row. Glyphs outside a range are not kerned.
    auto classOf = [&](std::size_t table, std::uint16_t glyph, std::uint16_t& out) {
        std::uint16_t first = 0;
        std::uint16_t count = 0;
        if (!readU16(begin + table, end, first) || !readU16(begin + table + 2, end, count) || glyph < first ||
            glyph - first >= count) {
            return false;
        }
        return readU16(begin + table + 4 + 2 * static_cast<std::size_t>(glyph - first), end, out);
    };
    std::uint16_t row = 0;
    std::uint16_t column = 0;
    // The row offset already includes the start of the matrix, so a smaller one would point into
    // the fields before it.
    if (!classOf(leftClasses, left, row) || !classOf(rightClasses, right, column) || row < array) {
        return 0;
    }
    std::uint16_t amount = 0;
    if (!readU16(begin + row + column, end, amount)) {
        return 0;
    }
    return static_cast<std::int16_t>(amount);
}

bool AppleKernTable::readU16(std::size_t at, std::size_t end, std::uint16_t& out) const {
    // The order matters: `at > end` must be ruled out before the unsigned subtraction, which would
    // otherwise wrap to a huge size.
    if (end > table_.size() || at > end || end - at < 2) {
        return false;
    }
    out = static_cast<std::uint16_t>((table_[at] << 8) | table_[at + 1]);
    return true;
}

bool AppleKernTable::readU32(std::size_t at, std::size_t end, std::uint32_t& out) const {
    std::uint16_t high = 0;
    std::uint16_t low = 0;
    if (!readU16(at, end, high) || !readU16(at + 2, end, low)) {
        return false;
    }
    out = (std::uint32_t{high} << 16) | low;
    return true;
}

}  // namespace fontgen
