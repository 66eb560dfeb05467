// What the main window's controls that are not keys show and open.
#include "core/app/MainWindowControls.h"

#include "support/MapTextLookup.h"

#include <gtest/gtest.h>

namespace trevolin::app {
namespace {

TEST(MainWindowControlsTest, TheLockLightsSayWhetherTheyAreOn)
{
    test::MapTextLookup german{{"ACC_CAPS_LOCK", "Anzeige für Feststelltaste"},
                               {"ACC_BANK", "G-Tastenbank B"},
                               {"ACC_LIGHT_ON", "%s, an"},
                               {"ACC_LIGHT_OFF", "%s, aus"}};
    EXPECT_EQ(StatusLightName(control::LockCaps, false, german), "Anzeige für Feststelltaste, aus");
    EXPECT_EQ(StatusLightName(control::LockAb, true, german), "G-Tastenbank B, an");
    EXPECT_EQ(StatusLightName(control::LockNum, true, test::MapTextLookup{}), "Num Lock light, on");
    for (const uint32_t id : {control::LockCaps, control::LockNum, control::LockScroll, control::LockAb})
        EXPECT_TRUE(IsStatusLight(id)) << id;
    for (const uint32_t id : {control::FlipIndicator, control::LogoLink, control::Help})
        EXPECT_FALSE(IsStatusLight(id)) << id;
}

}  // namespace
}  // namespace trevolin::app
