/*
 * Collects engine log lines by installing a sink that appends to this object, so the destructor
 * has to remove the sink before the lines go away.
 */
#include "support/LogCapture.h"

#include "engine/base/Log.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { engine::setLogSink(nullptr); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int LogCapture::count(const std::string& fragment) const {
    int found = 0;
    for (const std::string& line : lines_) {
        found += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return found;
}

}  // namespace testing_support
