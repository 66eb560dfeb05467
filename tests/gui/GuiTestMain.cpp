// The GUI tests draw real widgets on Qt's offscreen platform: no display,
// no window manager, the same pixels everywhere.

#include "gui/skin/DarkStyle.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A test that ends the program tells the application to quit; from then on
// every event loop's exec() (a file dialog's, a message box's) would return
// at once, in the tests after it. Running the application's own loop once
// clears that, as it does in the program.
class QuitLeftover final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // As the program looks: menus and message boxes in the skin's colours.
    trevolin::gui::ApplyDarkStyle(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuitLeftover);
    return RUN_ALL_TESTS();
}
