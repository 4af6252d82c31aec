#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "support/TempDir.h"

namespace testing_support {

ProgramRun runProgramOnce(const std::string& command) {
    ProgramRun result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

bool leakCheckerBrokeDown(const ProgramRun& run) {
    return run.exitCode != 0 && (run.output.find("Tracer caught signal") != std::string::npos ||
                                 run.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos);
}

// Copies what `from` holds into `to`, links as links.
void copyContents(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        std::filesystem::copy(entry.path(), to / entry.path().filename(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    }
}

}  // namespace

ProgramRun runProgram(const std::string& command, const std::string& folder) {
    const TempDir before;
    copyContents(folder, before.path());
    ProgramRun result = runProgramOnce(command);
    // The tracer's known fault is switched off in the build; these tries are
    // for a breakdown of another cause: three more make it rare without
    // hiding a program that fails every time.
    for (int retry = 0; retry < 3 && leakCheckerBrokeDown(result); ++retry) {
        std::fprintf(stderr, "the leak checker failed at the child's exit; running it once more\n");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove_all(entry.path());
        }
        copyContents(before.path(), folder);
        result = runProgramOnce(command);
    }
    return result;
}

}  // namespace testing_support
