// Every dialog, opened from its own entry point while each keyboard
// sequence runs: the program goes on, the dialog ends as the user ends it
// (or with the keyboard), and the keyboard holds what the sequence alone
// would have left.
#include "ProgramRig.h"

#include "core/device/DeviceSession.h"
#include "core/keyboard/KeyboardLayout.h"
#include "core/keys/KeyAction.h"
#include "core/keys/KeyNumber.h"
#include "core/profiles/KeyAssignment.h"
#include "gui/keyassign/Trevolin_DlgComposite.h"
#include "gui/mainwindow/CTrevolinDlg.h"
#include "gui/profiles/CTrevolin_DlgProfile.h"
#include "gui/profiles/CTrevolin_DlgUpdate.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace trevolin::gui {
namespace {

using test::ProgramRig;

enum class Dialog { Key, Macro, Manager, Update, About };
enum class Sequence {
    Arrival,
    LightingChangedOnKeyboard,
    BankSwitchOnKeyboard,
    Apply,
    RefusedApply,
    ChangedElsewhere,
    Unplug
};

const char* NameOf(Dialog d)
{
    constexpr std::array names = {"key", "macro", "manager", "update", "about"};
    return names[static_cast<size_t>(d)];
}

const char* NameOf(Sequence s)
{
    constexpr std::array names = {"arrival",
                                  "lighting changed on keyboard",
                                  "bank switch on keyboard",
                                  "apply",
                                  "refused apply",
                                  "changed elsewhere",
                                  "unplug"};
    return names[static_cast<size_t>(s)];
}

constexpr uint16_t KeyCodeA = 0x1E;
constexpr uint16_t KeyCodeB = 0x30;
constexpr size_t KeyMapsSize = 3 * 512;

class DialogsDuringSequencesTest : public ::testing::TestWithParam<std::tuple<Dialog, Sequence>> {
protected:
    std::vector<uint8_t> KeyMaps()
    {
        std::vector<uint8_t> bytes(KeyMapsSize);
        EXPECT_EQ(rig.kb.QlSimReadArea(QL_SIM_AREA_KEYMAPS, 0, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
        return bytes;
    }

    void Open(Dialog dialog)
    {
        CTrevolinDlg& window = rig.Window();
        switch (dialog) {
        case Dialog::Key:
            rig.program->Model().OnKeyClicked(keyboard::GKeyControlIds()[0]);
            break;
        case Dialog::Macro:
            rig.program->Model().OnMacroButton();
            break;
        case Dialog::Manager:
            emit window.ProfileManagerRequested();
            break;
        case Dialog::Update:
            emit window.UpdateDialogRequested();
            break;
        case Dialog::About:
            window.ShowAbout();
            break;
        }
    }

    // The dialogs the user still has open.
    std::vector<QWidget*> OpenDialogs()
    {
        std::vector<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &rig.Window() && w->isVisible())
                open.push_back(w);
        return open;
    }

    ProgramRig rig;
};

TEST_P(DialogsDuringSequencesTest, TheProgramGoesOnAndTheKeyboardHoldsWhatTheSequenceLeft)
{
    const auto [dialog, sequence] = GetParam();
    SCOPED_TRACE(std::string(NameOf(dialog)) + " during " + NameOf(sequence));
    rig.Start(false);
    rig.WaitForKeyboard();
    const std::vector<uint8_t> before = KeyMaps();
    std::vector<uint8_t> expected = before;
    app::MainWindowModel& model = rig.program->Model();
    const int profile = rig.program->Keyboard().Session().ActiveProfileCache();
    ASSERT_GE(profile, 0);

    // A slow keyboard: every sequence is still running when the dialog opens.
    ASSERT_EQ(rig.kb.QlSimSetLatency(3), 1);
    bool finished = false;
    switch (sequence) {
    case Sequence::Arrival:
        ASSERT_EQ(rig.kb.QlSimUnplug(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.Window().KeyboardPresent(), 10000);
        ASSERT_EQ(rig.kb.QlSimPlug(), 1);
        break;
    case Sequence::LightingChangedOnKeyboard:
        ASSERT_EQ(rig.kb.QlSimSendConsumerCode(device::ConsumerLightingChanged), 1);
        break;
    case Sequence::BankSwitchOnKeyboard:
        ASSERT_EQ(rig.kb.QlSimSendConsumerCode(device::ConsumerBankSwitch), 1);
        break;
    case Sequence::Apply:
    case Sequence::RefusedApply: {
        const auto keyNumber = static_cast<uint16_t>(keys::KeyNumberOf(KeyCodeA));
        ASSERT_TRUE(profiles::StoreKeyAssignment(rig.program->Keyboard().Store(), profile, keyNumber,
                                                 {keys::KeyAction::Key, KeyCodeB, 1}));
        rig.program->Keyboard().Profiles().SetChangesPending(true);
        if (sequence == Sequence::RefusedApply) {
            ASSERT_EQ(rig.kb.QlSimRefuseWrites(1000), 1);
        }
        ASSERT_TRUE(model.ApplyChanges([&finished](bool) { finished = true; }));
        break;
    }
    case Sequence::ChangedElsewhere:
        model.OnKeyboardChangedElsewhere();
        break;
    case Sequence::Unplug:
        ASSERT_EQ(rig.kb.QlSimUnplug(), 1);
        break;
    }
    // Opened as the user opens it, from the window's loop: a dialog with a
    // loop of its own runs it there, and the user below ends it.
    QTimer::singleShot(0, &rig.Window(), [this, dialog = dialog] { Open(dialog); });
    // The user closes whatever is open once the keyboard has settled.
    const auto settled = [&] {
        const bool gone = sequence == Sequence::Unplug;
        return !model.Busy() && rig.Window().KeyboardPresent() != gone &&
               (finished || (sequence != Sequence::Apply && sequence != Sequence::RefusedApply));
    };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!settled())
            return;
        for (QWidget* w : OpenDialogs())
            w->close();
    });
    user.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(settled() && OpenDialogs().empty(), 30000);
    user.stop();
    ASSERT_EQ(rig.kb.QlSimRefuseWrites(0), 1);
    ASSERT_EQ(rig.kb.QlSimSetLatency(0), 1);

    EXPECT_FALSE(rig.program->Ended());
    if (sequence == Sequence::Apply) {
        // Where the default map has A, the applied map now has B.
        std::array<uint8_t, 512> defaults{};
        ASSERT_EQ(rig.kb.QlSimReadArea(QL_SIM_AREA_DEFAULT_KEYMAP, 0, defaults.data(), 512), 1);
        for (size_t p = 0; p < 170; ++p)
            if (defaults[3 * p] == 2 && defaults[3 * p + 1] == 2 && defaults[3 * p + 2] == 0x04)
                expected[static_cast<size_t>(profile) * 512 + 3 * p + 2] = 0x05;
        ASSERT_NE(expected, before);
    }
    if (sequence != Sequence::Unplug) {
        EXPECT_EQ(KeyMaps(), expected);
    }
    // The window still answers: a dialog opens again once all is quiet.
    if (sequence != Sequence::Unplug && (dialog == Dialog::Key || dialog == Dialog::Macro)) {
        Open(dialog);
        QTRY_VERIFY(rig.program->KeyAssignmentDialog()->isVisible());
        rig.program->KeyAssignmentDialog()->CancelDialog();
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialogDuringEverySequence, DialogsDuringSequencesTest,
    ::testing::Combine(::testing::Values(Dialog::Key, Dialog::Macro, Dialog::Manager, Dialog::Update, Dialog::About),
                       ::testing::Values(Sequence::Arrival, Sequence::LightingChangedOnKeyboard,
                                         Sequence::BankSwitchOnKeyboard, Sequence::Apply, Sequence::RefusedApply,
                                         Sequence::ChangedElsewhere, Sequence::Unplug)),
    [](const auto& row) {
        std::string name = std::string(NameOf(std::get<0>(row.param))) + "_during_" + NameOf(std::get<1>(row.param));
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

}  // namespace
}  // namespace trevolin::gui
