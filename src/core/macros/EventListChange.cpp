#include "core/macros/EventListChange.h"

#include <algorithm>

namespace trevolin::macros {

EventListChange ChangeBetween(const std::vector<MacroEvent>& before, const std::vector<MacroEvent>& after)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    // The tail may not reach into the rows the head kept.
    size_t tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, before.size() - head - tail, after.size() - head - tail};
}

}  // namespace trevolin::macros
