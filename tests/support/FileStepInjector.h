#pragma once
// Stops a multi-step file operation (an atomic write, a save-set switch) at
// its n-th step, counted from 1 over every step the operation asks about
// (engine::fileStepAllowed): the step fails as a disk error would, or a
// SimulatedKill is thrown, which ends the operation dead, as a kill would.
// At 0 it only counts the steps. The hook is removed on destruction.

#include <string_view>

#include "engine/platform/SafeFile.h"

namespace testing_support {

struct SimulatedKill {};

class FileStepInjector {
public:
    enum class Mode { Fail, Kill };

    FileStepInjector(int at, Mode mode) : at_(at), mode_(mode) {
        engine::setFileStepHook([this](std::string_view) {
            if (++count_ != at_) {
                return true;
            }
            if (mode_ == Mode::Kill) {
                throw SimulatedKill{};
            }
            return false;
        });
    }
    ~FileStepInjector() { engine::setFileStepHook(nullptr); }
    FileStepInjector(const FileStepInjector&) = delete;
    FileStepInjector& operator=(const FileStepInjector&) = delete;

    int steps() const { return count_; }

private:
    int at_;
    Mode mode_;
    int count_ = 0;
};

}  // namespace testing_support
