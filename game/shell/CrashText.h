#pragma once
// CrashText writes the text of a crash report straight to a file descriptor
// through a fixed buffer: it allocates nothing, takes no lock and calls only
// write(2), open(2), read(2) and close(2), so it may run inside a signal
// handler of a crashing process. Numbers are formatted here for the same
// reason (a real as printf's "%f" prints it, within the last digit).

#include <cstddef>

namespace game {

class CrashText {
public:
    explicit CrashText(int fd) : fd_(fd) {}
    ~CrashText() { flush(); }
    CrashText(const CrashText&) = delete;
    CrashText& operator=(const CrashText&) = delete;

    CrashText& text(const char* zeroTerminated);
    CrashText& text(const char* bytes, std::size_t length);
    CrashText& integer(long long value);
    CrashText& real(double value);
    // The whole content of the file; nothing when it cannot be opened.
    CrashText& file(const char* path);
    void flush();

private:
    int fd_;
    std::size_t used_ = 0;
    char buffer_[4096];
};

// Joins the parts into `out` (capacity `size`, always zero-terminated);
// false when they did not fit. Signal-safe.
bool joinCrashPath(char* out, std::size_t size, const char* const* parts, std::size_t count);

}  // namespace game
