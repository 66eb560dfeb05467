// The profile manager in the program against the simulated keyboard: Apply
// switches the keyboard and the window follows; files are kept and their
// rows stay apart from the keyboard's.
#include "ModalDriver.h"
#include "ProgramRig.h"

#include "core/app/MainWindowControls.h"
#include "gui/profiles/CTrevolin_DlgProfile.h"

#include <QDir>
#include <QFile>
#include "support/QtTry.h"

#include <gtest/gtest.h>

namespace trevolin::gui {
namespace {

using test::ModalDriver;
using test::ProgramRig;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class ProfileManagerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.Start(false);
        rig.WaitForKeyboard();
        manager = rig.program->ProfileManager();
        ASSERT_NE(manager, nullptr);
    }

    void Tick(int row, Qt::CheckState state = Qt::Checked)
    {
        manager->List()->topLevelItem(row)->setCheckState(0, state);
    }

    bool Asked(const char* key) const { return std::find(rig.asked.begin(), rig.asked.end(), key) != rig.asked.end(); }

    ProgramRig rig;
    CTrevolin_DlgProfile* manager = nullptr;
};

TEST_F(ProfileManagerDialogTest, ApplySwitchesTheKeyboardAndTheWindowFollows)
{
    ASSERT_TRUE(manager->Show());
    ASSERT_EQ(manager->List()->topLevelItemCount(), 3);
    EXPECT_EQ(manager->List()->topLevelItem(0)->text(1), QStringLiteral("Profile 1"));
    EXPECT_EQ(manager->List()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_FALSE(manager->Button("CONTROL2_APPLY")->isEnabled());

    QTreeWidgetItem* const ticked = manager->List()->topLevelItem(2);
    Tick(2);
    // The list is still using the item when it says it changed: the ticks
    // change in place, the item stays (a list built anew freed it under Qt).
    EXPECT_EQ(manager->List()->topLevelItem(2), ticked);
    EXPECT_EQ(manager->List()->currentItem(), ticked);
    EXPECT_EQ(manager->List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Unticking the ticked row keeps it ticked: one profile is always active.
    Tick(2, Qt::Unchecked);
    EXPECT_EQ(ticked->checkState(0), Qt::Checked);
    EXPECT_TRUE(manager->Modified());
    manager->Button("CONTROL2_APPLY")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.program->Model().Busy(), 20000);
    EXPECT_EQ(rig.program->Keyboard().Session().ActiveProfileCache(), 2);
    EXPECT_TRUE(rig.Window().Button(app::command::Profile3)->Ticked());
    EXPECT_FALSE(manager->Modified());

    QDir().mkpath(QStringLiteral(TREVOLIN_BINARY_DIR "/screens"));
    EXPECT_TRUE(manager->grab().save(QStringLiteral(TREVOLIN_BINARY_DIR "/screens/profile-manager.png")));
    manager->Button("CONTROL_CANCEL")->click();
    EXPECT_FALSE(manager->IsOpen());
}

// Add writes a default profile to the chosen file and keeps its row; the
// keyboard's rows cannot be deleted, a file row can, and the kept files
// come back at the next opening.
TEST_F(ProfileManagerDialogTest, FilesAreAddedKeptAndDeletedWithoutTouchingTheKeyboardsRows)
{
    ASSERT_TRUE(manager->Show());
    const QString file = QString::fromStdString(rig.dir.File("games.tvl"));
    manager->SetNextFile(file);
    manager->Button("FUNC_ADD")->click();
    ASSERT_EQ(manager->List()->topLevelItemCount(), 4);
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(manager->List()->topLevelItem(3)->text(1), QStringLiteral("games"));
    // A file row has no tick box.
    EXPECT_FALSE(manager->List()->topLevelItem(3)->flags() & Qt::ItemIsUserCheckable);

    manager->SetNextFile(QString::fromStdString(rig.dir.File("no-such-folder/x.tvl")));
    manager->Button("FUNC_ADD")->click();
    EXPECT_EQ(manager->List()->topLevelItemCount(), 4);
    EXPECT_NE(std::find(rig.asked.begin(), rig.asked.end(), "PROFILE_ADD_FAILED"), rig.asked.end());

    manager->Button("CONTROL_OK")->click();
    EXPECT_FALSE(manager->isVisible());
    ASSERT_TRUE(manager->Show());
    ASSERT_EQ(manager->List()->topLevelItemCount(), 4);
    manager->List()->setCurrentItem(manager->List()->topLevelItem(0));
    manager->Button("FUNC_DELETE")->click();
    EXPECT_EQ(manager->List()->topLevelItemCount(), 4);
    manager->List()->setCurrentItem(manager->List()->topLevelItem(3));
    manager->Button("FUNC_DELETE")->click();
    EXPECT_EQ(manager->List()->topLevelItemCount(), 3);
    manager->Button("CONTROL_CANCEL")->click();
}

// Add asks before it replaces a file that exists: a name typed without its
// extension is asked about as the file it becomes. No keeps the file and
// adds no row; Yes replaces it with the default profile and adds its row.
TEST_F(ProfileManagerDialogTest, AddAsksBeforeReplacingTheFileATypedNameBecomes)
{
    ASSERT_TRUE(manager->Show());
    const QString folder = QString::fromStdString(rig.dir.File("profiles"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/games.tvl");
    ASSERT_TRUE(WriteAll(file, "kept"));

    ModalDriver driver;
    driver.TypeFileName(folder, QStringLiteral("games"));
    driver.Answer(QMessageBox::No);
    driver.CancelFileDialog();
    manager->Button("FUNC_ADD")->click();
    ASSERT_TRUE(test::WaitUntil([&] { return driver.Done(); }, 10000)) << driver.Seen();
    ASSERT_TRUE(test::WaitUntil([&] { return !manager->findChild<QFileDialog*>(); }));
    ASSERT_EQ(driver.Questions().size(), 1);
    EXPECT_TRUE(driver.Questions()[0].contains(QStringLiteral("games.tvl"))) << driver.Questions()[0].toStdString();
    EXPECT_EQ(ReadAll(file), QByteArray("kept"));
    EXPECT_EQ(manager->List()->topLevelItemCount(), 3);

    driver.TypeFileName(folder, QStringLiteral("games"));
    driver.Answer(QMessageBox::Yes);
    manager->Button("FUNC_ADD")->click();
    ASSERT_TRUE(test::WaitUntil([&] { return manager->List()->topLevelItemCount() == 4; }, 10000));
    EXPECT_EQ(driver.Questions().size(), 2);
    EXPECT_NE(ReadAll(file), QByteArray("kept"));
    EXPECT_EQ(manager->List()->topLevelItem(3)->text(1), QStringLiteral("games"));
    EXPECT_EQ(manager->List()->topLevelItem(3)->text(2), QDir::toNativeSeparators(folder + QStringLiteral("/")));
    manager->Button("CONTROL_CANCEL")->click();
}

// A switch the keyboard refuses leaves the manager with its change: the
// row of the profile the keyboard kept is ticked, Apply stays on, and
// pressing it again asks for the refused profile once more.
TEST_F(ProfileManagerDialogTest, ApplyTriesARefusedSwitchAgain)
{
    ASSERT_TRUE(manager->Show());
    Tick(2);
    ASSERT_TRUE(manager->Modified());

    ASSERT_EQ(rig.kb.QlSimRefuseWrites(-1), 1);
    manager->Button("CONTROL2_APPLY")->click();
    ASSERT_TRUE(test::WaitUntil([&] { return !rig.program->Model().Busy(); }, 20000));
    ASSERT_EQ(rig.kb.QlSimRefuseWrites(0), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Asked("MAIN_SWITCH_FAILED"));
    EXPECT_EQ(rig.program->Keyboard().Session().ActiveProfileCache(), 0);
    EXPECT_EQ(manager->List()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(manager->List()->topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(manager->Modified());
    EXPECT_TRUE(manager->Button("CONTROL2_APPLY")->isEnabled());

    manager->Button("CONTROL2_APPLY")->click();
    ASSERT_TRUE(test::WaitUntil(
        [&] { return !rig.program->Model().Busy() && rig.program->Keyboard().Session().ActiveProfileCache() == 2; },
        20000));
    ASSERT_TRUE(test::WaitUntil([&] { return manager->List()->topLevelItem(2)->checkState(0) == Qt::Checked; }));
    EXPECT_EQ(manager->List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(manager->Modified());
    EXPECT_FALSE(manager->Button("CONTROL2_APPLY")->isEnabled());
    EXPECT_TRUE(rig.Window().Button(app::command::Profile3)->Ticked());
    manager->Button("CONTROL_CANCEL")->click();
}

// The list of files is written to the settings as a whole; when that fails
// the user is told, and Apply stays on to try again.
TEST_F(ProfileManagerDialogTest, AListTheSettingsCouldNotKeepIsToldAndKeptForApply)
{
    ASSERT_TRUE(manager->Show());
    const QString file = QString::fromStdString(rig.dir.File("games.tvl"));
    manager->SetNextFile(file);
    manager->Button("FUNC_ADD")->click();
    ASSERT_TRUE(manager->Modified());

    // A folder where the settings file should be: nothing can be written.
    const QString settings = QString::fromStdString(rig.dir.File("config/settings.ini"));
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings));
    manager->Button("CONTROL2_APPLY")->click();
    EXPECT_TRUE(Asked("PROFILE_LIST_NOT_STORED"));
    EXPECT_TRUE(manager->Modified());
    EXPECT_TRUE(manager->Button("CONTROL2_APPLY")->isEnabled());

    ASSERT_TRUE(QDir().rmdir(settings));
    rig.asked.clear();
    manager->Button("CONTROL2_APPLY")->click();
    EXPECT_FALSE(Asked("PROFILE_LIST_NOT_STORED"));
    EXPECT_FALSE(manager->Modified());
    const QByteArray stored = ReadAll(settings);
    EXPECT_TRUE(stored.contains("PROFILE04=sz:" + file.toUtf8())) << stored.toStdString();
    EXPECT_TRUE(stored.contains("PROFILE00=sz:4")) << stored.toStdString();
    manager->Button("CONTROL_CANCEL")->click();
}

// The program ends while a profile switch runs on the keyboard thread: the
// switch finishes, asking about the manager, before the manager goes. (A
// switch that reached a manager already deleted is a use after free, which
// AddressSanitizer reports and ends the test with.)
TEST_F(ProfileManagerDialogTest, ASwitchStillRunningWhenTheProgramEndsFindsTheManagerGoneSafely)
{
    ASSERT_TRUE(manager->Show());
    // Slow enough for the switch to still wait for the keyboard's reply
    // when the program ends.
    ASSERT_EQ(rig.kb.QlSimSetLatency(1500), 1);
    ASSERT_EQ(rig.kb.QlSimLogClear(), 1);
    ASSERT_TRUE(rig.program->Model().SelectProfile(1));
    ASSERT_TRUE(test::WaitUntil([&] { return rig.kb.QlSimLogCount() > 0; }, 10000));
    ASSERT_TRUE(rig.program->Model().Busy());
    rig.program.reset();
    // The switch was given up, not made.
    ASSERT_EQ(rig.kb.QlSimSetLatency(0), 1);
    EXPECT_TRUE(rig.kb.waitIdle());
    uint8_t info[44] = {};
    ASSERT_EQ(rig.kb.QlSimReadArea(QL_SIM_AREA_INFO, 0, info, sizeof info), 1);
    EXPECT_EQ(info[10], 0);
}

}  // namespace
}  // namespace trevolin::gui
