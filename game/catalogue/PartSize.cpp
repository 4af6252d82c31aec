/*
 * Answers questions about part sizes from one constant table whose row number is the size code.
 * Names are found by a linear search, while names and footprints of a code are read by index
 * behind a shared range check. Sizes of generated parts go the other way, from a width in pixels
 * to a code, through switches chosen by unit type.
 */
#include "game/catalogue/PartSize.h"

#include <array>

#include "game/shell/UnitType.h"

namespace game {

namespace {

// The table's rows must stand in enum order, since nothing compares a name with its enumerator.
// The array length is fixed by PART_SIZE_MAX, so a forgotten last row would still compile, with an
// empty name and a zero footprint.
struct SizeRow {
    std::string_view name;
    float width;
    float height;
};

// Indexed by code.
constexpr std::array<SizeRow, PART_SIZE_MAX> sizeTable = {{
    {"PART_SIZE_ONE_SQUARE", 64.0f, 64.0f},
    {"PART_SIZE_TWO_SQUARES_HORIZONTAL_LEFT", 0.0f, 0.0f},
    {"PART_SIZE_TWO_SQUARES_HORIZONTAL_RIGHT", 0.0f, 0.0f},
    {"PART_SIZE_TWO_SQUARES_VERTICAL_UP", 0.0f, 0.0f},
    {"PART_SIZE_TWO_SQUARES_VERTICAL_DOWN", 0.0f, 0.0f},
    {"PART_SIZE_TWO_BY_TWO", 128.0f, 128.0f},
    {"PART_SIZE_THREE_BY_THREE", 192.0f, 192.0f},
    {"PART_SIZE_FOUR_BY_FOUR", 256.0f, 256.0f},
    {"PART_SIZE_SIX_BY_SIX", 384.0f, 384.0f},
    {"PART_SIZE_EIGHT_BY_EIGHT", 512.0f, 512.0f},
    {"PART_SIZE_THREE_BY_FOUR", 192.0f, 256.0f},
    {"PART_SIZE_TWO_BY_THREE", 128.0f, 192.0f},
    {"PART_SIZE_ONE_BY_TWO", 64.0f, 128.0f},
    {"PART_SIZE_THREE_BY_SIX", 192.0f, 384.0f},
    {"PART_SIZE_TWO_BY_FOUR", 128.0f, 256.0f},
    {"PART_SIZE_TWO_SQUARES_HORIZONTAL_CENTER", 128.0f, 64.0f},
    {"PART_SIZE_THREE_SQUARES_HORIZONTAL_CENTER", 192.0f, 64.0f},
    {"PART_SIZE_FOUR_SQUARES_HORIZONTAL_CENTER", 256.0f, 64.0f},
}};

// Codes are signed, so the lower bound matters: the -1 of partSizeFromName has to be stopped
// before the cast to an unsigned index.
bool validCode(int32_t code) {
    return code >= 0 && code < PART_SIZE_MAX;
}

}  // namespace

int32_t partSizeFromName(std::string_view name) {
    for (std::size_t code = 0; code < sizeTable.size(); ++code) {
        if (sizeTable[code].name == name) {
            return static_cast<int32_t>(code);
        }
    }
    return -1;
}

std::string_view partSizeName(int32_t code) {
    return validCode(code) ? sizeTable[static_cast<std::size_t>(code)].name : std::string_view();
}

engine::Size partSizeToPixels(int32_t code) {
    if (!validCode(code)) {
        return engine::Size(0.0f, 0.0f);
    }
    // Codes 1 to 4 pass the check and get their zero footprint from the table itself.
    const SizeRow& row = sizeTable[static_cast<std::size_t>(code)];
    return engine::Size(row.width, row.height);
}

std::optional<PartSize> partSizeForPixels(int32_t unitType, int32_t pixels) {
    // The pixels are the width. An engine of 128 becomes PART_SIZE_TWO_BY_FOUR, which the table
    // gives as 128 x 256.
    if (unitType == UNIT_SHIP_PART_ENGINE) {
        switch (pixels) {
            case 64:
                return PART_SIZE_ONE_BY_TWO;
            case 128:
                return PART_SIZE_TWO_BY_FOUR;
            case 192:
                return PART_SIZE_THREE_BY_SIX;
            default:
                return std::nullopt;
        }
    }
    // Here 192 has no case, although the table holds a three by three square; only engines are
    // named at that width.
    switch (pixels) {
        case 64:
            return PART_SIZE_ONE_SQUARE;
        case 128:
            return PART_SIZE_TWO_BY_TWO;
        case 256:
            return PART_SIZE_FOUR_BY_FOUR;
        case 384:
            return PART_SIZE_SIX_BY_SIX;
        case 512:
            return PART_SIZE_EIGHT_BY_EIGHT;
        default:
            return std::nullopt;
    }
}

}  // namespace game
