#include "core/base/Environment.h"

#include <unistd.h>
#include <utility>

namespace trevolin::base {

Environment Environment::System()
{
    Environment env;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view word(*entry);
        const auto equals = word.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The first of a repeated name, as getenv finds it.
        env.values_.emplace(word.substr(0, equals), word.substr(equals + 1));
    }
    return env;
}

Environment Environment::FromValues(std::map<std::string, std::string, std::less<>> values)
{
    Environment env;
    env.values_ = std::move(values);
    return env;
}

std::optional<std::string> Environment::Get(std::string_view name) const
{
    const auto it = values_.find(name);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<std::string> Environment::AbsolutePath(std::string_view name) const
{
    auto value = Get(name);
    if (!value || value->empty() || value->front() != '/') {
        return std::nullopt;
    }
    return value;
}

}  // namespace trevolin::base
