#pragma once

#include <QFileDialog>
#include <QString>

namespace trevolin::gui {

// A file dialog for profile files (.tvl), Qt's own in the program's style,
// deleted when it closes. Saving, the dialog adds the extension itself,
// so that its question about a file that exists is asked about the file
// that is written, not about the name as typed (a desktop's dialog asks
// before the extension is added).
QFileDialog* NewProfileFileDialog(QWidget* parent, const QString& objectName, const QString& title,
                                  const QString& folder, const QString& filter, bool save);

}  // namespace trevolin::gui
