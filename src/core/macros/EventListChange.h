#pragma once

#include "core/macros/MacroEvent.h"

#include <cstddef>
#include <vector>

namespace trevolin::macros {

// How one shown list of events becomes another: the rows both keep at the
// start and at the end stay, the rows between them are replaced. A view
// that follows the change row by row keeps what it holds on the rows that
// stay (an open cell editor, the current row), where a list rebuilt from
// nothing would lose it.
struct EventListChange {
    size_t first = 0;     // the first row that differs
    size_t removed = 0;   // rows of the old list from `first` on that go
    size_t inserted = 0;  // rows of the new list from `first` on that come

    bool None() const { return removed == 0 && inserted == 0; }
};

EventListChange ChangeBetween(const std::vector<MacroEvent>& before, const std::vector<MacroEvent>& after);

}  // namespace trevolin::macros
