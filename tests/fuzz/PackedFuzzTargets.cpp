// Packed data: zlib and gzip streams in memory, gzip and ZTX files, zip
// archive members.

#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ZipUtils.h"

namespace fuzz {

int inflate(const uint8_t* data, std::size_t size) {
    prepare();
    // Small first buffers (the particle loader starts at 256 KiB) make the
    // output grow many times, and keep the fuzzer fast.
    std::vector<unsigned char> out;
    engine::inflateMemoryWithHint(data, size, out, 1);
    engine::inflateMemoryWithHint(data, size, out, 4096);
    return 0;
}

int gzipFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("gzip_file");
    std::vector<unsigned char> out;
    engine::inflateGZipFile(writeScratchFile("texture.pvr.gz", data, size), out);
    return 0;
}

int ztxFile(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("ztx_file");
    std::vector<unsigned char> out;
    engine::inflateZtxFile(writeScratchFile("texture.ztx", data, size), out);
    return 0;
}

int zipMember(const uint8_t* data, std::size_t size) {
    prepare();
    useGameFolder("zip_member");
    const std::string archive = writeScratchFile("pack.zip", data, size);
    engine::FileUtils* files = engine::FileUtils::instance();
    files->getFileDataFromZip(archive, "member.bin");
    files->getFileDataFromZip(archive, "folder/other.txt");
    return 0;
}

}  // namespace fuzz
