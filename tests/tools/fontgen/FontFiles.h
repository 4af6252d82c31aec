#pragma once
// Readers the font tests check the generated files with: a plain .fnt text
// reader that keeps every line's tag and fields (independent of the tool's
// writer), and a PNG decoder to RGBA through libpng.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fontgen_test {

struct FntLine {
    std::string text;
    std::string tag;
    std::map<std::string, std::string> fields;

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    // The field as an integer; fails the test (and gives 0) when absent or not a number.
    long number(const std::string& key) const;
};

// Lines of a .fnt file, split at line feeds; empty lines are dropped.
std::vector<FntLine> parseFnt(const std::string& text);

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t alpha(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

// Null when the file is missing or not a PNG.
std::optional<RgbaImage> readPng(const std::string& path);

std::string readFile(const std::string& path);

}  // namespace fontgen_test
