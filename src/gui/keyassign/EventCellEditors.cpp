#include "gui/keyassign/EventCellEditors.h"

#include "gui/keyassign/MacroEventTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace trevolin::gui {

namespace {

// What the editor opened with: only a different value is a change.
constexpr const char* OpenedAt = "openedAt";
// A shown value the list does not hold (a mouse button or a media key in a
// recorded macro) is put first in the list; choosing it keeps the event.
constexpr const char* KeepsShown = "keepsShown";

}  // namespace

EventCellEditors::EventCellEditors(QStringList keyNames, QStringList actions, Commit commit, MayEdit mayEdit,
                                   QObject* parent)
    : QStyledItemDelegate(parent),
      keyNames_(std::move(keyNames)),
      actions_(std::move(actions)),
      commit_(std::move(commit)),
      mayEdit_(std::move(mayEdit))
{
}

QWidget* EventCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (mayEdit_ && !mayEdit_(index))
        return nullptr;
    if (index.column() == MacroEventTable::DelayColumn) {
        auto* edit = new QLineEdit(parent);
        // Digits only; more than eight of them is past any delay there is.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edit));
        edit->setAccessibleName(index.model()->headerData(MacroEventTable::DelayColumn, Qt::Horizontal).toString());
        return edit;
    }
    auto* list = new QComboBox(parent);
    list->addItems(index.column() == MacroEventTable::KeyColumn ? keyNames_ : actions_);
    list->setMaxVisibleItems(index.column() == MacroEventTable::KeyColumn ? 20 : 6);
    list->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return list;
}

void EventCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString shown = index.data().toString();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(shown);
        edit->selectAll();
        edit->setProperty(OpenedAt, shown);
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        int at = list->findText(shown);
        if (at < 0 && !list->property(KeepsShown).toBool()) {
            list->insertItem(0, shown);
            list->setProperty(KeepsShown, true);
            at = 0;
        }
        list->setCurrentIndex(std::max(0, at));
        list->setProperty(OpenedAt, list->currentIndex());
    }
}

void EventCellEditors::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->text() != edit->property(OpenedAt).toString())
            commit_(index.row(), index.column(), edit->text(), -1);
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // Opened and closed without a choice: the event keeps its key.
        if (list->currentIndex() == list->property(OpenedAt).toInt())
            return;
        const int offset = list->property(KeepsShown).toBool() ? 1 : 0;
        if (list->currentIndex() < offset)
            return;
        commit_(index.row(), index.column(), list->currentText(), list->currentIndex() - offset);
    }
}

}  // namespace trevolin::gui
