// How the soak reads the end of a trevolinctl process: a refusal is an
// answer, a crash is a fault of the program and never counts as one.
#include "soak/ChildProcess.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace trevolin::soak {
namespace {

using Kind = ChildEnd::Kind;

struct Case {
    const char* script;
    Kind kind;
};

TEST(ChildProcess, TellsARefusalFromACrash)
{
    test::TempDir dir;
    const std::string output = dir.File("child.out");
    const Case cases[] = {
        {"exit 0", Kind::Done},
        {"echo 'the keyboard is busy' >&2; exit 9", Kind::Refused},
        {"echo 'not written'; exit 1", Kind::Refused},
        {"exit 1", Kind::Silent},
        // Ended by a signal, with or without a word before it.
        {"kill -SEGV $$", Kind::Crashed},
        {"echo 'setting the key'; kill -ABRT $$", Kind::Crashed},
        {"kill -KILL $$", Kind::Crashed},
        // A sanitizer's report ends the program with an ordinary-looking
        // exit code unless told otherwise.
        {"echo '==12==ERROR: AddressSanitizer: heap-use-after-free on address 0x1' >&2; exit 1", Kind::Crashed},
        {"echo '==12==ERROR: LeakSanitizer: detected memory leaks' >&2; exit 1", Kind::Crashed},
        {"echo 'Device.cpp:10:5: runtime error: signed integer overflow' >&2; exit 1", Kind::Crashed},
        {"echo 'WARNING: ThreadSanitizer: data race (pid=12)' >&2; exit 66", Kind::Crashed},
        // The exit code the soak gives sanitizer reports, even when the
        // report went elsewhere.
        {"exit 66", Kind::Crashed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string said;
        const ChildEnd end = RunChild("/bin/sh", {"-c", c.script}, output, said);
        EXPECT_EQ(end.kind, c.kind);
        if (end.kind == Kind::Crashed) {
            EXPECT_FALSE(end.what.empty());
        }
    }
}

TEST(ChildProcess, GivesSanitizerReportsAnExitCodeOfTheirOwn)
{
    test::TempDir dir;
    std::string said;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        SCOPED_TRACE(name);
        RunChild("/bin/sh", {"-c", std::string("printf %s \"$") + name + "\""}, dir.File("env.out"), said);
        // The last word on a setting is the one that counts.
        const std::string tail = ":exitcode=66";
        EXPECT_TRUE(said == tail.substr(1) || said.ends_with(tail)) << said;
    }
}

TEST(ChildProcess, AProgramThatCannotStartSaysNothing)
{
    test::TempDir dir;
    std::string said = "old";
    const ChildEnd end = RunChild(dir.File("no-such-program"), {}, dir.File("out"), said);
    EXPECT_NE(end.kind, Kind::Done);
    EXPECT_NE(end.kind, Kind::Refused);
}

}  // namespace
}  // namespace trevolin::soak
