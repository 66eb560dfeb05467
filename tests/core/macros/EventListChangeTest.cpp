// What a view of a macro's events has to change when the macro does: the
// rows before and after the edit stay, so an open cell editor on them does.
#include "core/macros/EventListChange.h"

#include <gtest/gtest.h>

namespace trevolin::macros {
namespace {

MacroEvent E(uint16_t key, uint32_t delay = 0, uint16_t action = MacroEvent::Press)
{
    return {delay, key, action};
}

TEST(EventListChangeTest, OnlyTheRowsBetweenWhatBothListsKeepChange)
{
    const std::vector<MacroEvent> abc = {E(1), E(2), E(3)};
    struct Case {
        const char* what;
        std::vector<MacroEvent> before, after;
        EventListChange change;
    };
    const Case cases[] = {
        {"nothing", abc, abc, {3, 0, 0}},
        {"a release added at the end", abc, {E(1), E(2), E(3), E(3, 0, 1)}, {3, 0, 1}},
        {"two rows recorded after the first", abc, {E(1), E(7), E(8), E(2), E(3)}, {1, 0, 2}},
        {"a delay edited", abc, {E(1), E(2, 50), E(3)}, {1, 1, 1}},
        {"the middle row deleted", abc, {E(1), E(3)}, {1, 1, 0}},
        {"moved to the top", abc, {E(3), E(1), E(2)}, {0, 3, 3}},
        {"cleared", abc, {}, {0, 3, 0}},
        {"from nothing", {}, abc, {0, 0, 3}},
        // Equal rows: the head is taken first and the tail never reaches
        // into it, so the counts stay within both lists.
        {"one of two equal rows deleted", {E(5), E(5)}, {E(5)}, {1, 1, 0}},
        {"an equal row added", {E(5)}, {E(5), E(5)}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        const EventListChange got = ChangeBetween(c.before, c.after);
        EXPECT_EQ(got.first, c.change.first) << c.what;
        EXPECT_EQ(got.removed, c.change.removed) << c.what;
        EXPECT_EQ(got.inserted, c.change.inserted) << c.what;
        EXPECT_EQ(got.first + got.removed <= c.before.size() && got.first + got.inserted <= c.after.size(), true)
            << c.what;
    }
}

}  // namespace
}  // namespace trevolin::macros
