#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Ends the benchmark with what failed and the system's reason.
[[noreturn]] inline void die(const char* what) {
    std::fprintf(stderr, "qob_bench: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}
