/*
 * Swaps a temporary file in for the descriptor and puts the saved original back at the end.
 */
#include "support/OutputCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

OutputCapture::OutputCapture(int descriptor) : descriptor_(descriptor) {
    char path[] = "/tmp/tessary-output-XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) {
        std::perror("OutputCapture: mkstemp");
        std::abort();
    }
    // The open descriptor keeps the nameless file alive until it is closed.
    unlink(path);
    // What the test printed before belongs to the real stream.
    std::fflush(descriptor == STDERR_FILENO ? stderr : stdout);
    saved_ = dup(descriptor_);
    dup2(file_, descriptor_);
}

OutputCapture::~OutputCapture() {
    // Buffered text must go to the file before the real stream returns.
    std::fflush(descriptor_ == STDERR_FILENO ? stderr : stdout);
    dup2(saved_, descriptor_);
    close(saved_);
    close(file_);
}

std::string OutputCapture::text() const {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    ssize_t count = 0;
    // pread leaves the file position alone, which the writers share.
    while ((count = pread(file_, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    return text;
}

}  // namespace testing_support
