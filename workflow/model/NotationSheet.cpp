/*
 * Connects a note's fields to the outside: a property sheet for editing, a copy, and a loader from
 * a database row. Small builders turn a pointer to a field into a sheet row whose Get reads that
 * field and whose Set converts the value and stores it. After an edit the table's Changed function
 * marks the workflow dirty and redraws the note, so the setters need no label code of their own.
 * Clone and AssignValues bypass the table and do not draw.
 */
#include "workflow/model/Conversions.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Row.h"
#include "workflow/model/Workflow.h"

#include <QFontDatabase>

// The note's property sheet, its copy and its loader.
namespace plxr {

namespace {

using SheetRow = korvale::PropertyRow<Notation>;
namespace Type = korvale::PropertyType;

// A look chosen by number: the prompts stand for 0, 1, 2 …
SheetRow styleRow(const QString &name, qint16 Notation::*field, const QString &help,
                  const QStringList &prompts)
{
    // A prompt's position is the number stored, so the order of the prompts must match the meaning
    // of the field: "Center" is third in the alignment list and gives 2. Set does not compare the
    // value with these choices; a number from elsewhere is stored as it converts.
    QList<korvale::PropertyChoice> choices;
    for (qint16 value = 0; value < prompts.size(); ++value)
        choices.append({prompts[value], value});
    return {
        .Name = name,
        .Type = Type::Choice,
        .Help = help,
        .Get = [field](Notation &note) -> QVariant { return note.*field; },
        .Set = [field](Notation &note, const QVariant &value) { note.*field = ToInteger(value); },
        .Options = choices};
}

SheetRow colorRow(const QString &name, qint32 Notation::*field, const QString &help)
{
    // The field pointer is captured by copy, here and in the other builders, because the functions
    // live on in the static table long after the builder has returned. Colours are 32-bit fields
    // and so go through ToLong, where the style rows use ToInteger.
    return {.Name = name,
            .Type = Type::Color,
            .Help = help,
            .Get = [field](Notation &note) -> QVariant { return note.*field; },
            .Set = [field](Notation &note, const QVariant &value) { note.*field = ToLong(value); }};
}

SheetRow flagRow(const QString &name, bool Notation::*field, const QString &help)
{
    // The choices offer true and false, and ToBoolean turns the chosen value back into the field's
    // type; a value it cannot convert leaves the flag as it was.
    return {
        .Name = name,
        .Type = Type::YesNo,
        .Help = help,
        .Get = [field](Notation &note) -> QVariant { return note.*field; },
        .Set = [field](Notation &note, const QVariant &value) { note.*field = ToBoolean(value); },
        .Options = korvale::TrueFalseChoices()};
}

SheetRow textRow(const QString &name, int type, QString Notation::*field, const QString &help)
{
    // The type is a parameter because the two users differ: Caption is edited as long text, Tag as
    // plain text.
    return {.Name = name,
            .Type = type,
            .Help = help,
            .Get = [field](Notation &note) -> QVariant { return note.*field; },
            .Set = [field](Notation &note, const QVariant &value) { note.*field = ToText(value); }};
}

} // namespace

const korvale::PropertyTable<Notation> &Notation::Properties() const
{
    // Built once, at the first call, and shared by all notes, so nothing in it may depend on a
    // particular note; each function gets its note as an argument. None of the rows has a Load,
    // which is why a sheet handed back whole goes through the same Set functions as single edits.
    static const korvale::PropertyTable<Notation> table{
        .Rows = {textRow(QStringLiteral("Caption"), Type::LongText, &Notation::Caption,
                         QStringLiteral("Note text.")),
                 styleRow(
                     QStringLiteral("Alignment"), &Notation::Alignment,
                     QStringLiteral("Text alignment."),
                     {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")}),
                 styleRow(QStringLiteral("Appearance"), &Notation::Appearance,
                          QStringLiteral("Flat or three-dimensional look."),
                          {QStringLiteral("Flat"), QStringLiteral("3D")}),
                 styleRow(QStringLiteral("BackStyle"), &Notation::BackStyle,
                          QStringLiteral("Back style."),
                          {QStringLiteral("Transparent"), QStringLiteral("Opaque")}),
                 styleRow(QStringLiteral("BorderStyle"), &Notation::BorderStyle,
                          QStringLiteral("Border style."),
                          {QStringLiteral("None"), QStringLiteral("Fixed Single")}),
                 colorRow(QStringLiteral("BackColor"), &Notation::BackColor,
                          QStringLiteral("Background color.")),
                 colorRow(QStringLiteral("ForeColor"), &Notation::ForeColor,
                          QStringLiteral("Text color.")),
                 {.Name = QStringLiteral("Font"),
                  .Help = QStringLiteral("Font name."),
                  .Get = [](Notation &note) -> QVariant { return note.Font; },
                  .Set = [](Notation &note, const QVariant &value) { note.Font = ToText(value); },
                  // The fonts of the system, as it has them now.
                  .Shape =
                      [](Notation &, korvale::PropertyItem &item) {
                          // Runs on the item and not on the shared table, so the list of families
                          // is not frozen at the first call. A family already among the options is
                          // not added twice.
                          for (const QString &family : QFontDatabase::families())
                              if (!item.Options.Contains(family))
                                  item.AddOption(family, family);
                      }},
                 {.Name = QStringLiteral("Size"),
                  .Type = Type::Choice,
                  .Help = QStringLiteral("Font Size."),
                  .Get = [](Notation &note) -> QVariant { return note.Size; },
                  .Set = [](Notation &note, const QVariant &value) { note.Size = ToLong(value); }},
                 flagRow(QStringLiteral("Bold"), &Notation::Bold,
                         QStringLiteral("Use bold font face.")),
                 flagRow(QStringLiteral("Italics"), &Notation::Italics,
                         QStringLiteral("Use italics.")),
                 flagRow(QStringLiteral("Underline"), &Notation::Underline,
                         QStringLiteral("Underline text.")),
                 flagRow(QStringLiteral("Strikethrough"), &Notation::Strikethrough,
                         QStringLiteral("Strike out text.")),
                 textRow(QStringLiteral("Tag"), Type::Text, &Notation::Tag, QString())},
        .Changed =
            [](Notation &note) {
                // Called after the row's Set, so the value is already in the note when a missing
                // workflow throws, but the label has not been redrawn.
                if (!note.Workflow)
                    throw ObjectNotSetError();
                note.Workflow->SetDirty(true);
                // Draw can change what was just set: an empty Font on a note with a label is
                // replaced by the label's family, and reading the property afterwards gives that
                // name.
                note.Draw();
            },
        .StopAtError = true};
    return table;
}

std::shared_ptr<Notation> Notation::Clone() const
{
    // RecId stays 0 and the selection is not carried over, so the copy does not pass for the row
    // its original was loaded from. Whoever asked for the copy has to give it a key and a workflow
    // before its sheet can be edited without an error. A field added to the note's look has to be
    // added here as well.
    auto copy = std::make_shared<Notation>();
    copy->Alignment = Alignment;
    copy->Appearance = Appearance;
    copy->BackColor = BackColor;
    copy->BackStyle = BackStyle;
    copy->BorderStyle = BorderStyle;
    copy->ForeColor = ForeColor;
    copy->Font = Font;
    copy->Size = Size;
    copy->Underline = Underline;
    copy->Strikethrough = Strikethrough;
    copy->Bold = Bold;
    copy->Italics = Italics;
    copy->Caption = Caption;
    copy->Tag = Tag;
    // The copy has no label yet, so these setters only store the numbers.
    copy->SetTop(m_top);
    copy->SetLeft(m_left);
    copy->SetWidth(m_width);
    copy->SetHeight(m_height);
    copy->m_dirty = true;
    return copy;
}

void Notation::AssignValues(const Row &pRecordSet)
{
    const Row &row = pRecordSet;
    // Fields are filled one after another, and a conversion that throws leaves the earlier ones
    // changed: a Null in Bold comes after RecId up to Strikethrough have been replaced, while Bold
    // and the rest keep their old values. Key, Workflow and the dirty flag are not touched and
    // remain the caller's business.
    RecId = ToLong(row.Value(QStringLiteral("Id")));
    Alignment = ToInteger(row.Value(QStringLiteral("Alignment")));
    Appearance = ToInteger(row.Value(QStringLiteral("Appearance")));
    BackColor = ToLong(row.Value(QStringLiteral("BackColor")));
    BackStyle = ToInteger(row.Value(QStringLiteral("BackStyle")));
    BorderStyle = ToInteger(row.Value(QStringLiteral("BorderStyle")));
    ForeColor = ToLong(row.Value(QStringLiteral("ForeColor")));
    Font = ToText(row.Value(QStringLiteral("Font")));
    Size = ToLong(row.Value(QStringLiteral("Size")));
    Underline = ToBoolean(row.Value(QStringLiteral("Underline")));
    Strikethrough = ToBoolean(row.Value(QStringLiteral("Strikethrough")));
    Bold = ToBoolean(row.Value(QStringLiteral("Bold")));
    Italics = ToBoolean(row.Value(QStringLiteral("Italics")));
    // The one column read with ToTextOrEmpty, so that a note without text can be loaded; with
    // ToText a Null here would end the load.
    Caption = ToTextOrEmpty(row.Value(QStringLiteral("Caption")));
    Tag = ToText(row.Value(QStringLiteral("Tag")));
    // Written straight into the fields, so a label the note already has does not move or change
    // size until the next Draw.
    m_top = ToLong(row.Value(QStringLiteral("Top")));
    m_left = ToLong(row.Value(QStringLiteral("Left")));
    m_height = ToLong(row.Value(QStringLiteral("Height")));
    m_width = ToLong(row.Value(QStringLiteral("Width")));
}

} // namespace plxr
