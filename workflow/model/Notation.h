#pragma once

#include "core/PropertyTable.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace plxr {

class Row;

// A free text note on the diagram, shown in one label with its own font, colours, alignment,
// border and background; it takes no part in the net. Made by the library (the diagram
// control, the loader, Clone), held by its workflow's Notations; a note that goes takes its
// label with it. Position and size are whole twips.
class PLEXARAN_EXPORT Notation final : public QObject,
                                       public plxr::Object,
                                       public korvale::TablePropertySheet<Notation>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(qint32 RecId MEMBER RecId)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString Tag MEMBER Tag)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    // Font "Arial", Size 8, everything else empty, 0 or False.
    Notation();
    ~Notation() override;

    // "Notation" and a number.
    QString Key;
    qint32 RecId = 0;
    QPointer<plxr::Workflow> Workflow;
    // The label that shows the note, given by the diagram control.
    std::unique_ptr<CanvasLabel> TextControl;
    // 0 left, 1 right, 2 centre.
    qint16 Alignment = 0;
    // 0 flat, 1 three-dimensional.
    qint16 Appearance = 0;
    qint32 BackColor = 0;
    // 0 transparent, 1 opaque.
    qint16 BackStyle = 0;
    // 0 none, 1 a single line.
    qint16 BorderStyle = 0;
    qint32 ForeColor = 0;
    // Font name; empty takes the label's font at the next Draw.
    QString Font = QStringLiteral("Arial");
    // Font size in points.
    qint32 Size = 8;
    bool Underline = false;
    bool Strikethrough = false;
    bool Bold = false;
    bool Italics = false;
    // The note's text.
    QString Caption;
    QString Tag;
    // Kept and saved; no behaviour.
    bool Protected = false;

    QString Class() const override { return QStringLiteral("PLXR.Notation.1"); }
    // The number of the key: the Key without the word "Notation"; empty for a shorter key.
    QString Name() const;
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override { m_dirty = dirty; }

    // Puts the note's look, place and text on its label; an empty Font takes the label's.
    // Nothing without a label; not a change of the note.
    void Draw();

    // Whether the label shows; False without a label. Setting it shows or hides the label.
    bool Visible() const;
    void SetVisible(bool pblnVisible);
    // A single-line border while selected, the note's own border otherwise.
    bool Selected() const { return m_selected; }
    void SetSelected(bool pblnSelected);
    // Position and size; setting one also moves or sizes the label; not a change of the note.
    qint32 Top() const { return m_top; }
    void SetTop(qint32 plngTop);
    qint32 Left() const { return m_left; }
    void SetLeft(qint32 plngLeft);
    qint32 Height() const { return m_height; }
    void SetHeight(qint32 plngHeight);
    qint32 Width() const { return m_width; }
    void SetWidth(qint32 plngWidth);

    // A new note with this one's look, text, tag, position and size; dirty, without key,
    // workflow or label.
    std::shared_ptr<Notation> Clone() const;
    // Reads a row of table Notation straight into the fields; a Null caption reads as empty,
    // a Null elsewhere raises the conversion's Error. Protected is not read.
    void AssignValues(const Row &pRecordSet);

protected:
    // Caption, Alignment, Appearance, BackStyle, BorderStyle, BackColor, ForeColor, Font (its
    // options: the fonts of the system), Size, Bold, Italics, Underline, Strikethrough, Tag.
    // Names compare exactly; a name the sheet does not handle changes nothing. Then the note
    // and its workflow are dirty and the note is drawn. A value that does not convert, or a
    // note without a workflow, raises its Error (what was set stays). A sheet handed back
    // whole goes in item by item as edits; a failure ends it with its Error.
    const korvale::PropertyTable<Notation> &Properties() const override;

private:
    qint32 m_top = 0;
    qint32 m_left = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    bool m_selected = false;
    bool m_dirty = false;
};

} // namespace plxr
