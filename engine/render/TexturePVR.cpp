/*
 * Turns a PVR file, plain or packed, into a GL texture. The bytes are read or inflated into one
 * buffer, and the version 2 parser, then the version 3 parser, tries the header. The parser that
 * fits picks a row of the format table and records where each mipmap level lies in the buffer. The
 * levels are then checked for length and uploaded, and the buffer is freed. The records point into
 * that buffer, so they may be read only until then.
 */
#include "engine/render/TexturePVR.h"

#include <GL/glew.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Configuration.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLCheck.h"
#include "engine/render/ZipUtils.h"

namespace engine {

namespace {

constexpr uint32_t compressedRgbPvrtc4 = 0x8C00;
constexpr uint32_t compressedRgbPvrtc2 = 0x8C01;
constexpr uint32_t compressedRgbaPvrtc4 = 0x8C02;
constexpr uint32_t compressedRgbaPvrtc2 = 0x8C03;
// Marks rows that only version 3 files can name. Version 2 codes are masked to one byte before the
// search, so none can equal it.
constexpr uint32_t noVersion2Code = 0xFFFFFFFF;

// Builds a version 3 format code: four channel letters in the low four bytes, first letter lowest,
// and their bit counts in the high four. For r, g, b, a with 8 bits each the result is
// 0x0808080861626772.
constexpr uint64_t channels(char c0, char c1, char c2, char c3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint64_t{static_cast<uint8_t>(c0)} | uint64_t{static_cast<uint8_t>(c1)} << 8 |
           uint64_t{static_cast<uint8_t>(c2)} << 16 | uint64_t{static_cast<uint8_t>(c3)} << 24 |
           uint64_t{b0} << 32 | uint64_t{b1} << 40 | uint64_t{b2} << 48 | uint64_t{b3} << 56;
}

using Row = TexturePVR::FormatInfo;
// Links the codes of both file versions to the GL upload arguments, the bits a pixel and the
// engine's pixel format. Compressed rows have small plain numbers as version 3 codes; these cannot
// meet a channel code, which has bit counts in its high half. Compressed rows have 0 for format
// and type, as glCompressedTexImage2D takes neither.
constexpr Row formatTable[] = {
    {0x1A, channels('b', 'g', 'r', 'a', 8, 8, 8, 8), GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false,
     Texture2D::RGBA8888},
    {0x12, channels('r', 'g', 'b', 'a', 8, 8, 8, 8), GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false,
     Texture2D::RGBA8888},
    {0x10, channels('r', 'g', 'b', 'a', 4, 4, 4, 4), GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false,
     Texture2D::RGBA4444},
    {0x11, channels('r', 'g', 'b', 'a', 5, 5, 5, 1), GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false,
     Texture2D::RGB5A1},
    {0x13, channels('r', 'g', 'b', 0, 5, 6, 5, 0), GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false,
     Texture2D::RGB565},
    {0x15, channels('r', 'g', 'b', 0, 8, 8, 8, 0), GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, Texture2D::RGB888},
    {0x1B, channels('a', 0, 0, 0, 8, 0, 0, 0), GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, Texture2D::A8},
    {0x16, channels('l', 0, 0, 0, 8, 0, 0, 0), GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false,
     Texture2D::I8},
    {0x17, channels('l', 'a', 0, 0, 8, 8, 0, 0), GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false,
     Texture2D::AI88},
    {0x18, 1, compressedRgbaPvrtc2, 0, 0, 2, true, Texture2D::PVRTC2},
    {noVersion2Code, 0, compressedRgbPvrtc2, 0, 0, 2, true, Texture2D::PVRTC2},
    {0x19, 3, compressedRgbaPvrtc4, 0, 0, 4, true, Texture2D::PVRTC4},
    {noVersion2Code, 2, compressedRgbPvrtc4, 0, 0, 4, true, Texture2D::PVRTC4},
};

// Compression is tested first, since compressed rows have no external format to compare. The
// remaining formats, apart from BGRA, need no entry in the configuration.
bool formatSupported(const Row& row) {
    const Configuration* configuration = Configuration::instance();
    if (row.compressed) {
        return configuration->supportsPVRTC;
    }
    if (row.format == GL_BGRA) {
        return configuration->supportsBGRA8888;
    }
    return true;
}

const Row* findVersion2(uint32_t code) {
    for (const Row& row : formatTable) {
        if (row.version2Code == code) {
            // The first row with the code decides. A known format the GPU does not support gives
            // null just like an unknown code, so the parser refuses the file before any upload.
            return formatSupported(row) ? &row : nullptr;
        }
    }
    return nullptr;
}

const Row* findVersion3(uint64_t code) {
    for (const Row& row : formatTable) {
        if (row.version3Code == code) {
            return formatSupported(row) ? &row : nullptr;
        }
    }
    return nullptr;
}

// Put together byte by byte, so the result does not depend on the byte order of the machine or on
// the alignment of the address.
uint32_t littleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint64_t littleEndian64(const unsigned char* p) {
    return uint64_t{littleEndian32(p)} | uint64_t{littleEndian32(p + 4)} << 32;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TexturePVR::TexturePVR() = default;

TexturePVR::~TexturePVR() = default;

bool TexturePVR::initWithContentsOfFile(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    long length = -1;
    // ".ztx" is tested before ".gz", so a name with both is treated as the former. The search
    // covers the whole lower-case path, while the loading uses the path with its own capitals.
    if (contains(lower, ".ztx")) {
        length = inflateZtxFile(path, file_);
    } else if (contains(lower, ".gz")) {
        length = inflateGZipFile(path, file_);
    } else {
        FileUtils* fileUtils = FileUtils::instance();
        FileData data = fileUtils->getFileData(fileUtils->fullPathForFilename(path), "rb");
        if (data) {
            file_.assign(data.data(), data.data() + data.size);
            length = static_cast<long>(data.size);
        }
    }
    // Covers a failed read as well as an empty file, since length stays at -1 unless one of the
    // branches sets it.
    if (length <= 0) {
        logMessage("PVR FILE COULD NOT BE READ: %s", path.c_str());
        return false;
    }
    // State from an earlier file is dropped before parsing, so that a failure leaves neither the
    // old texture nor the old size.
    numberOfMipmaps_ = 0;
    width_ = 0;
    height_ = 0;
    name_.reset();
    format_ = nullptr;
    // Each parser checks its own signature first, so trying both in turn is enough to tell the
    // versions apart.
    const bool unpacked = unpackV2(file_.data(), file_.size()) || unpackV3(file_.data(), file_.size());
    const bool created = unpacked && createGLTexture();
    // Only now may the bytes go: createGLTexture reads the levels through pointers into file_. The
    // shrink asks for the memory back as well, which clear alone does not do.
    file_.clear();
    file_.shrink_to_fit();
    if (!created) {
        logMessage("PVR FILE REFUSED: %s", path.c_str());
        numberOfMipmaps_ = 0;
    }
    return created;
}

// Appends one level and works out its byte length from the size in pixels, cut to the bytes still
// available. Callers read the stored length back to find the start of the next level.
bool TexturePVR::recordLevel(const unsigned char* address, std::size_t available, uint32_t width,
                             uint32_t height) {
    if (numberOfMipmaps_ == maxMipmaps) {
        logMessage("PVR FILE HAS MORE THAN %d MIPMAP LEVELS", maxMipmaps);
        return false;
    }
    // PVRTC data comes in blocks, at least 2 x 2 of them a level; other
    // formats in pixels, as many as the level has (a 2 x 1 level is 2 pixels).
    uint32_t blockWidth = 1;
    // A 16 x 16 level at 2 bits has 2 x 4 blocks of 8 * 4 * 2 / 8 = 8 bytes, 64 in all. A 4 x 4
    // level at 4 bits would be a single block, but the minimum makes it 2 x 2 blocks of 8 bytes,
    // 32 in all. A 2 x 1 level of 32-bit pixels is 2 blocks of 4 bytes.
    uint32_t blockHeight = 1;
    uint32_t minimumBlocks = 1;
    if (format_->pixelFormat == Texture2D::PVRTC2) {
        blockWidth = 8;
        blockHeight = 4;
        minimumBlocks = 2;
    } else if (format_->pixelFormat == Texture2D::PVRTC4) {
        blockWidth = 4;
        blockHeight = 4;
        minimumBlocks = 2;
    }
    const std::size_t blocksWide = std::max(width / blockWidth, minimumBlocks);
    const std::size_t blocksHigh = std::max(height / blockHeight, minimumBlocks);
    const std::size_t blockBytes = std::size_t{blockWidth} * blockHeight * format_->bitsPerPixel / 8;
    const std::size_t size = blocksWide * blocksHigh * blockBytes;
    mipmaps_[numberOfMipmaps_].address = address;
    // The record never reaches past the data. A level cut short here is found later, by
    // levelsComplete or by GL.
    mipmaps_[numberOfMipmaps_].length = std::min(size, available);
    ++numberOfMipmaps_;
    return true;
}

bool TexturePVR::unpackV2(const unsigned char* data, std::size_t length) {
    // The version 2 header is 52 bytes with its signature at byte 44; the length test comes first
    // so that the comparison and the header reads stay inside the buffer.
    if (length < 52 || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    const uint32_t height = littleEndian32(data + 4);
    const uint32_t width = littleEndian32(data + 8);
    const uint32_t flags = littleEndian32(data + 16);
    // The low byte of the flags holds the format code; the other bits are not used here.
    format_ = findVersion2(flags & 0xFF);
    if (!format_) {
        logMessage("PVR FORMAT NOT SUPPORTED: version 2 code 0x%02X", flags & 0xFF);
        return false;
    }
    if (width == 0 || height == 0) {
        logMessage("PVR FILE HAS NO PIXELS");
        return false;
    }
    // A file tried as the other version first starts from no levels.
    numberOfMipmaps_ = 0;
    // The declared data length cannot pass the end of the file.
    const std::size_t dataLength = std::min<std::size_t>(littleEndian32(data + 20), length - 52);
    width_ = width;
    height_ = height;
    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    std::size_t offset = 0;
    // The number of levels comes from the data, not from the header: levels are recorded until the
    // declared bytes are used up. Each level takes at least one byte, so the loop ends. With
    // 32-bit pixels, 84 bytes for a 4 x 4 picture give 64 + 16 + 4, three levels.
    while (offset < dataLength) {
        if (!recordLevel(data + 52 + offset, dataLength - offset, levelWidth, levelHeight)) {
            return false;
        }
        offset += mipmaps_[numberOfMipmaps_ - 1].length;
        // Each side is halved separately and stops at 1, so an 8 x 2 picture goes on as 4 x 1, 2 x
        // 1 and 1 x 1.
        levelWidth = std::max(levelWidth >> 1, 1u);
        levelHeight = std::max(levelHeight >> 1, 1u);
    }
    // A header followed by no data records nothing and is refused here.
    return numberOfMipmaps_ > 0;
}

bool TexturePVR::unpackV3(const unsigned char* data, std::size_t length) {
    // The version 3 header is also 52 bytes, but its signature is at the very start.
    if (length <= 51 || std::memcmp(data, "PVR\x03", 4) != 0) {
        return false;
    }
    const uint64_t pixelFormat = littleEndian64(data + 8);
    const uint32_t height = littleEndian32(data + 24);
    const uint32_t width = littleEndian32(data + 28);
    const uint32_t mipmaps = littleEndian32(data + 44);
    const uint32_t metadataLength = littleEndian32(data + 48);
    format_ = findVersion3(pixelFormat);
    if (!format_) {
        logMessage("PVR FORMAT NOT SUPPORTED: version 3 code 0x%016llX",
                   static_cast<unsigned long long>(pixelFormat));
        return false;
    }
    if (width == 0 || height == 0 || mipmaps == 0) {
        logMessage("PVR FILE HAS NO PIXELS");
        return false;
    }
    // Checked before the loop, so recordLevel cannot refuse a level below and its result need not
    // be looked at.
    if (mipmaps > static_cast<uint32_t>(maxMipmaps)) {
        logMessage("PVR FILE HAS MORE THAN %d MIPMAP LEVELS", maxMipmaps);
        return false;
    }
    // The length is at least 52 here, so the subtraction cannot wrap. The test also keeps the
    // first level's offset within the file.
    if (metadataLength > length - 52) {
        logMessage("PVR METADATA PASSES THE END OF THE FILE");
        return false;
    }
    width_ = width;
    height_ = height;
    numberOfMipmaps_ = 0;
    std::size_t offset = 52 + std::size_t{metadataLength};
    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    // The header gives the number of levels, so the file may end too early. Each length is cut to
    // what is left, so the offset stops at the end of the file and the remaining levels get length
    // 0.
    for (uint32_t level = 0; level < mipmaps; ++level) {
        recordLevel(data + offset, length - offset, levelWidth, levelHeight);
        offset += mipmaps_[numberOfMipmaps_ - 1].length;
        levelWidth = std::max(levelWidth >> 1, 1u);
        levelHeight = std::max(levelHeight >> 1, 1u);
    }
    return true;
}

// Walks the levels with the same halving as the parsers and compares each stored length with the
// full pixel size. A 4 x 4 picture with 32-bit pixels needs 64, 16 and 4 bytes; if the file ends
// after 80, the third level has 0 of 4 and the file is refused.
bool TexturePVR::levelsComplete() const {
    if (numberOfMipmaps_ == 0 || !format_) {
        return false;
    }
    // Uncompressed levels are read by GL at their full size: a short one is refused.
    uint32_t width = width_;
    uint32_t height = height_;
    for (int level = 0; level < numberOfMipmaps_; ++level) {
        const std::size_t needed = std::size_t{width} * height * format_->bitsPerPixel / 8;
        // Compressed levels are left out because glCompressedTexImage2D is told their length and
        // reports one that does not fit the size, which the upload loop turns into a failure.
        if (!format_->compressed && mipmaps_[level].length < needed) {
            logMessage("PVR LEVEL %d TOO SHORT: %zu of %zu bytes", level, mipmaps_[level].length, needed);
            return false;
        }
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

bool TexturePVR::createGLTexture() {
    if (!levelsComplete()) {
        return false;
    }
    uint32_t width = width_;
    uint32_t height = height_;

    name_.reset();
    // The rows in the file follow each other without padding. With GL's default alignment of 4, a
    // row of three 24-bit pixels would be read as 12 bytes instead of 9, slanting the picture and
    // reading past the level.
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    GLuint name = 0;
    glGenTextures(1, &name);
    name_.reset(name);
    bindTexture2D(name);
    // A mipmap filter on a texture with a single level would make it incomplete, and it could not
    // be sampled, so one level gets plain linear filtering.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                             numberOfMipmaps_ == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    for (int level = 0; level < numberOfMipmaps_; ++level) {
        const MipmapRecord& record = mipmaps_[level];
        if (format_->compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, level, format_->internalFormat, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, static_cast<GLsizei>(record.length),
                                   record.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format_->internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, format_->format,
                         format_->type, record.address);
        }
        // Asked after every level, because GL reports a refused upload only this way. One failed
        // level discards the whole texture, so a half-filled one is never handed out.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            logMessage("PVR LEVEL %d COULD NOT BE UPLOADED: GL error 0x%04X", level, error);
            name_.reset();
            return false;
        }
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

}  // namespace engine
