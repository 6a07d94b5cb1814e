// Runs the CORE_TESTs of the program and says how many failed: 0 is the exit status of a clean
// run. With --list it prints their names, one a line; with names, it runs only those (the
// WebAssembly build's runner gives each its own test under Node's test runner).
#include "core_check.h"

#include <algorithm>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const core_check::Test& test : core_check::tests())
            std::printf("%s\n", test.name);
        return 0;
    }
    const auto chosen = [&](const char* name) {
        return argc < 2 || std::any_of(argv + 1, argv + argc, [name](const char* arg) {
                   return std::strcmp(arg, name) == 0;
               });
    };
    int failedTests = 0;
    int run = 0;
    for (const core_check::Test& test : core_check::tests()) {
        if (!chosen(test.name))
            continue;
        ++run;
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
    std::printf("%d of %d tests failed\n", failedTests, run);
    return failedTests == 0 && run > 0 ? 0 : 1;
}
