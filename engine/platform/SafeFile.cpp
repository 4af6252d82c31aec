#include "engine/platform/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

bool writeFileAtomically(const std::string& path, std::string_view data) {
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (ok && left > 0) {
        ssize_t written = ::write(fd, cursor, left);
        if (written < 0) {
            ok = false;
        } else {
            cursor += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

}  // namespace engine
