// A dialog opened while the program runs whose skin picture cannot be used
// stays closed and names the file; the program goes on, with the changes
// the user has not applied yet.
#include "ProgramRig.h"

#include "gui/keyassign/Trevolin_DlgComposite.h"
#include "gui/profiles/CTrevolin_DlgProfile.h"
#include "gui/profiles/CTrevolin_DlgUpdate.h"
#include "../skin/SkinTestSupport.h"

#include "core/keyboard/KeyboardLayout.h"

#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace trevolin::gui {
namespace {

using test::ProgramRig;

// The program's folder with the build's skin and language files linked in,
// one skin picture replaced by one cut short.
void LayOutProgramFolder(const std::string& folder, const std::string& brokenPicture)
{
    namespace fs = std::filesystem;
    const fs::path built(TREVOLIN_BINARY_DIR "/bin");
    fs::create_directories(fs::path(folder) / "Skins");
    for (const char* name : {"Lang0409.ini", "Lang0407.ini", "Lang040C.ini", "Help"})
        fs::create_symlink(built / name, fs::path(folder) / name);
    for (const auto& entry : fs::directory_iterator(built / "Skins")) {
        const fs::path to = fs::path(folder) / "Skins" / entry.path().filename();
        if (entry.path().filename() != brokenPicture) {
            fs::create_symlink(entry.path(), to);
            continue;
        }
        QFile whole(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(QString::fromStdString(to.string()));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        ASSERT_EQ(cut.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    }
}

struct DialogCase {
    const char* picture;  // the picture that cannot be used
    std::function<QDialog*(CTrevolinApp&)> dialog;
    std::function<void(CTrevolinDlg&)> open;  // as the window opens it
};

TEST(SkinRefusalTest, ADialogWhosePictureCannotBeUsedStaysClosedAndNamesIt)
{
    const auto keyDialog = [](CTrevolinApp& p) -> QDialog* { return p.KeyAssignmentDialog(); };
    const auto manager = [](CTrevolinApp& p) -> QDialog* { return p.ProfileManager(); };
    const auto update = [](CTrevolinApp& p) -> QDialog* { return p.UpdateDialog(); };
    const auto openKey = [](CTrevolinDlg& w) {
        emit w.KeyAssignmentRequested(keyboard::GKeyControlIds()[0], keyboard::GKeyNumberBase, false);
    };
    const auto openManager = [](CTrevolinDlg& w) { emit w.ProfileManagerRequested(); };
    const auto openUpdate = [](CTrevolinDlg& w) { emit w.UpdateDialogRequested(); };
    const DialogCase cases[] = {
        {"key_normal.jpg", keyDialog, openKey},        // a page picture, after the background
        {"composite_back.jpg", keyDialog, openKey},    // the background
        {"Profile_normal.jpg", manager, openManager},  // a button picture
        {"profile_mask.png", manager, openManager},    // the outline
        {"update_normal.jpg", update, openUpdate},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.picture);
        // A failure that reached the program's handler would end the
        // program; here it is noted instead.
        trevolin::test::SkinFailureRecorder ending;
        ProgramRig rig;
        rig.executable = rig.dir.File("program/trevolin");
        LayOutProgramFolder(rig.dir.File("program"), c.picture);
        rig.Start(false);
        rig.WaitForKeyboard();
        QDialog* dialog = c.dialog(*rig.program);
        ASSERT_NE(dialog, nullptr);

        // Changes not applied yet, which must live on.
        rig.program->Keyboard().Profiles().SetChangesPending(true);

        // A dialog that did open anyway is closed again, so that the test
        // goes on to say so instead of waiting for it.
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, dialog, [&] {
            if (dialog->isVisible()) {
                shown = true;
                dialog->reject();
            }
        });
        closer.start(10);
        const auto told = [&] {
            return std::find(rig.asked.begin(), rig.asked.end(), "SKIN_PICTURE_UNUSABLE") != rig.asked.end();
        };
        c.open(rig.Window());
        ASSERT_TRUE(test::WaitUntil(told));
        EXPECT_FALSE(shown);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(ending.Failures().empty());
        EXPECT_FALSE(rig.program->Ending());

        // Opened again: refused again, still without ending anything.
        rig.asked.clear();
        c.open(rig.Window());
        ASSERT_TRUE(test::WaitUntil(told));
        EXPECT_FALSE(shown);
        EXPECT_TRUE(ending.Failures().empty());
        EXPECT_TRUE(rig.program->Keyboard().Profiles().ChangesPending());
        EXPECT_TRUE(rig.Window().isVisible());
        // The key dialog's session ended with the refusal: a profile switch
        // is not held back by a dialog that never opened.
        rig.program->Keyboard().Profiles().SetChangesPending(false);
        ASSERT_TRUE(rig.program->Model().SelectProfile(1));
        ASSERT_TRUE(test::WaitUntil([&] { return !rig.program->Model().Busy(); }, 20000));
        EXPECT_EQ(rig.program->Keyboard().Session().ActiveProfileCache(), 1);
    }
}

}  // namespace
}  // namespace trevolin::gui
