// Reading members of zip archives through minizip.
#include <unzip.h>

#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// A member that claims more than this is refused rather than allocated.
constexpr uLong maxMemberSize = 512ul * 1024ul * 1024ul;
}  // namespace

FileData FileUtils::getFileDataFromZip(const std::string& zipPath, const std::string& member) {
    FileData result;
    if (zipPath.empty() || member.empty()) {
        return result;
    }
    unzFile archive = unzOpen(zipPath.c_str());
    if (archive == nullptr) {
        logMessage("GET DATA FROM ZIP(%s) FAILED: CANNOT OPEN ARCHIVE", zipPath.c_str());
        return result;
    }
    unz_file_info info;
    if (unzLocateFile(archive, member.c_str(), 1) != UNZ_OK) {
        logMessage("GET DATA FROM ZIP(%s) FAILED: NO MEMBER %s", zipPath.c_str(), member.c_str());
    } else if (unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
               info.uncompressed_size > maxMemberSize) {
        logMessage("GET DATA FROM ZIP(%s) FAILED: BAD MEMBER %s", zipPath.c_str(), member.c_str());
    } else if (unzOpenCurrentFile(archive) == UNZ_OK) {
        const std::size_t size = info.uncompressed_size;
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size + 1]);
        int read = size > 0 ? unzReadCurrentFile(archive, bytes.get(), static_cast<unsigned>(size)) : 0;
        // A corrupt member (bad CRC, truncated data) is a failed read, not a short buffer.
        int closed = unzCloseCurrentFile(archive);
        if (read >= 0 && static_cast<std::size_t>(read) == size && closed == UNZ_OK) {
            bytes[size] = 0;
            result.bytes = std::move(bytes);
            result.size = size;
        } else {
            logMessage("GET DATA FROM ZIP(%s) FAILED: CORRUPT MEMBER %s", zipPath.c_str(), member.c_str());
        }
    }
    unzClose(archive);
    return result;
}

}  // namespace engine
