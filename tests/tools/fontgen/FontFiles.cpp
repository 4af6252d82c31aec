/*
 * Reads generated font files back for the tests: .fnt text into tagged lines of key and value, PNG
 * pages into RGBA pixels, and any file into a string. Values stay text until FntLine::number
 * converts them, which reports a bad field as a test failure.
 */
#include "FontFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace fontgen_test {

// A failure is recorded but the test goes on. The whole value must be numeric: "12px" stops after
// 2 of 4 characters, so it is reported, though 12 is still returned.
long FntLine::number(const std::string& key) const {
    auto found = fields.find(key);
    if (found == fields.end()) {
        ADD_FAILURE() << "no " << key << " in: " << text;
        return 0;
    }
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(found->second, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != found->second.size()) {
        ADD_FAILURE() << key << " is not a number in: " << text;
    }
    return value;
}

std::vector<FntLine> parseFnt(const std::string& text) {
    std::vector<FntLine> lines;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        if (raw.empty()) {
            continue;
        }
        FntLine line;
        line.text = raw;
        std::size_t at = raw.find(' ');
        // With no space in the line, `at` is npos: the whole line becomes the tag and there are no
        // fields.
        line.tag = raw.substr(0, at);
        while (at != std::string::npos && at < raw.size()) {
            while (at < raw.size() && raw[at] == ' ') {
                ++at;
            }
            const std::size_t equals = raw.find('=', at);
            if (equals == std::string::npos) {
                // Trailing text without an equals sign ends the line; fields read so far are kept.
                break;
            }
            const std::string key = raw.substr(at, equals - at);
            std::size_t end;
            std::string value;
            // Quoted values may contain spaces and are stored without their quotes. If the closing
            // quote is absent, the value runs to the end of the line.
            if (equals + 1 < raw.size() && raw[equals + 1] == '"') {
                end = raw.find('"', equals + 2);
                value = raw.substr(equals + 2, end == std::string::npos ? std::string::npos : end - equals - 2);
                end = end == std::string::npos ? end : end + 1;
            } else {
                end = raw.find(' ', equals + 1);
                value = raw.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
            }
            line.fields[key] = value;
            at = end;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<RgbaImage> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Must be set before the size is computed and the pixels are read: libpng converts to this
    // format, four bytes per pixel, whatever the file stores.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace fontgen_test
