#pragma once

// Plays the user at the windows Qt itself shows modally: file dialogs and
// the questions they ask on their own. Each is handled once it is the
// window on top, from a timer, as a person reacts to what appears, so the
// code that opened it may wait in an event loop of its own or not at all.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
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

private:
    struct FileStep {
        QString folder;
        QString name;  // empty: Cancel
    };

    void Look()
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(top); box && !answers_.empty()) {
            QAbstractButton* button = box->button(answers_.front());
            if (!button)
                return;
            answers_.pop_front();
            questions_ << box->text();
            // Pressed once this timer's turn is over: the box's own loop
            // ends then.
            QMetaObject::invokeMethod(button, [button] { button->click(); }, Qt::QueuedConnection);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (!dialog || files_.empty())
            return;
        const FileStep step = files_.front();
        files_.pop_front();
        if (step.name.isEmpty()) {
            QMetaObject::invokeMethod(dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
            return;
        }
        dialog->setDirectory(step.folder);
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(step.name);
        else
            dialog->selectFile(step.name);
        // Accepted from the event loop: a question it asks runs its own
        // loop, in which this timer goes on looking.
        QDialog* asked = dialog;
        QMetaObject::invokeMethod(asked, [asked] { asked->accept(); }, Qt::QueuedConnection);
    }

    QTimer timer_;
    std::deque<FileStep> files_;
    std::deque<QMessageBox::StandardButton> answers_;
    QStringList questions_;
};

}  // namespace trevolin::gui::test
