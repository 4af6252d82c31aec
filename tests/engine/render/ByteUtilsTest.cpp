/*
 * Checks base64 decoding, inflating in memory, and the reading of gzip and ZTX files. The packed
 * input is made on the spot: repeatable bytes are compressed with zlib and, for ZTX, put behind a
 * hand-built header, so results can be compared with the data they started from. Bad input is
 * expected to give false, an empty buffer or -1, and file errors in the ZTX cases must also log
 * their reason.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <string>

#include "ImageFixtures.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Base64.h"
#include "engine/render/ZipUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using render_fixtures::Bytes;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Packs the data in one go. A windowBits of 15 writes a zlib header, and 15 + 16 a gzip header.
// The buffer is sized by deflateBound, so a single Z_FINISH call can complete the stream, and
// total_out then trims it to the bytes written.
Bytes deflate(const Bytes& data, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // Not a recursion: the z_stream pointer selects zlib's own deflate.
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes patterned(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps the low eight bits: i = 1 gives 7919 >> 3 = 989, stored as 221. The
        // sequence repeats after 2048 bytes, so it packs well.
        data[i] = static_cast<unsigned char>((i * 7919) >> 3);
    }
    return data;
}

TEST(ByteUtilsTest, Base64) {
    struct Case {
        const char* text;
        bool ok;
        std::string decoded;
    };
    // Q stands for 16, so QQ holds the bits 010000 010000, whose first eight are 65, the letter A.
    // A lone Q has six bits, too few for a byte, and fails. Line breaks and spaces are skipped.
    const Case cases[] = {
        {"QQ==", true, "A"},
        {"Q===", false, ""},
        {"QUJD", true, "ABC"},
        {"QU\nJD RA==", true, "ABCD"},
        {"QUI=", true, "AB"},
        {"QUJDRA", true, "ABC"},  // no padding: only complete groups
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bytes out;
        EXPECT_EQ(base64Decode(c.text, std::char_traits<char>::length(c.text), out), c.ok);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded);
    }
}

TEST(ByteUtilsTest, InflateGrowsItsBufferAndAcceptsBothHeaders) {
    const Bytes data = patterned(600 * 1024);
    for (int windowBits : {15, 15 + 16}) {
        SCOPED_TRACE(windowBits);
        const Bytes packed = deflate(data, windowBits);
        EXPECT_EQ(inflateMemory(packed.data(), packed.size()), data);
        Bytes out;
        // The hint is far below the 614400 bytes that come out, so the buffer has to grow on the
        // way.
        EXPECT_EQ(inflateMemoryWithHint(packed.data(), packed.size(), out, 1024), Z_OK);
        EXPECT_EQ(out, data);
    }
    const Bytes packed = deflate(data, 15);
    // Half a stream never reaches its end, and what was inflated up to there must not be returned.
    EXPECT_TRUE(inflateMemory(packed.data(), packed.size() / 2).empty()) << "truncated stream";
    Bytes damaged = packed;
    // The first byte belongs to the zlib header, so the damage shows before any data is inflated.
    damaged[0] ^= 0xFF;
    EXPECT_TRUE(inflateMemory(damaged.data(), damaged.size()).empty());
    EXPECT_TRUE(inflateMemory(nullptr, 0).empty());
}

TEST(ByteUtilsTest, GzipAndZtxFiles) {
    TempDir dir;
    const Bytes data = patterned(70000);
    render_fixtures::writeFile(dir.file("texture.pvr.gz"), deflate(data, 15 + 16));
    Bytes out;
    EXPECT_EQ(inflateGZipFile(dir.file("texture.pvr.gz"), out), 70000);
    EXPECT_EQ(out, data);
    {
        LogCapture log;
        EXPECT_EQ(inflateGZipFile(dir.file("absent.gz"), out), -1);
        // `out` still held the 70000 bytes from above, so a failed read has to clear it.
        EXPECT_TRUE(out.empty());
    }

    auto ztx = [&](const char* signature, uint16_t version, uint32_t length) {
        // The signature, two bytes, the big-endian version, four bytes and
        // the big-endian length, then the deflated data.
        Bytes file(16, 0);
        std::copy(signature, signature + 4, file.begin());
        file[6] = static_cast<unsigned char>(version >> 8);
        file[7] = static_cast<unsigned char>(version);
        for (int i = 0; i < 4; ++i) {
            // The shifts run 24, 16, 8, 0, highest byte first: 70000 is stored as 0, 1, 17, 112.
            file[static_cast<std::size_t>(12 + i)] = static_cast<unsigned char>(length >> (24 - 8 * i));
        }
        Bytes packed = deflate(data, 15);
        file.insert(file.end(), packed.begin(), packed.end());
        return file;
    };
    struct Case {
        const char* name;
        Bytes file;
        long result;
        const char* logged;
    };
    // Version 2 is accepted and 3 refused. A declared length of 100 passes the header checks but
    // is too small for the data, so that case fails while inflating.
    const Case cases[] = {
        {"plain", ztx("ZTX!", 2, 70000), 70000, ""},
        {"newer version", ztx("ZTX!", 3, 70000), -1, "ZTX FILE NOT RECOGNISED"},
        {"encrypted", ztx("ZTXp", 0, 70000), -1, "ENCRYPTED ZTX FILES ARE NOT SUPPORTED"},
        {"length too small for the data", ztx("ZTX!", 0, 100), -1, "ZTX FILE COULD NOT BE INFLATED"},
        {"header only", Bytes{'Z', 'T', 'X', '!', 0, 0}, -1, "ZTX FILE TOO SHORT"},
        // Sixteen bytes that claim 200 MiB: refused before a buffer is made.
        {"length beyond what its data can hold",
         [&] {
             Bytes file = ztx("ZTX!", 2, 200u << 20);
             // Cuts off the packed data and leaves the bare header, which still declares 200 x
             // 1048576 = 209715200 bytes.
             file.resize(16);
             return file;
         }(),
         -1, "ZTX FILE DECLARES MORE DATA THAN IT HOLDS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        render_fixtures::writeFile(dir.file("file.ztx"), c.file);
        EXPECT_EQ(inflateZtxFile(dir.file("file.ztx"), out), c.result);
        // An empty text means that the case expects no particular message.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        if (c.result > 0) {
            EXPECT_EQ(out, data);
        }
    }
    FileUtils::destroyInstance();
}

}  // namespace
