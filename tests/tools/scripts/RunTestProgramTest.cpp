// tools/run-test-program.sh, through which CTest runs every test program:
// a failure that is only the leak checker's own tracer faulting after every
// case passed gets one rerun, said in the output; everything else is passed
// on as the program left it.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(RunTestProgramTest, OnlyATracerFaultAfterEveryCasePassedIsRunOnceMore) {
    const std::string passed = "echo '[  PASSED  ] 3 tests.'";
    const std::string failedCase = "echo '[  FAILED  ] Suite.Case'";
    const std::string tracer = "echo 'Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0'";
    const std::string leak = "echo 'ERROR: LeakSanitizer: detected memory leaks'";
    struct Case {
        const char* name;
        // The program's first run, and every later one.
        std::string first;
        std::string later;
        int exitCode;
        int runs;
    };
    const Case cases[] = {
        {"tracer fault after every case passed", passed + "; " + tracer + "; exit 1", passed + "; exit 0", 0, 2},
        {"tracer fault again on the rerun", passed + "; " + tracer + "; exit 1", passed + "; " + tracer + "; exit 1", 1,
         2},
        {"a failed case besides the tracer fault", failedCase + "; " + tracer + "; exit 1", passed + "; exit 0", 1, 1},
        {"a leak found, no tracer fault", passed + "; " + leak + "; exit 1", passed + "; exit 0", 1, 1},
        {"no case ran", tracer + "; exit 1", passed + "; exit 0", 1, 1},
        {"a plain pass", passed + "; exit 0", passed + "; exit 0", 0, 1},
        {"a plain failure", failedCase + "; exit 1", passed + "; exit 0", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        // Counts its runs in a file and behaves as the first or a later run.
        dir.write("program.sh", "echo run >> '" + dir.file("runs") + "'\n"
                                "if [ \"$(wc -l < '" + dir.file("runs") + "')\" -eq 1 ]; then " + c.first + "; fi\n" +
                                c.later + "\n");
        // Once: runProgram's own rerun rule must not mix in.
        const testing_support::ProgramRun run =
            testing_support::runProgramOnce("'" + TESSARY_TEST_RUNNER + "' sh '" + dir.file("program.sh") + "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(occurrences(dir.read("runs"), "run"), c.runs) << run.output;
        EXPECT_EQ(occurrences(run.output, "RERUN: "), c.runs - 1) << run.output;
        // What the first run printed is passed on, whatever came after.
        const std::string firstLine = c.first.substr(6, c.first.find('\'', 6) - 6);
        EXPECT_NE(run.output.find(firstLine), std::string::npos) << run.output;
    }
}
