#pragma once
// Catches what reaches a file descriptor (standard output or standard error)
// for the lifetime of the object, in a temporary file. text() reads what has
// arrived so far without flushing any stdio buffer, so a test can tell a line
// that was written through from one still held in a buffer.

#include <string>

namespace testing_support {

class OutputCapture {
public:
    explicit OutputCapture(int descriptor);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    std::string text() const;

private:
    int descriptor_;
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace testing_support
