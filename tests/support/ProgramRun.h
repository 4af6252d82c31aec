#pragma once
// Runs a shell command line as a child program and collects what it printed.

#include <string>

namespace testing_support {

struct ProgramRun {
    std::string output;  // standard output and standard error, interleaved
    int exitCode = -1;   // -1 when the program did not exit normally
};

// Runs `command` through the shell with its standard error joined to its
// output. A sanitized child whose leak check itself broke down at exit (its
// tracer faulted) is run again, up to three more times: that failure is the
// checker's, not the program's. The known cause, a wrong record of a
// thread-local block, is switched off in every executable of the build
// (engine/base/SanitizerDefaults.h); the reruns stay as a safety net. The program may change the files under `folder` (a game folder it
// loads and saves): each new run starts from that folder as it was before the
// first.
ProgramRun runProgram(const std::string& command, const std::string& folder);
// The same, run once whatever happens.
ProgramRun runProgramOnce(const std::string& command);

}  // namespace testing_support
