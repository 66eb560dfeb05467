// The profile manager's list: rows keep what they stand for, only the
// keyboard's rows are ticked, and Apply's plan.
#include "core/profiles/ProfileManager.h"

#include <gtest/gtest.h>

namespace trevolin::profiles {
namespace {

ProfileManagerModel Manager(int active)
{
    return ProfileManagerModel({"Profile 1", "Profile 2", "Profile 3"}, "/home/u/.local/share/p/$Profile0.tvl",
                               {FileRow("/home/u/games/fps.tvl"), FileRow("/home/u/racing.tvl")}, active);
}

TEST(ProfileManager, RowsKeepTheirProfileWhenOthersAreDeleted)
{
    ProfileManagerModel manager = Manager(1);
    ASSERT_EQ(manager.Rows().size(), 5u);
    EXPECT_EQ(manager.Rows()[3].name, "fps");
    EXPECT_EQ(manager.Rows()[3].Folder(), "/home/u/games/");
    EXPECT_EQ(manager.TickedRow(), 1u);
    EXPECT_FALSE(manager.Modified());

    // The keyboard's rows stay; a file row goes, and the next row (or the
    // one before, after the last) is selected.
    EXPECT_EQ(manager.Delete(0), std::nullopt);
    EXPECT_EQ(manager.Delete(3), 3u);
    EXPECT_EQ(manager.Delete(3), 2u);
    EXPECT_EQ(manager.Rows().size(), 3u);
    EXPECT_TRUE(manager.Modified());

    // Ticking "Profile 3" activates profile index 2 whatever was deleted.
    EXPECT_TRUE(manager.Tick(2));
    const auto plan = manager.PlanApply();
    EXPECT_EQ(plan.activate, 2);
}

TEST(ProfileManager, FileRowsCannotBeTickedAndNoTickActivatesNothing)
{
    ProfileManagerModel manager = Manager(-1);
    EXPECT_EQ(manager.TickedRow(), std::nullopt);
    EXPECT_FALSE(manager.Tick(4));  // a file: no profile index above 2 ever goes out
    EXPECT_FALSE(manager.Tick(9));
    EXPECT_FALSE(manager.Modified());
    const auto plan = manager.PlanApply();
    EXPECT_EQ(plan.activate, std::nullopt);
    // Every row is kept by its path, and the count under PROFILE00.
    ASSERT_EQ(plan.settings.size(), 6u);
    EXPECT_EQ(plan.settings[0],
              (std::pair<std::string, std::string>{"PROFILE01", "/home/u/.local/share/p/$Profile0.tvl"}));
    EXPECT_EQ(plan.settings[4], (std::pair<std::string, std::string>{"PROFILE05", "/home/u/racing.tvl"}));
    EXPECT_EQ(plan.settings[5], (std::pair<std::string, std::string>{"PROFILE00", "5"}));
}

TEST(ProfileManager, ASwitchMadeElsewhereTicksItsRowAndLeavesNothingToApply)
{
    ProfileManagerModel manager = Manager(0);
    manager.AddFile("/tmp/new.tvl");
    EXPECT_TRUE(manager.Modified());
    manager.FollowSwitch(2);
    EXPECT_EQ(manager.TickedRow(), 2u);
    EXPECT_FALSE(manager.Modified());
    EXPECT_EQ(manager.Rows().back().name, "new");
    // A keyboard whose profile is not known: no row is ticked.
    manager.FollowSwitch(-1);
    EXPECT_EQ(manager.TickedRow(), std::nullopt);
}

// Apply is done only once the settings are stored and the keyboard holds
// the profile asked for. A switch the keyboard refuses ticks the profile
// it kept and leaves Apply to ask for the refused one again; a switch that
// never started, or settings that were not stored, leave Apply to do.
TEST(ProfileManager, ApplyIsDoneOnlyWhenTheSwitchAndTheSettingsWorked)
{
    ProfileManagerModel manager = Manager(0);
    ASSERT_TRUE(manager.Tick(2));

    // Refused: the keyboard kept profile 1.
    EXPECT_EQ(manager.SettingsApplied(true, 0), 2);
    EXPECT_TRUE(manager.AwaitingSwitch());
    manager.FollowSwitch(0);
    EXPECT_FALSE(manager.AwaitingSwitch());
    EXPECT_EQ(manager.TickedRow(), 0u);
    EXPECT_TRUE(manager.Modified());
    EXPECT_EQ(manager.PlanApply().activate, 2);

    // Busy: the switch did not start.
    EXPECT_EQ(manager.SettingsApplied(true, 0), 2);
    manager.SwitchNotStarted();
    EXPECT_FALSE(manager.AwaitingSwitch());
    EXPECT_TRUE(manager.Modified());

    // Taken.
    EXPECT_EQ(manager.SettingsApplied(true, 0), 2);
    manager.FollowSwitch(2);
    EXPECT_EQ(manager.TickedRow(), 2u);
    EXPECT_FALSE(manager.Modified());
    EXPECT_EQ(manager.PlanApply().activate, 2);

    // Switched, but the list was not stored: Apply stays to do, and with
    // nothing to switch it is done once the list is stored.
    ASSERT_TRUE(manager.Tick(1));
    EXPECT_EQ(manager.SettingsApplied(false, 2), 1);
    manager.FollowSwitch(1);
    EXPECT_TRUE(manager.Modified());
    EXPECT_EQ(manager.SettingsApplied(false, 1), std::nullopt);
    EXPECT_TRUE(manager.Modified());
    EXPECT_EQ(manager.SettingsApplied(true, 1), std::nullopt);
    EXPECT_FALSE(manager.Modified());
}

// After a refusal the user may tick another profile: that one is asked for.
TEST(ProfileManager, TickingAfterARefusedSwitchAsksForTheNewTick)
{
    ProfileManagerModel manager = Manager(0);
    ASSERT_TRUE(manager.Tick(2));
    ASSERT_EQ(manager.SettingsApplied(true, 0), 2);
    manager.FollowSwitch(0);
    ASSERT_TRUE(manager.Tick(1));
    EXPECT_EQ(manager.PlanApply().activate, 1);
    // Ticking the kept profile itself asks for no switch at all.
    ASSERT_EQ(manager.SettingsApplied(true, 0), 1);
    manager.FollowSwitch(0);
    ASSERT_TRUE(manager.Tick(0));
    EXPECT_EQ(manager.SettingsApplied(true, 0), std::nullopt);
    EXPECT_FALSE(manager.Modified());
}

}  // namespace
}  // namespace trevolin::profiles
