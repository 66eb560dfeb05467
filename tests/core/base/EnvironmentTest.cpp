// The process environment is read once, where the program makes its copy
// (at start, on the main thread); a later read of the copy, on whichever
// thread, never reaches the C library's environment, which the window's
// thread may be changing.
#include "core/base/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace trevolin::base {
namespace {

TEST(EnvironmentTest, TheSystemsEnvironmentIsReadWhenItsCopyIsMade)
{
    ::setenv("TREVOLIN_TEST_ENV", "before", 1);
    ::setenv("TREVOLIN_TEST_ENV_EMPTY", "", 1);
    ::unsetenv("TREVOLIN_TEST_ENV_LATER");
    const Environment copy = Environment::System();
    ::setenv("TREVOLIN_TEST_ENV", "after", 1);
    ::unsetenv("TREVOLIN_TEST_ENV_EMPTY");
    ::setenv("TREVOLIN_TEST_ENV_LATER", "/later", 1);

    EXPECT_EQ(copy.Get("TREVOLIN_TEST_ENV"), "before");
    EXPECT_EQ(copy.Get("TREVOLIN_TEST_ENV_EMPTY"), "");
    EXPECT_EQ(copy.Get("TREVOLIN_TEST_ENV_LATER"), std::nullopt);
    EXPECT_EQ(copy.AbsolutePath("TREVOLIN_TEST_ENV_LATER"), std::nullopt);
    // A copy made now sees the changes.
    const Environment now = Environment::System();
    EXPECT_EQ(now.Get("TREVOLIN_TEST_ENV"), "after");
    EXPECT_EQ(now.AbsolutePath("TREVOLIN_TEST_ENV_LATER"), "/later");

    for (const char* name : {"TREVOLIN_TEST_ENV", "TREVOLIN_TEST_ENV_EMPTY", "TREVOLIN_TEST_ENV_LATER"})
        ::unsetenv(name);
}

}  // namespace
}  // namespace trevolin::base
