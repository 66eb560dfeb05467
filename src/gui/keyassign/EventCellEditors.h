#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace trevolin::gui {

// The event list's cells edited in place: the delay as digits, the key
// from the macro key list, the action from press and release. Nothing is
// written into the table itself: `commit` hears (row, column, text or list
// position) only for a cell whose value the user changed, and the owner
// changes the macro, which the table then follows.
class EventCellEditors final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Commit = std::function<void(int row, int column, const QString& text, int position)>;
    // Asked before an editor opens: false opens none (the owner may open
    // it again later, once it is safe to).
    using MayEdit = std::function<bool(const QModelIndex& index)>;

    EventCellEditors(QStringList keyNames, QStringList actions, Commit commit, MayEdit mayEdit,
                     QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList keyNames_;
    QStringList actions_;
    Commit commit_;
    MayEdit mayEdit_;
};

}  // namespace trevolin::gui
