#pragma once

#include "core/base/TextLookup.h"
#include "core/macros/MacroEvent.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace trevolin::gui {

// The shown macro's events as a table: key, press or release, delay. It
// keeps its own copy of the rows it shows and follows the macro through
// the model's row signals, so a view never holds a row that has gone and
// keeps its editor and current row on the rows that stay. The rows are
// changed by the macro editor only; the table is told to follow.
class MacroEventTable final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyColumn = 0;
    static constexpr int ActionColumn = 1;
    static constexpr int DelayColumn = 2;

    // `events` gives the shown macro's events, or none when no macro is
    // shown.
    using Source = std::function<const std::vector<macros::MacroEvent>*()>;
    MacroEventTable(const base::TextLookup& texts, Source events, QObject* parent = nullptr);

    // Another macro is shown (or none): every row is new.
    void ShowAnother();
    // The shown macro changed: only the rows that differ change.
    void Follow();
    void SetHeaders(const QStringList& headers);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<macros::MacroEvent> Current() const;

    const base::TextLookup& texts_;
    Source events_;
    std::vector<macros::MacroEvent> shown_;
    QStringList headers_;
};

}  // namespace trevolin::gui
