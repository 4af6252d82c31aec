/*
 * Inflates zlib, gzip and ZTX data into byte vectors, with a cap on how far an output buffer may
 * grow. The memory and gzip paths do not know the final size, so they enlarge the buffer whenever
 * it is full and cut it to the bytes produced at the end. The ZTX path takes the size from the
 * file's header, checks it against the cap and the packed size, and inflates in one call. Failures
 * leave the output vector empty.
 */
#include "engine/render/ZipUtils.h"

#include <zlib.h>

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr std::size_t inflateStartSize = 256 * 1024;
constexpr std::size_t gzipStartChunk = 512 * 1024;
constexpr std::size_t deflateMaximumRatio = 1032;

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t bigEndian16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
}  // namespace

int inflateMemoryWithHint(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& out,
                          std::size_t hint) {
    out.clear();
    // zlib counts input in a 32-bit field, so a longer block would be cut by the cast below.
    if (!bytes || length == 0 || length > UINT32_MAX) {
        return Z_DATA_ERROR;
    }
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    // 15 + 32: zlib and gzip headers are both accepted.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return Z_MEM_ERROR;
    }
    out.resize(hint > 0 ? hint : inflateStartSize);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = Z_OK;
    for (;;) {
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            result = Z_OK;
            break;
        }
        if (result == Z_NEED_DICT) {
            result = Z_DATA_ERROR;
        }
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
            break;
        }
        // Room left in the output with no input remaining means inflate can make no more progress.
        // Without this test a truncated stream would loop forever. It must follow the
        // end-of-stream test, because a complete stream also finishes with its input used up.
        if (stream.avail_out > 0 && stream.avail_in == 0) {
            // The input ended before the stream did.
            result = Z_DATA_ERROR;
            break;
        }
        if (stream.avail_out > 0) {
            continue;
        }
        // The buffer is full: double it and go on into the new half.
        const std::size_t filled = out.size();
        // From the default 256 KiB, ten doublings reach exactly 256 MiB, which still passes; the
        // eleventh is refused.
        if (filled * 2 > inflateOutputLimit) {
            logMessage("INFLATE STOPPED: the output would pass %zu bytes", inflateOutputLimit);
            result = Z_MEM_ERROR;
            break;
        }
        out.resize(filled * 2);
        // resize may move the buffer, so the output pointer is taken afresh from data() and placed
        // just past the bytes already written.
        stream.next_out = out.data() + filled;
        stream.avail_out = static_cast<uInt>(out.size() - filled);
    }
    // avail_out is the unwritten tail of the buffer, so the difference is the total output across
    // all the doublings.
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_OK) {
        out.clear();
        return result;
    }
    out.resize(produced);
    return Z_OK;
}

std::vector<unsigned char> inflateMemory(const unsigned char* bytes, std::size_t length) {
    std::vector<unsigned char> out;
    // The error code is dropped here, so an empty result stands for a failure as well as for valid
    // data that inflates to nothing.
    if (inflateMemoryWithHint(bytes, length, out, inflateStartSize) != Z_OK) {
        out.clear();
    }
    return out;
}

long inflateGZipFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    // gzopen also accepts files without a gzip header, and gzread then hands their bytes over
    // unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        logMessage("GZIP FILE COULD NOT BE OPENED: %s", path.c_str());
        return -1;
    }
    // The buffer grows by a doubled chunk only when a read has filled it.
    std::size_t chunk = gzipStartChunk;
    std::size_t used = 0;
    out.resize(chunk);
    for (;;) {
        if (used == out.size()) {
            // The chunk doubles before it is added, so the buffer measures 512 KiB, then 1.5 MiB,
            // then 3.5 MiB. It can reach 255.5 MiB; filling that asks for another 256 MiB and is
            // refused.
            chunk *= 2;
            if (used + chunk > inflateOutputLimit) {
                logMessage("GZIP FILE TOO LARGE: %s", path.c_str());
                gzclose(file);
                out.clear();
                return -1;
            }
            out.resize(used + chunk);
        }
        const int read = gzread(file, out.data() + used, static_cast<unsigned>(out.size() - used));
        if (read < 0) {
            logMessage("GZIP FILE COULD NOT BE READ: %s", path.c_str());
            gzclose(file);
            out.clear();
            return -1;
        }
        // Zero marks the end of the file. The request is never for zero bytes, because a full
        // buffer has been enlarged above.
        if (read == 0) {
            break;
        }
        used += static_cast<std::size_t>(read);
    }
    gzclose(file);
    out.resize(used);
    return static_cast<long>(used);
}

long inflateZtxFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FileUtils* fileUtils = FileUtils::instance();
    FileData data = fileUtils->getFileData(fileUtils->fullPathForFilename(path), "rb");
    if (!data || data.size == 0) {
        return -1;
    }
    // The header takes 16 bytes, and both the field reads and the subtractions of 16 below rely on
    // this check.
    if (data.size < 16) {
        logMessage("ZTX FILE TOO SHORT: %s", path.c_str());
        return -1;
    }
    const unsigned char* header = data.data();
    // Header fields are big-endian: compression at byte 4, version at 6, unpacked length at 12.
    // Bytes 8 to 11 are not read.
    const uint16_t compression = bigEndian16(header + 4);
    const uint16_t version = bigEndian16(header + 6);
    const uint32_t length = bigEndian32(header + 12);
    const bool plain = header[0] == 0x5A && header[1] == 0x54 && header[2] == 0x58 && header[3] == 0x21;
    const bool encrypted = header[0] == 0x5A && header[1] == 0x54 && header[2] == 0x58 && header[3] == 0x70;
    if (encrypted) {
        // Decrypting needs a key that the game never sets; there is no built-in one.
        logMessage("ENCRYPTED ZTX FILES ARE NOT SUPPORTED (NO KEY SET): %s", path.c_str());
        return -1;
    }
    if (!plain || version > 2 || compression != 0) {
        logMessage("ZTX FILE NOT RECOGNISED: %s", path.c_str());
        return -1;
    }
    if (length > inflateOutputLimit) {
        logMessage("ZTX FILE TOO LARGE: %s", path.c_str());
        return -1;
    }
    // Deflate packs at most 1032 bytes into one: a header that claims more
    // is damaged, and is refused before its output buffer is made.
    if (length > (data.size - 16) * deflateMaximumRatio + 64) {
        logMessage("ZTX FILE DECLARES MORE DATA THAN IT HOLDS: %s", path.c_str());
        return -1;
    }
    out.resize(length);
    uLongf produced = length;
    // produced goes in as the room available and comes back as the bytes written. Data longer than
    // the header declares fails here, while shorter data is accepted and the vector cut to fit
    // below.
    const int result = uncompress(out.data(), &produced, header + 16, static_cast<uLong>(data.size - 16));
    if (result != Z_OK) {
        logMessage("ZTX FILE COULD NOT BE INFLATED (%d): %s", result, path.c_str());
        out.clear();
        return -1;
    }
    out.resize(produced);
    return static_cast<long>(produced);
}

}  // namespace engine
