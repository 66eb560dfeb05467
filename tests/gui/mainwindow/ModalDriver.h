#pragma once

// Plays the user at the windows Qt itself shows modally: file dialogs and
// the questions they ask on their own (a question first, while its dialog
// waits under it). Each is handled from a timer once it shows, as a person
// reacts to what appears, so the code that opened it may wait in an event
// loop of its own or not at all.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <string>
#include <utility>

namespace trevolin::gui::test {

class ModalDriver final : public QObject {
public:
    ModalDriver()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start();
    }

    // The next file dialog goes to `folder`, gets `name` typed and is
    // accepted as by Enter.
    void TypeFileName(const QString& folder, const QString& name) { files_.push_back({folder, name}); }
    // The next file dialog is cancelled.
    void CancelFileDialog() { files_.push_back({}); }
    // The next question: its text is noted and `button` pressed.
    void Answer(QMessageBox::StandardButton button) { answers_.push_back(button); }

    // Every step asked for has been taken.
    bool Done() const { return files_.empty() && answers_.empty(); }
    const QStringList& Questions() const { return questions_; }
    // The windows shown when it last looked, for a test that failed.
    std::string Seen() const { return seen_.join(QStringLiteral(", ")).toStdString(); }

private:
    struct FileStep {
        QString folder;
        QString name;  // empty: Cancel
    };

    void Look()
    {
        if (acting_)
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        seen_.clear();
        for (QWidget* window : windows) {
            if (window->isVisible())
                seen_ << QString::fromLatin1(window->metaObject()->className());
        }
        // A question a file dialog asks comes first: the dialog waits under
        // it, in the question's own loop.
        for (QWidget* window : windows) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible() || !qobject_cast<QFileDialog*>(box->parentWidget()))
                continue;
            QAbstractButton* button = answers_.empty() ? nullptr : box->button(answers_.front());
            if (!button)
                return;
            answers_.pop_front();
            questions_ << box->text();
            Later(button, [button] { button->click(); });
            return;
        }
        for (QWidget* window : windows) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog || !dialog->isVisible() || files_.empty())
                continue;
            const FileStep step = files_.front();
            files_.pop_front();
            QDialog* asked = dialog;
            if (step.name.isEmpty()) {
                Later(asked, [asked] { asked->reject(); });
                return;
            }
            dialog->setDirectory(step.folder);
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(step.name);
            else
                dialog->selectFile(step.name);
            // A question it asks runs its own loop, in which this timer
            // goes on looking.
            Later(asked, [asked] { asked->accept(); });
            return;
        }
    }

    // Acts from the event loop once this timer's turn is over, and looks
    // again only then.
    template <typename Act>
    void Later(QObject* on, Act act)
    {
        acting_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, act, guard = QPointer<QObject>(on)] {
                acting_ = false;
                if (guard)
                    act();
            },
            Qt::QueuedConnection);
    }

    QTimer timer_;
    std::deque<FileStep> files_;
    std::deque<QMessageBox::StandardButton> answers_;
    QStringList questions_;
    QStringList seen_;
    bool acting_ = false;
};

}  // namespace trevolin::gui::test
