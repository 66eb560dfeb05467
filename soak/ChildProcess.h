#pragma once

// trevolinctl run as a process of its own, and what its end means to the
// soak: done, refused (it said why), or a fault of the program itself.
#include <string>
#include <vector>

namespace trevolin::soak {

struct ChildEnd {
    enum class Kind {
        Done,     // exit code 0
        Refused,  // another exit code, with a reason printed
        Silent,   // another exit code, and not a word
        Crashed,  // not a refusal at all: the program faulted
    };
    Kind kind = Kind::Crashed;
    int exitCode = -1;  // -1 when it did not exit by itself
    std::string what;   // for a crash, how it ended
};

// The exit code a sanitizer's report ends a child with: none of
// trevolinctl's own, and ThreadSanitizer's default.
inline constexpr int SanitizerExitCode = 66;

// What a child's wait status and everything it printed mean.
ChildEnd ClassifyChildEnd(int waitStatus, const std::string& said);

// Runs `program` with `args` in this process's environment, the
// sanitizers told to end with SanitizerExitCode; what it prints goes to the
// file `output`, read back into `said`.
ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                  std::string& said);

}  // namespace trevolin::soak
