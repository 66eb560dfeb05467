#pragma once

// Qt's QTRY_ macros, reporting to GoogleTest. Qt's own report a timeout to
// QTest's log, which exists only under QTest::qExec: under GoogleTest a
// condition that never came true returned from the test in silence, and the
// test passed. These wait the same way (the event loop runs meanwhile) and
// fail the test when the time is up.
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Texts in a failure read as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                        \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, timeout)) {                                    \
            GTEST_FAIL() << "still false after " << (timeout) << " ms: " #expr;                                        \
        }                                                                                                              \
    } while (false)

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                                           \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() { return (actual) == (expected); }, timeout)) {                                     \
            EXPECT_EQ(actual, expected) << "still different after " << (timeout) << " ms";                             \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
