#pragma once
// A hidden SDL2 window with a GL 4.1 compatibility context for tests that need
// GL. Made once per test process and kept current until exit. Without a
// display the test is skipped with a message; with a display but no
// compatibility context (which "#version 410 compatibility" needs) it fails.
// GL errors are made fatal while it is open.
//
//   TEST(TextureTest, Upload) { REQUIRE_GL_CONTEXT(); ... }

#include <string>

namespace testing_support {

class GlTestContext {
public:
    enum class Status { Ready, NoDisplay, Unsupported };

    // Opens the context on first call; `why` explains anything but Ready.
    static Status acquire(std::string& why);
};

}  // namespace testing_support

#define REQUIRE_GL_CONTEXT()                                                                      \
    do {                                                                                          \
        std::string glWhy_;                                                                       \
        auto glStatus_ = ::testing_support::GlTestContext::acquire(glWhy_);                       \
        if (glStatus_ == ::testing_support::GlTestContext::Status::NoDisplay) {                   \
            GTEST_SKIP() << glWhy_;                                                               \
        }                                                                                         \
        if (glStatus_ == ::testing_support::GlTestContext::Status::Unsupported) {                 \
            FAIL() << glWhy_;                                                                     \
        }                                                                                         \
    } while (false)
