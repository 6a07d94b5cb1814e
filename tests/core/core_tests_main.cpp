// Runs every CORE_TEST of the program and says how many failed: 0 is the exit status of a
// clean run.
#include "core_check.h"

#include <exception>

int main() {
    int failedTests = 0;
    for (const core_check::Test& test : core_check::tests()) {
        const int before = core_check::failures();
        try {
            test.run();
        } catch (const std::exception& error) {
            core_check::fail(test.name, 0, std::string("threw: ") + error.what());
        }
        const bool passed = core_check::failures() == before;
        failedTests += passed ? 0 : 1;
        std::printf("%s %s\n", passed ? "PASS" : "FAIL", test.name);
    }
    std::printf("%d of %zu tests failed\n", failedTests, core_check::tests().size());
    return failedTests == 0 ? 0 : 1;
}
