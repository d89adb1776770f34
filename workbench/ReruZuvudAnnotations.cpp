// The trend lines, notes and trades of the symbol shown: their places on the panes, the selection
// of a line, and the notes' markers with what clicking them does.
#include "workbench/ReruZuvud.h"

#include "annotations/FollowList.h"
#include "annotations/Note.h"
#include "annotations/NoteMarker.h"
#include "annotations/TrendLine.h"
#include "annotations/TrendLineCommands.h"
#include "annotations/TrendLineItems.h"
#include "core/CommandActions.h"
#include "core/Globals.h"
#include "core/MemoForm.h"
#include "market/MarketHost.h"
#include "market/PriceSeries.h"
#include "platform/Canvas.h"
#include "platform/DialogService.h"
#include "workbench/ChartTrades.h"
#include "workbench/MainMenuBar.h"

#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace korvale {

namespace {

const QString NoteImageName = QStringLiteral("NoteImage");

std::shared_ptr<PriceSeries> currentSeries()
{
    const std::shared_ptr<PriceSeries> &series = Current().PriceSeries();
    return series && series->Prices ? series : nullptr;
}

} // namespace

// A line read from its row has no pane yet: it goes on the pane its stored name gives, with a
// line control of its own, and counts the periods of the series shown.
void ReruZuvud::ReanchorTrendlines()
{
    const std::shared_ptr<PriceSeries> series = currentSeries();
    if (!m_trendlines || !series)
        return;
    int index = 0;
    for (const auto &entry : *m_trendlines) {
        TrendLine &line = *entry.value;
        ++index;
        if (!line.Chart) {
            Canvas *pane = m_chart.Pane(line.ChartName, line.ChartIndex);
            if (!pane)
                continue;
            line.SetLineControl(pane->AddItem<StyledLine>(LineControlArrayName(), index));
            line.PriceSeries = series;
        }
    }
    TrendLineCommands::Reanchor(*m_trendlines, *series);
}

std::shared_ptr<TrendLine> ReruZuvud::SelectedLine() const
{
    const TrendLine *line = m_chart.SelectedLine();
    if (!line || !m_trendlines || !m_trendlines->Contains(line->Key()))
        return nullptr;
    return m_trendlines->Item(line->Key());
}

// The chart holds the selection; showing the line's properties switches the commands that
// need a line.
void ReruZuvud::SetSelectedLine(const std::shared_ptr<TrendLine> &line)
{
    m_chart.SetSelectedLine(line.get());
}

// Only the selected note's marker has a border.
void ReruZuvud::SetSelectedNote(const std::shared_ptr<Note> &note)
{
    for (const std::shared_ptr<Note> &held : {m_selectedNote, note})
        if (held)
            if (NoteMarker *marker = NoteImage(held->Key()))
                marker->SetBorder(held == note);
    m_selectedNote = note;
}

NoteMarker *ReruZuvud::NoteImage(const QString &key) const
{
    Canvas *pane = m_chart.PriceChart();
    if (!pane || !m_notes || !m_notes->Contains(key))
        return nullptr;
    return dynamic_cast<NoteMarker *>(pane->Item(NoteImageName, m_notes->Item(key)->RecId));
}

// Only a note of the symbol shown has a marker; one kept from another symbol has none.
void ReruZuvud::ShowNoteText(const Note &note)
{
    NoteMarker *marker = NoteImage(note.Key());
    if (marker && m_notes->Item(note.Key()).get() == &note)
        marker->ToolTip = note.Text;
}

// A note's empty Symbol stands for the chart's, which the command switches itself.
void ReruZuvud::RenameNotesSymbol(const QString &oldSymbol, const QString &newSymbol)
{
    std::vector<std::shared_ptr<Note>> notes = m_keptNotes;
    if (m_notes)
        for (const auto &entry : *m_notes)
            notes.push_back(entry.value);
    for (const std::shared_ptr<Note> &note : notes)
        if (note->Symbol.compare(oldSymbol, Qt::CaseInsensitive) == 0)
            note->Symbol = newSymbol;
}

// A note changed but not stored (its save was refused) stays the person's change when its
// marker goes: the program's closing stores it, and the chart shows it again with its symbol.
void ReruZuvud::UnloadNotes()
{
    Canvas *pane = m_chart.PriceChart();
    if (m_notes)
        for (const auto &entry : *m_notes) {
            if (pane)
                pane->RemoveItem(NoteImageName, entry.value->RecId);
            if (entry.value->Dirty()) {
                if (entry.value->Symbol.isEmpty())
                    entry.value->Symbol = m_notesSymbol;
                m_keptNotes.push_back(entry.value);
            }
        }
    m_notes.reset();
    m_selectedNote = nullptr;
}

void ReruZuvud::PlaceNoteImages()
{
    UnloadNotes();
    Canvas *pane = m_chart.PriceChart();
    const FollowList::ItemPtr item =
        G().FollowList ? G().FollowList->GetItem(m_symbolText) : nullptr;
    if (!pane || !item)
        return;
    m_notes = ChartNotes::Read(item->RecId, m_symbolText);
    m_notesSymbol = m_symbolText;
    if (!m_notes)
        return;
    for (auto &entry : *m_notes) {
        const auto kept =
            std::find_if(m_keptNotes.begin(), m_keptNotes.end(), [&](const auto &note) {
                return note->RecId == entry.value->RecId && note->Symbol == m_symbolText;
            });
        if (kept == m_keptNotes.end())
            continue;
        (*kept)->SetKey(entry.key);
        entry.value = *kept;
        m_keptNotes.erase(kept);
    }
    for (const auto &entry : *m_notes) {
        auto *marker = pane->AddItem<NoteMarker>(NoteImageName, entry.value->RecId);
        marker->Tag = entry.key;
        marker->ToolTip = ChartNotes::ShortTip(entry.value->Text);
    }
}

// Markers are numbered by their note's row, so that a key renumbered by a later read still
// finds its own marker.
bool ReruZuvud::AddNote(const std::shared_ptr<Note> &note)
{
    if (!m_notes) {
        m_notes = std::make_unique<Notes>();
        m_notesSymbol = m_symbolText;
    }
    if (!ChartNotes::Add(*m_notes, note, m_symbolText))
        return false;
    if (Canvas *pane = m_chart.PriceChart()) {
        auto *marker = pane->AddItem<NoteMarker>(NoteImageName, note->RecId);
        marker->Tag = note->Key();
        marker->ToolTip = note->Text;
    }
    return true;
}

// Markers follow the View > Notes switch: shown, the symbol's notes are read when the chart
// has none of its own yet; hidden, they are unloaded and Insert > Note and the Note tool go
// with them. The switch's check mark follows too, whichever way it was set (menu or grid).
void ReruZuvud::DrawNotes()
{
    const bool shown = m_chart.State.ViewNotes;
    m_commands->SetVisible(QStringLiteral("mnuStdInsertNote"), shown);
    m_commands->SetChecked(QStringLiteral("mnuStdViewNotes"), shown);
    // The strategy page keeps every chart tool off; switching back to the chart sets it.
    if (m_chartView == 0)
        m_commands->SetEnabled(QStringLiteral("Note"), shown);
    if (!shown) {
        UnloadNotes();
        return;
    }
    if (!m_notes || m_notesSymbol != m_symbolText)
        PlaceNoteImages();
    const std::shared_ptr<PriceSeries> series = currentSeries();
    Canvas *pane = m_chart.PriceChart();
    if (!m_notes || !series || !pane || m_notes->IsEmpty())
        return;
    const NoteMarker *first = NoteImage(m_notes->KeyAt(1));
    if (!first)
        return;
    const auto places =
        ChartNotes::Places(*m_notes, *series, PriceScale(), first->Width(), first->Height());
    for (const ChartNotes::MarkerPlace &place : places)
        if (NoteMarker *marker = NoteImage(place.key)) {
            marker->SetLeft(place.left);
            marker->SetTop(place.top);
            marker->SetBorder(m_selectedNote && m_selectedNote->Key() == place.key);
            marker->SetVisible(true);
        }
}

void ReruZuvud::DrawTrades()
{
    m_trades->Draw();
}

void ReruZuvud::ResetMarkerSelections()
{
    if (m_trades->SelectedTrade()) {
        m_trades->SetSelectedTrade(nullptr);
        DrawTrades();
    }
    if (!m_selectedNote)
        return;
    SetSelectedNote(nullptr);
    DrawNotes();
}

void ReruZuvud::DeleteSelectedMarkers()
{
    if (m_trades->SelectedTrade())
        m_trades->DeleteSelected();
    if (m_selectedNote)
        DeleteSelectedNote();
}

void ReruZuvud::MarkerMouseDown(const CanvasItem &marker, int button)
{
    if (marker.Name() == NoteImageName)
        NoteImage_MouseDown(marker.Tag, button);
    else if (marker.Name() == ChartTrades::ImageName)
        m_trades->MouseDown(marker.Tag, button);
}

void ReruZuvud::MarkerClick(const CanvasItem &marker)
{
    if (marker.Name() == NoteImageName)
        NoteImage_Click(marker.Tag);
    else if (marker.Name() == ChartTrades::ImageName)
        m_trades->Click(marker.Tag);
}

void ReruZuvud::MarkerDblClick(const CanvasItem &marker)
{
    if (marker.Name() == NoteImageName)
        NoteImage_DblClick(marker.Tag);
    else if (marker.Name() == ChartTrades::ImageName)
        m_trades->DblClick(marker.Tag);
}

void ReruZuvud::NoteImage_Click(const QString &key)
{
    if (!m_notes || !m_notes->Contains(key))
        return;
    const std::shared_ptr<Note> note = m_notes->Item(key);
    m_chart.ResetSelections();
    SetSelectedNote(note);
    SetCurrentObject(note);
    DrawNotes();
    RefreshChart(ChartNames::Price, 0);
}

void ReruZuvud::NoteImage_MouseDown(const QString &key, int button)
{
    if (!m_notes || !m_notes->Contains(key))
        return;
    SetSelectedNote(m_notes->Item(key));
    if (button == PaneInput::RightButton)
        m_menus->Popup(QStringLiteral("mnuNotes"), QCursor::pos());
}

void ReruZuvud::NoteImage_DblClick(const QString &key)
{
    if (!m_notes || !m_notes->Contains(key))
        return;
    const std::shared_ptr<Note> note = m_notes->Item(key);
    MemoForm *memo = MemoForm::Instance();
    memo->SetText(note->Text);
    memo->SetAction(QString());
    memo->txtLink->setText(note->link);
    memo->btnCancel->setText(QStringLiteral("Close"));
    memo->LinkEnabled = true;
    const auto store = [&note, memo] {
        const QString formerText = std::exchange(note->Text, memo->TextBox->toPlainText());
        const QString formerLink = std::exchange(note->link, memo->txtLink->text());
        if (note->Save())
            return true;
        // The note keeps what is stored (the save has said why), the window what was typed.
        note->Text = formerText;
        note->link = formerLink;
        return false;
    };
    if (memo->ShowModal(store) == QLatin1String("OK")) {
        ShowNoteText(*note);
        // The grid shows the note as it was when it became current; shown again, a later
        // edit of a cell starts from what the memo window stored.
        if (CurrentObject() == note.get())
            SetCurrentObject(note);
    }
    memo->close();
}

bool ReruZuvud::DeleteSelectedNote()
{
    const std::shared_ptr<Note> note = m_selectedNote;
    if (!note || !m_notes)
        return false;
    if (MsgBoxShow(QStringLiteral("Are you sure you want delete the selected note?"),
                   MsgBox::YesNo | MsgBox::Question) != MsgBox::Yes)
        return false;
    if (!note->Delete())
        return false;
    if (Canvas *pane = m_chart.PriceChart())
        pane->RemoveItem(NoteImageName, note->RecId);
    m_notes->Remove(note->Key());
    m_selectedNote = nullptr;
    SetCurrentObject(nullptr);
    DrawNotes();
    return true;
}

} // namespace korvale
