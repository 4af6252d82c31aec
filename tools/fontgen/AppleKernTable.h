#pragma once
// Reads the Apple form (version 1.0) of a TrueType 'kern' table, which
// FreeType's own kerning lookup skips: some fonts, Play among them, keep their
// kerning only there. Horizontal subtables of format 0 (sorted glyph pairs)
// and format 2 (class matrix) are read and their values add up; vertical,
// cross-stream and variation subtables are ignored. Every read is bounds-
// checked against the table, so a damaged table gives no kerning, never a
// read past its end.

#include <cstdint>
#include <vector>

namespace fontgen {

class AppleKernTable {
public:
    // An empty or foreign table (any other version) kerns nothing.
    explicit AppleKernTable(std::vector<std::uint8_t> table);

    bool isEmpty() const { return subtables_.empty(); }
    // Kerning between two glyph indices, in font units.
    int value(std::uint16_t left, std::uint16_t right) const;

private:
    struct Subtable {
        std::size_t offset = 0;
        std::size_t length = 0;
        int format = 0;
    };

    int formatZeroValue(const Subtable& subtable, std::uint16_t left, std::uint16_t right) const;
    int formatTwoValue(const Subtable& subtable, std::uint16_t left, std::uint16_t right) const;
    // Big-endian reads; false when the bytes lie outside [begin, end).
    bool readU16(std::size_t at, std::size_t end, std::uint16_t& out) const;
    bool readU32(std::size_t at, std::size_t end, std::uint32_t& out) const;

    std::vector<std::uint8_t> table_;
    std::vector<Subtable> subtables_;
};

}  // namespace fontgen
