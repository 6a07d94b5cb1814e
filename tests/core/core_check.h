#pragma once

// A few lines of test harness for the core's own tests, which run natively and as WebAssembly
// under Node, where no test library of the desktop is at hand. Each CORE_TEST is a function that
// checks a table of cases; a failed check prints where and what, and the run goes on.

#include <cstdio>
#include <string>
#include <vector>

namespace core_check {

struct Test {
    const char* name;
    void (*run)();
};

inline std::vector<Test>& tests() {
    static std::vector<Test> all;
    return all;
}

inline int& failures() {
    static int count = 0;
    return count;
}

struct Registration {
    Registration(const char* name, void (*run)()) { tests().push_back({name, run}); }
};

// A value as a failed check prints it: text in quotes with its bytes escaped, numbers as they are.
inline std::string shown(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char ch : text) {
        if (ch >= 0x20 && ch < 0x7F && ch != '\\' && ch != '"') {
            out += static_cast<char>(ch);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", ch);
            out += escape;
        }
    }
    return out + "\"";
}
inline std::string shown(const char* text) {
    return shown(std::string(text));
}
template <typename T> std::string shown(const T& value) {
    return std::to_string(value);
}

inline void fail(const char* file, int line, const std::string& what) {
    ++failures();
    std::printf("FAIL %s:%d: %s\n", file, line, what.c_str());
}

template <typename A, typename B>
void equal(const A& actual, const B& expected, const char* file, int line, const char* text,
           const std::string& row) {
    if (actual == expected)
        return;
    fail(file, line,
         std::string(text) + (row.empty() ? "" : " [" + row + "]") +
             "\n  actual:   " + shown(actual) + "\n  expected: " + shown(expected));
}

} // namespace core_check

#define CORE_TEST(name)                                                                            \
    static void name();                                                                            \
    static const core_check::Registration name##_registration(#name, name);                        \
    static void name()

// Checks that actual == expected; row names the case of a table ("" for none).
#define CHECK_EQUAL_ROW(actual, expected, row)                                                     \
    core_check::equal((actual), (expected), __FILE__, __LINE__, #actual " == " #expected, (row))
#define CHECK_EQUAL(actual, expected) CHECK_EQUAL_ROW(actual, expected, std::string())
#define CHECK(condition)                                                                           \
    ((condition) ? void() : core_check::fail(__FILE__, __LINE__, "not true: " #condition))
