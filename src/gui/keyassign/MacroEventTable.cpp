#include "gui/keyassign/MacroEventTable.h"

#include "gui/keyassign/CompositeShared.h"

#include "core/keyboard/KeyNames.h"
#include "core/macros/EventListChange.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace trevolin::gui {

MacroEventTable::MacroEventTable(const base::TextLookup& texts, Source events, QObject* parent)
    : QAbstractTableModel(parent),
      texts_(texts),
      events_(std::move(events))
{
}

std::vector<macros::MacroEvent> MacroEventTable::Current() const
{
    const auto* events = events_ ? events_() : nullptr;
    return events ? *events : std::vector<macros::MacroEvent>();
}

void MacroEventTable::ShowAnother()
{
    beginResetModel();
    shown_ = Current();
    endResetModel();
}

void MacroEventTable::Follow()
{
    std::vector<macros::MacroEvent> now = Current();
    const macros::EventListChange change = macros::ChangeBetween(shown_, now);
    if (change.None())
        return;
    // Rows that are replaced by as many rows change in place, so that an
    // editor or the current row on them stays (a recording that ends gives
    // the last press its pause and adds the release after it); only the
    // rows beyond those come or go.
    const size_t inPlace = std::min(change.removed, change.inserted);
    const auto first = static_cast<int>(change.first);
    const auto rows = [](size_t from, size_t count) {
        return std::pair{static_cast<int>(from), static_cast<int>(from + count) - 1};
    };
    if (inPlace > 0) {
        std::copy_n(now.begin() + static_cast<std::ptrdiff_t>(change.first), inPlace,
                    shown_.begin() + static_cast<std::ptrdiff_t>(change.first));
        emit dataChanged(index(first, 0), index(first + static_cast<int>(inPlace) - 1, DelayColumn));
    }
    if (change.removed > inPlace) {
        const auto [from, to] = rows(change.first + inPlace, change.removed - inPlace);
        beginRemoveRows({}, from, to);
        shown_.erase(shown_.begin() + from, shown_.begin() + to + 1);
        endRemoveRows();
    }
    if (change.inserted > inPlace) {
        const auto [from, to] = rows(change.first + inPlace, change.inserted - inPlace);
        beginInsertRows({}, from, to);
        shown_ = std::move(now);
        endInsertRows();
    }
}

void MacroEventTable::SetHeaders(const QStringList& headers)
{
    headers_ = headers;
    emit headerDataChanged(Qt::Horizontal, 0, DelayColumn);
}

int MacroEventTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int MacroEventTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant MacroEventTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > DelayColumn)
        return {};
    const macros::MacroEvent& event = shown_[static_cast<size_t>(index.row())];
    const QString key = QString::fromStdString(keyboard::KeyNameFromScan(texts_, event.keyCode));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == KeyColumn)
            return key;
        if (index.column() == ActionColumn)
            return composite::ActionText(event.action);
        return QString::number(event.delayMs);
    case Qt::AccessibleTextRole: {
        // Read as one sentence: "press A, 50 ms".
        const QString action = event.action == macros::MacroEvent::Release ? tr("release") : tr("press");
        return QStringLiteral("%1 %2, %3 ms").arg(action, key).arg(event.delayMs);
    }
    case Qt::ForegroundRole:
        // The delay is what is edited most; key and action read quieter.
        if (index.column() != DelayColumn)
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QVariant MacroEventTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MacroEventTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace trevolin::gui
