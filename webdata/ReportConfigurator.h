#pragma once

#include "webdata/QuoteReports.h"

#include <QStringList>
#include <memory>

namespace korvale {

// The report configurator's logic: the catalogue of quote fields (table ReportSource) and the
// edits of one report's columns in place. Every change marks the report Dirty; the window
// asks whether to save it when it closes.
class ReportConfigurator
{
public:
    // Reads the catalogue; false when it could not be read (it is then empty).
    bool ReadCatalogue();
    const QStringList &FieldNames() const { return m_names; }
    const QStringList &FieldCodes() const { return m_codes; }

    // Reads the report's stored columns (clearing its Dirty) and edits it.
    void SetReport(const std::shared_ptr<Report> &report);
    const std::shared_ptr<Report> &CurrentReport() const { return m_report; }
    // The captions of the report's columns, in order.
    QStringList Columns() const;

    // Adds the catalogue's field at `index` as the last column; a field already a column
    // shows "Item is already in collection." and changes nothing. False when nothing changed.
    bool Add(int index);
    // Removes the column at `index` (from 0).
    bool Remove(int index);
    // Moves the column at `index` one place up or down; the column's new index, or -1 when it
    // can't move (nothing changes, Dirty included).
    int MoveUp(int index);
    int MoveDown(int index);
    // The chosen column's alignment (0 left, 1 right, 2 centred) and format.
    void Choose(int index) { m_chosen = index; }
    ReportItemPtr Chosen() const;
    void SetAlignment(int alignment);
    void SetFormat(const QString &format);
    // The columns as stored, Dirty cleared.
    void Undo();
    bool Save();
    bool Dirty() const { return m_report && m_report->Dirty(); }
    // Closing: "Do you want to save your changes?" when Dirty; Yes saves, No reads back.
    // False when the changes could not be saved (the message has said why): they are kept.
    bool Close();

private:
    void changed();

    QStringList m_names;
    QStringList m_codes;
    std::shared_ptr<Report> m_report;
    int m_chosen = -1;
};

} // namespace korvale
