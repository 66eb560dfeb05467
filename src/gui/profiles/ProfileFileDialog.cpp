#include "gui/profiles/ProfileFileDialog.h"

namespace trevolin::gui {

QFileDialog* NewProfileFileDialog(QWidget* parent, const QString& objectName, const QString& title,
                                  const QString& folder, const QString& filter, bool save)
{
    auto* dialog = new QFileDialog(parent, title, folder, filter);
    dialog->setObjectName(objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QStringLiteral("tvl"));
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

}  // namespace trevolin::gui
