#include "game/shell/CrashText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace game {

namespace {

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// The decimal digits of a value, most significant first; returns their count.
std::size_t decimalDigits(uint64_t value, char* out) {
    char reversed[24];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = reversed[count - 1 - i];
    }
    return count;
}

}  // namespace

CrashText& CrashText::text(const char* bytes, std::size_t length) {
    while (length > 0) {
        if (used_ == sizeof buffer_) {
            flush();
        }
        const std::size_t room = sizeof buffer_ - used_;
        const std::size_t part = length < room ? length : room;
        std::memcpy(buffer_ + used_, bytes, part);
        used_ += part;
        bytes += part;
        length -= part;
    }
    return *this;
}

CrashText& CrashText::text(const char* zeroTerminated) {
    return zeroTerminated != nullptr ? text(zeroTerminated, std::strlen(zeroTerminated)) : *this;
}

CrashText& CrashText::integer(long long value) {
    char digits[24];
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) {
        text("-", 1);
    }
    return text(digits, decimalDigits(magnitude, digits));
}

CrashText& CrashText::real(double value) {
    if (std::isnan(value)) {
        return text(std::signbit(value) ? "-nan" : "nan");
    }
    if (std::signbit(value)) {
        text("-", 1);
        value = -value;
    }
    if (std::isinf(value)) {
        return text("inf");
    }
    char digits[24];
    if (value >= 1e18) {
        // Beyond the whole numbers this formats exactly: the leading digits
        // and the power of ten are enough for a report.
        int exponent = 0;
        while (value >= 1e18) {
            value /= 10.0;
            ++exponent;
        }
        text(digits, decimalDigits(static_cast<uint64_t>(value), digits));
        text("e+");
        return integer(exponent);
    }
    // Six decimals, rounded half away from zero.
    uint64_t whole = static_cast<uint64_t>(value);
    uint64_t millionths = static_cast<uint64_t>(std::llround((value - static_cast<double>(whole)) * 1e6));
    if (millionths >= 1000000) {
        ++whole;
        millionths -= 1000000;
    }
    text(digits, decimalDigits(whole, digits));
    char fraction[7] = {'.', '0', '0', '0', '0', '0', '0'};
    for (int i = 6; i >= 1; --i) {
        fraction[i] = static_cast<char>('0' + millionths % 10);
        millionths /= 10;
    }
    return text(fraction, sizeof fraction);
}

CrashText& CrashText::file(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return *this;
    }
    for (;;) {
        if (used_ == sizeof buffer_) {
            flush();
        }
        const ssize_t got = ::read(fd, buffer_ + used_, sizeof buffer_ - used_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        used_ += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return *this;
}

void CrashText::flush() {
    writeAll(fd_, buffer_, used_);
    used_ = 0;
}

bool joinCrashPath(char* out, std::size_t size, const char* const* parts, std::size_t count) {
    if (size == 0) {
        return false;
    }
    std::size_t used = 0;
    bool fits = true;
    for (std::size_t i = 0; i < count && fits; ++i) {
        for (const char* c = parts[i]; c != nullptr && *c != '\0'; ++c) {
            if (used + 1 >= size) {
                fits = false;
                break;
            }
            out[used++] = *c;
        }
    }
    out[used] = '\0';
    return fits;
}

}  // namespace game
