#include "ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace trevolin::soak {

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line of a sanitizer's report in `said`, or "".
std::string SanitizerReport(const std::string& said)
{
    for (const char* mark : {"Sanitizer:", "runtime error:"}) {
        const size_t at = said.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t start = said.rfind('\n', at);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        return said.substr(from, said.find('\n', at) - from);
    }
    return {};
}

// This process's environment, each sanitizer's options ending with the
// exit code the soak reads as a crash. Made once, before any child runs,
// and never changed: the threads that start children only read it.
const std::vector<std::string>& ChildEnvironment()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list;
        const std::string exitCode = "exitcode=" + std::to_string(SanitizerExitCode);
        const char* const names[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"};
        for (char** entry = environ; *entry; ++entry) {
            const std::string word = *entry;
            bool ours = false;
            for (const char* name : names)
                ours = ours || word.rfind(std::string(name) + "=", 0) == 0;
            if (!ours)
                list.push_back(word);
        }
        for (const char* name : names) {
            const char* value = std::getenv(name);
            const std::string before = value ? value : "";
            list.push_back(std::string(name) + "=" + before + (before.empty() ? "" : ":") + exitCode);
        }
        return list;
    }();
    return words;
}

}  // namespace

ChildEnd ClassifyChildEnd(int waitStatus, const std::string& said)
{
    ChildEnd end;
    end.exitCode = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    const std::string report = SanitizerReport(said);
    if (WIFSIGNALED(waitStatus)) {
        end.kind = ChildEnd::Kind::Crashed;
        const int signal = WTERMSIG(waitStatus);
        end.what = "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    } else if (!WIFEXITED(waitStatus)) {
        end.kind = ChildEnd::Kind::Crashed;
        end.what = "ended without an exit code (wait status " + std::to_string(waitStatus) + ")";
    } else if (!report.empty()) {
        end.kind = ChildEnd::Kind::Crashed;
        end.what = "ended with exit code " + std::to_string(end.exitCode) + " after a sanitizer's report: " + report;
    } else if (end.exitCode == SanitizerExitCode) {
        end.kind = ChildEnd::Kind::Crashed;
        end.what = "ended with exit code " + std::to_string(end.exitCode) + ", a sanitizer's";
    } else if (end.exitCode == 0)
        end.kind = ChildEnd::Kind::Done;
    else if (said.empty())
        end.kind = ChildEnd::Kind::Silent;
    else
        end.kind = ChildEnd::Kind::Refused;
    return end;
}

ChildEnd RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                  std::string& said)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    std::vector<char*> envp;
    for (const auto& word : ChildEnvironment())
        envp.push_back(const_cast<char*>(word.c_str()));
    envp.push_back(nullptr);
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        said.clear();
        ChildEnd end;
        end.kind = ChildEnd::Kind::Silent;
        return end;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    said = ReadText(output);
    return ClassifyChildEnd(status, said);
}

}  // namespace trevolin::soak
