// Feeds an arbitrary command line to the desktop program's start-up
// switches: the input is split into argv words at each zero byte. Both
// ways in (argv and a word list) read the same; a library path is only
// taken alone and never empty; each kill or start switch is one word.
#include "core/app/StartupSwitches.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using trevolin::app::StartupSwitches;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Whole words at a time, as the byte-by-byte copy cost as much as the
    // reading itself on long inputs.
    std::vector<std::string> words;
    const char* at = reinterpret_cast<const char*>(data);
    const char* const end = at + size;
    while (size > 0) {
        const auto* zero = static_cast<const char*>(std::memchr(at, 0, static_cast<size_t>(end - at)));
        words.emplace_back(at, zero ? zero : end);
        if (!zero)
            break;
        at = zero + 1;
    }

    std::vector<const char*> argv{"trevolin"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const StartupSwitches fromWords = StartupSwitches::Parse(words);
    const StartupSwitches fromArgv = StartupSwitches::Parse(static_cast<int>(argv.size() - 1), argv.data());
    if (fromWords.order != fromArgv.order || fromWords.simulate != fromArgv.simulate ||
        fromWords.help != fromArgv.help || fromWords.version != fromArgv.version ||
        fromWords.hidLibrary != fromArgv.hidLibrary || fromWords.error != fromArgv.error)
        __builtin_trap();
    if (fromWords.order.size() > words.size())
        __builtin_trap();
    if (fromWords.error.empty() && !fromWords.hidLibrary.empty() && fromWords.simulate)
        __builtin_trap();
    return 0;
}
