#pragma once

// A test runner small enough to build for Windows without a test library:
// named test functions, checks that report file and line, and the closing
// line "N passed, N failed". Tests that need a desktop (top-level windows,
// which Wine makes only with a display) run alone when asked for with
// --desktop; the others run without.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace TestRunner {

struct Test
{
    const char *name;
    std::function<void()> body;
    bool desktop = false;
};

inline std::vector<Test> &Tests()
{
    static std::vector<Test> tests;
    return tests;
}

inline int &FailedChecks()
{
    static int failed = 0;
    return failed;
}

struct Register
{
    Register(const char *name, std::function<void()> body, bool desktop = false)
    {
        Tests().push_back({name, std::move(body), desktop});
    }
};

inline bool Check(bool ok, const char *what, const char *file, int line)
{
    if (!ok) {
        std::printf("  FAIL %s:%d: %s\n", file, line, what);
        ++FailedChecks();
    }
    return ok;
}

inline int RunAll(bool desktop = false)
{
    int passed = 0, failed = 0;
    for (const Test &test : Tests()) {
        if (test.desktop != desktop) {
            if (test.desktop)
                std::printf("SKIP %s (needs a desktop: --desktop)\n", test.name);
            continue;
        }
        const int before = FailedChecks();
        test.body();
        const bool ok = FailedChecks() == before;
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", test.name);
        (ok ? passed : failed)++;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace TestRunner

#define TEST_CASE(name)                                                                                                \
    static void name();                                                                                                \
    static TestRunner::Register name##_registered(#name, name);                                                        \
    static void name()
// One that needs a desktop.
#define DESKTOP_TEST_CASE(name)                                                                                        \
    static void name();                                                                                                \
    static TestRunner::Register name##_registered(#name, name, true);                                                  \
    static void name()
// Checks a condition; returns from the test function when it fails.
#define CHECK(condition)                                                                                               \
    do {                                                                                                               \
        if (!TestRunner::Check((condition), #condition, __FILE__, __LINE__))                                           \
            return;                                                                                                    \
    } while (false)
