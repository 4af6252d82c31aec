#pragma once
// Captures engine log lines for the lifetime of the object.

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    // The lines holding the fragment.
    int count(const std::string& fragment) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace testing_support
