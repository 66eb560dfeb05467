// The key assignment dialog's macro page: the macro list, the shown
// macro's events, recording and the cells edited in place.
#include "gui/keyassign/CompositeShared.h"
#include "gui/keyassign/EventCellEditors.h"
#include "gui/keyassign/MacroEventTable.h"
#include "gui/keyassign/Trevolin_DlgComposite.h"

#include "core/keyboard/KeyNames.h"

#include <QApplication>

#include <algorithm>

namespace trevolin::gui {

using namespace composite;

// --- The macro page ------------------------------------------------------------------

std::optional<size_t> Trevolin_DlgComposite::SelectedMacro() const
{
    return session_.IsOpen() ? session_.Macros().Selected() : std::nullopt;
}

std::optional<size_t> Trevolin_DlgComposite::SelectedRow() const
{
    const QModelIndex current = eventList_->currentIndex();
    if (!current.isValid() || !eventList_->selectionModel()->isRowSelected(current.row(), {}))
        return std::nullopt;
    return static_cast<size_t>(current.row());
}

void Trevolin_DlgComposite::LoadMacroList(std::optional<size_t> select)
{
    if (!session_.IsOpen())
        return;
    macros::MacroListEditor& editor = session_.Macros();
    if (select && *select >= editor.Macros().size())
        select = editor.Macros().empty() ? std::nullopt : std::optional<size_t>(editor.Macros().size() - 1);
    editor.Select(select);
    filling_ = true;
    macroList_->clear();
    for (const macros::Macro& macro : editor.Macros())
        macroList_->addItem(QString::fromStdU16String(macro.name));
    macroList_->setCurrentIndex(select ? static_cast<int>(*select) : -1);
    filling_ = false;
    ShowMacro();
}

void Trevolin_DlgComposite::ShowMacro()
{
    const auto selected = SelectedMacro();
    if (selected)
        playCount_->setText(QString::number(session_.Macros().Macros()[*selected].playCount));
    events_->ShowAnother();
    EnableEventControls();
}

void Trevolin_DlgComposite::ShowEvents(std::optional<size_t> selectRow)
{
    // Row by row: an editor open on a row that stays, stays.
    events_->Follow();
    if (selectRow && *selectRow < static_cast<size_t>(events_->rowCount())) {
        const QModelIndex row = events_->index(static_cast<int>(*selectRow), 0);
        eventList_->selectionModel()->setCurrentIndex(row,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        eventList_->scrollTo(row);
    }
    EnableEventControls();
}

void Trevolin_DlgComposite::EnableEventControls()
{
    const bool selected = SelectedMacro().has_value();
    for (const char* key : EventButtons)
        buttons_[key]->setEnabled(selected);
    const bool recording = session_.IsOpen() && session_.Recording();
    buttons_["FUNC_MACRO_ADD"]->setEnabled(!recording);
    buttons_["FUNC_MACRO_DELETE"]->setEnabled(!recording && selected);
    macroList_->setEnabled(!recording);
}

void Trevolin_DlgComposite::OnAddMacro()
{
    const auto result = session_.Macros().AddNew();
    session_.Tell(result);
    if (!session_.IsOpen())
        return;
    if (result.Changed())
        LoadMacroList(result.position);
    SetDirty();
}

void Trevolin_DlgComposite::OnDeleteMacro()
{
    const auto selected = SelectedMacro();
    if (!selected || !session_.DeleteMacro(*selected))
        return;
    LoadMacroList(session_.Macros().Selected());
    SetDirty();
}

void Trevolin_DlgComposite::OnMacroChosen(int index)
{
    if (filling_ || index < 0)
        return;
    session_.Macros().Select(static_cast<size_t>(index));
    ShowMacro();
}

void Trevolin_DlgComposite::OnNameEdited()
{
    if (filling_ || !session_.IsOpen() || session_.Recording())
        return;
    const QString typed = macroList_->lineEdit()->text();
    const auto selected = SelectedMacro();
    if (selected && QString::fromStdU16String(session_.Macros().Macros()[*selected].name) == typed)
        return;
    const auto result = session_.Macros().FinishNameEdit(typed.toStdU16String());
    // The name field is still in its own key or focus handling here.
    TellLater(result);
    LoadMacroList(session_.Macros().Selected());
    SetDirty();
}

void Trevolin_DlgComposite::ShowRecordingState()
{
    const bool recording = session_.IsOpen() && session_.Recording();
    CPngButton* record = buttons_["FUNC_MACRO_RECORD"];
    record->setText(TextOf(texts_, recording ? "MACRO_ACTION_STOP_RECORD" : "MACRO_ACTION_RECORD"));
    record->SetTicked(recording);
    record->setAccessibleName(record->text());
    EnableEventControls();
}

void Trevolin_DlgComposite::OnRecord()
{
    if (session_.Recording()) {
        StopRecording();
        return;
    }
    if (!session_.StartRecording(SelectedRow()))
        return;
    // Keys go to the recording, not to an input method of a text field.
    eventList_->setFocus();
    ShowRecordingState();
    FollowGrab();
}

void Trevolin_DlgComposite::StopRecording()
{
    if (!session_.IsOpen() || !session_.Recording())
        return;
    const auto rows = session_.StopRecording();
    if (!rows.empty())
        ShowEvents(rows.back());
    ShowRecordingState();
    FollowGrab();
    SetDirty();
}

void Trevolin_DlgComposite::RecordKey(const QKeyEvent& event)
{
    const auto rows = session_.Record({KeyCodeOf(event), event.type() == QEvent::KeyPress, event.isAutoRepeat(),
                                       static_cast<uint32_t>(event.timestamp())});
    if (!rows.empty()) {
        ShowEvents(rows.back());
        SetDirty();
    }
    if (!session_.Recording()) {
        ShowRecordingState();
        FollowGrab();
    }
}

void Trevolin_DlgComposite::OnDeleteEvent()
{
    const auto macro = SelectedMacro();
    const auto row = SelectedRow();
    if (!macro || !row || !session_.Macros().DeleteEvent(*macro, *row))
        return;
    ShowEvents(std::min(*row, session_.Macros().Macros()[*macro].events.size() - (*row > 0 ? 1 : 0)));
    SetDirty();
}

void Trevolin_DlgComposite::OnClearEvents()
{
    const auto macro = SelectedMacro();
    if (!macro || !session_.ClearEvents(*macro))
        return;
    ShowEvents(std::nullopt);
    SetDirty();
}

void Trevolin_DlgComposite::OnMove(macros::EventMove move)
{
    const auto macro = SelectedMacro();
    const auto row = SelectedRow();
    if (!macro || !row)
        return;
    if (const auto to = session_.Macros().MoveEvent(*macro, *row, move)) {
        ShowEvents(*to);
        eventList_->setFocus();
        SetDirty();
    }
}

void Trevolin_DlgComposite::TellLater(const macros::MacroEditResult& result)
{
    if (result.message.empty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (session_.IsOpen() && isVisible())
                session_.Tell(result);
        },
        Qt::QueuedConnection);
}

bool Trevolin_DlgComposite::MayEditCell(const QModelIndex& index)
{
    if (!session_.IsOpen() || !session_.Recording())
        return true;
    // Typing a delay ends a recording (its keys would be recorded). Ending it
    // adds rows, which the view must not see while it makes this editor.
    const QPersistentModelIndex cell(index);
    QMetaObject::invokeMethod(
        this,
        [this, cell] {
            StopRecording();
            if (cell.isValid() && isVisible() && session_.IsOpen())
                eventList_->edit(cell);
        },
        Qt::QueuedConnection);
    return false;
}

void Trevolin_DlgComposite::OnCellEdited(int row, int column, const QString& text, int position)
{
    // Called from the view's commit of the editor: the macro changes and
    // the table follows at once, but no message box runs in here.
    const auto macro = SelectedMacro();
    if (!macro || row < 0 || static_cast<size_t>(row) >= session_.Macros().Macros()[*macro].events.size())
        return;
    const auto at = static_cast<size_t>(row);
    bool changed = false;
    if (column == MacroEventTable::DelayColumn) {
        // An empty text leaves the cell as it was.
        bool number = false;
        const qulonglong value = text.trimmed().toULongLong(&number);
        if (!number)
            return;
        const auto result = session_.Macros().SetEventDelay(*macro, at, value);
        TellLater(result);
        changed = result.Changed();
    } else if (column == MacroEventTable::KeyColumn) {
        changed = position >= 0 && session_.Macros().SetEventKey(*macro, at, static_cast<size_t>(position));
    } else {
        changed =
            position >= 0 && session_.Macros().SetEventAction(
                                 *macro, at, position == 1 ? macros::MacroEvent::Release : macros::MacroEvent::Press);
    }
    if (changed) {
        ShowEvents(at);
        SetDirty();
    }
}

void Trevolin_DlgComposite::OnPlayCountEdited()
{
    const auto macro = SelectedMacro();
    bool number = false;
    const qlonglong typed = playCount_->text().toLongLong(&number);
    if (!macro) {
        playCount_->setText(QString::number(std::clamp<qlonglong>(number ? typed : 1, 1, 255)));
        return;
    }
    // Not a number: the count stays as it was.
    const uint8_t kept =
        number ? session_.Macros().SetPlayCount(*macro, typed) : session_.Macros().Macros()[*macro].playCount;
    playCount_->setText(QString::number(kept));
    SetDirty();
}

}  // namespace trevolin::gui
