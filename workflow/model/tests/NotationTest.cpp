/*
 * Checks a note against a fake label, a fake workflow net and a row of values. Plain fields such
 * as Caption, Font and BackColor reach the label when the note is drawn, while the setters for
 * place, size, selection and visibility write to it at once. SetProperty joins both sides: it
 * stores a value by name, marks the note and its workflow as changed, and draws. The tests
 * therefore set fields directly, call one method, and then look at the label and the two changed
 * flags. Clone and AssignValues are checked for what they leave out as well as for what they copy.
 */
#include "workflow/model/Row.h"
#include "workflow/model/tests/TestNet.h"

#include <QFontDatabase>

using namespace plxr;
using namespace plxr::testing;

namespace {

// A note of the workflow with its label.
struct NoteNet : TestNet
{
    // Shared, because the workflow's Notations collection holds the same note.
    std::shared_ptr<Notation> note = std::make_shared<Notation>();
    // Handed to the note's TextControl in the constructor, which owns it from then on; this plain
    // pointer is for looking at the label and is good only as long as TextControl keeps it.
    FakeLabel *label = new FakeLabel;

    NoteNet()
    {
        note->Key = QStringLiteral("Notation1");
        // SetProperty needs this link to mark the workflow; a note without it ends in
        // ObjectVariableNotSet, as the loose note further down shows.
        note->Workflow = workflow.get();
        note->TextControl.reset(label);
        workflow->Notations.Add(note, note->Key);
    }
};

// With no label attached the note still answers Top and Visible, with 0 and false.
TEST(Notation, StartsInArialEightWithEverythingElseEmpty)
{
    const Notation note;
    EXPECT_EQ(note.Font, QStringLiteral("Arial"));
    EXPECT_EQ(note.Size, 8);
    EXPECT_EQ(note.Caption, QString());
    EXPECT_EQ(note.BorderStyle, 0);
    EXPECT_EQ(note.Top(), 0);
    EXPECT_FALSE(note.Dirty());
    EXPECT_FALSE(note.Visible());
    EXPECT_EQ(note.Class(), QStringLiteral("PLXR.Notation.1"));
}

// The name is cut from the key rather than stored: "Notation12" gives "12", and a key without a
// number gives an empty name, as does an empty key.
TEST(Notation, IsNamedByTheNumberOfItsKey)
{
    Notation note;
    EXPECT_EQ(note.Name(), QString());
    note.Key = QStringLiteral("Notation12");
    EXPECT_EQ(note.Name(), QStringLiteral("12"));
    note.Key = QStringLiteral("Notation");
    EXPECT_EQ(note.Name(), QString());
}

// The values differ from the starting ones where it matters, so a field that Draw forgot would
// show on the label.
TEST(NotationDraw, PutsTheLookPlaceAndTextOnTheLabel)
{
    NoteNet net;
    Notation &note = *net.note;
    note.Alignment = 2;
    note.Appearance = 1;
    note.BackStyle = 1;
    note.BorderStyle = 1;
    note.SetLeft(300);
    note.SetTop(400);
    note.SetWidth(1200);
    note.SetHeight(600);
    note.Font = QStringLiteral("Liberation Serif");
    note.Size = 12;
    note.Bold = true;
    note.Strikethrough = true;
    note.BackColor = 0xC0FFFF;
    note.ForeColor = 0x800000;
    note.Caption = QStringLiteral("Watch the volume");
    // SetLeft has already put 300 on the label. Clearing it here proves that Draw writes the
    // position itself and does not rely on the setters having done so.
    net.label->left = 0;
    note.Draw();

    const FakeLabel &l = *net.label;
    EXPECT_EQ(l.alignment, 2);
    EXPECT_EQ(l.appearance, 1);
    EXPECT_EQ(l.backStyle, 1);
    EXPECT_EQ(l.border, 1);
    EXPECT_EQ(l.left, 300);
    EXPECT_EQ(l.top, 400);
    EXPECT_EQ(l.width, 1200);
    EXPECT_EQ(l.height, 600);
    EXPECT_EQ(l.font.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(l.font.pointSize(), 12);
    EXPECT_TRUE(l.font.bold());
    EXPECT_TRUE(l.font.strikeOut());
    EXPECT_FALSE(l.font.underline());
    EXPECT_FALSE(l.font.italic());
    EXPECT_EQ(l.backColor, 0xC0FFFF);
    EXPECT_EQ(l.foreColor, 0x800000);
    EXPECT_EQ(l.caption, QStringLiteral("Watch the volume"));
    // Neither setting fields directly, nor the place and size setters, nor Draw marks the note;
    // that is left to SetProperty.
    EXPECT_FALSE(note.Dirty());

    Notation bare; // no label: nothing happens
    bare.Draw();
    EXPECT_EQ(bare.Font, QStringLiteral("Arial"));
}

// Drawing with an empty Font works backwards: the note takes over the label's family. Only the
// family is taken, so the label's size of 10 gives way to the note's 8.
TEST(NotationDraw, AnEmptyFontTakesTheLabelsFont)
{
    NoteNet net;
    net.label->font = QFont(QStringLiteral("Liberation Mono"), 10);
    net.note->SetProperty(QStringLiteral("Font"), QString());
    EXPECT_EQ(net.note->Font, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(net.label->font.family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(net.label->font.pointSize(), 8); // the note's size
}

// Selection borrows the label's border and leaves BorderStyle alone, so deselecting can restore
// the border from BorderStyle.
TEST(Notation, SelectedShowsASingleBorderAndThenTheNotesOwn)
{
    NoteNet net;
    net.note->SetSelected(true);
    EXPECT_EQ(net.label->border, 1);
    EXPECT_TRUE(net.note->Selected());
    net.note->SetSelected(false);
    EXPECT_EQ(net.label->border, 0);
    // A direct assignment does not reach the label. The following SetSelected(false) brings it
    // there, even though the note is not selected at that moment.
    net.note->BorderStyle = 1;
    net.note->SetSelected(false);
    EXPECT_EQ(net.label->border, 1);
    EXPECT_FALSE(net.note->Dirty());
}

// Visibility is kept in the label and not in the note, so showing or hiding is no change that
// would need saving.
TEST(Notation, VisibleIsTheLabelsAndChangesNothingElse)
{
    NoteNet net;
    net.note->SetVisible(true);
    EXPECT_TRUE(net.note->Visible());
    net.note->SetVisible(false);
    EXPECT_FALSE(net.label->visible);
    EXPECT_FALSE(net.note->Visible());
    EXPECT_FALSE(net.note->Dirty());
    EXPECT_FALSE(net.workflow->Dirty());
}

// Each setter passes its value on without a Draw, and the note stays unmarked.
TEST(Notation, PositionAndSizeFollowToTheLabelWithoutMarkingTheNote)
{
    NoteNet net;
    net.note->SetTop(500);
    net.note->SetLeft(250);
    net.note->SetWidth(900);
    net.note->SetHeight(300);
    EXPECT_EQ(net.label->top, 500);
    EXPECT_EQ(net.label->left, 250);
    EXPECT_EQ(net.label->width, 900);
    EXPECT_EQ(net.label->height, 300);
    EXPECT_FALSE(net.note->Dirty());

    // Without a label the position is still kept in the note itself.
    Notation bare;
    bare.SetTop(500);
    EXPECT_EQ(bare.Top(), 500);
}

// The order of the items is part of the contract, so names and types are gathered in sheet order
// and compared as whole lists.
TEST(NotationSheet, HasFourteenItemsInOrder)
{
    NoteNet net;
    // Underline and Strikethrough get opposite values, so a sheet that mixed up these neighbours
    // would fail.
    net.note->Underline = false;
    net.note->Strikethrough = true;
    net.note->Alignment = 1;
    const korvale::PropertyItems sheet = net.note->GetProperties();
    QStringList names;
    QList<int> types;
    for (const auto &entry : sheet) {
        names << entry.key;
        types << entry.value->DataType;
    }
    EXPECT_EQ(names, (QStringList{"Caption", "Alignment", "Appearance", "BackStyle", "BorderStyle",
                                  "BackColor", "ForeColor", "Font", "Size", "Bold", "Italics",
                                  "Underline", "Strikethrough", "Tag"}));
    // Read this in step with the names above: the ninth entry, 5, belongs to Size, and the eighth,
    // 0, to Font.
    EXPECT_EQ(types, (QList<int>{3, 5, 5, 5, 5, 17, 17, 0, 5, 7, 7, 7, 7, 0}));
    EXPECT_EQ(sheet.Item(QStringLiteral("Strikethrough"))->Value, QVariant(true));
    EXPECT_EQ(sheet.Item(QStringLiteral("Underline"))->Value, QVariant(false));
    EXPECT_EQ(sheet.Item(QStringLiteral("Alignment"))->Value, QVariant::fromValue(qint16(1)));
    const auto &alignment = *sheet.Item(QStringLiteral("Alignment"));
    // Options are counted from 1 while the stored values start at 0, so the third option, Center,
    // carries the value 2.
    EXPECT_EQ(alignment.Options.KeyAt(3), QStringLiteral("Center"));
    EXPECT_EQ(alignment.Options.Item(3)->Value, QVariant::fromValue(qint16(2)));
    EXPECT_EQ(sheet.Item(QStringLiteral("BorderStyle"))->Options.KeyAt(2),
              QStringLiteral("Fixed Single"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Appearance"))->Options.KeyAt(2), QStringLiteral("3D"));
    EXPECT_EQ(sheet.Item(QStringLiteral("Bold"))->Options.KeyAt(1), QStringLiteral("True"));
    // True comes first in the list of a yes/no item, so the second option is the one holding
    // false.
    EXPECT_EQ(sheet.Item(QStringLiteral("Bold"))->Options.Item(2)->Value, QVariant(false));
    EXPECT_EQ(sheet.Item(QStringLiteral("Size"))->Description, QStringLiteral("Font Size."));
    EXPECT_EQ(sheet.Item(QStringLiteral("Size"))->Value, QVariant::fromValue(qint32(8)));
    EXPECT_TRUE(sheet.Item(QStringLiteral("Size"))->Options.IsEmpty());
}

// Each option's prompt is also its value, and the list must equal what QFontDatabase reports,
// order included.
TEST(NotationSheet, OffersTheFontsOfTheSystemInItsOrder)
{
    NoteNet net;
    const korvale::PropertyItems sheet = net.note->GetProperties();
    const auto &font = *sheet.Item(QStringLiteral("Font"));
    EXPECT_EQ(font.Value.toString(), QStringLiteral("Arial"));
    QStringList prompts;
    for (const auto &option : font.Options) {
        prompts << option.key;
        EXPECT_EQ(option.value->Value.toString(), option.key);
    }
    // Without this an empty list would pass the loop above unchecked.
    EXPECT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts, QFontDatabase::families());
    // Needs the Liberation fonts installed where the tests run.
    EXPECT_TRUE(prompts.contains(QStringLiteral("Liberation Sans")));
}

TEST(NotationSheet, SetPropertyMarksTheNoteAndWorkflowAndDrawsWhateverTheName)
{
    NoteNet net;
    net.note->SetProperty(QStringLiteral("Bold"), true);
    EXPECT_TRUE(net.note->Bold);
    EXPECT_TRUE(net.label->font.bold());
    EXPECT_TRUE(net.note->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());

    // Both flags are cleared so that the next call has to set them again by itself.
    net.note->SetDirty(false);
    net.workflow->SetDirty(false);
    net.note->Caption = QStringLiteral("set directly");
    // Names are matched with their case, so "bold" changes no field and Bold stays true. The call
    // still marks the note and the workflow and draws, which is how the caption set directly above
    // gets to the label.
    net.note->SetProperty(QStringLiteral("bold"), false);
    EXPECT_TRUE(net.note->Bold);
    EXPECT_TRUE(net.note->Dirty());
    EXPECT_TRUE(net.workflow->Dirty());
    EXPECT_EQ(net.label->caption, QStringLiteral("set directly"));

    // Text that holds a number is converted to the field's type, here "14" to 14.
    net.note->SetProperty(QStringLiteral("Size"), QStringLiteral("14"));
    net.note->SetProperty(QStringLiteral("Alignment"), 2);
    net.note->SetProperty(QStringLiteral("BackColor"), 255);
    net.note->SetProperty(QStringLiteral("Tag"), QStringLiteral("t"));
    EXPECT_EQ(net.note->Size, 14);
    EXPECT_EQ(net.note->Alignment, 2);
    EXPECT_EQ(net.note->BackColor, 255);
    EXPECT_EQ(net.note->Tag, QStringLiteral("t"));
    EXPECT_EQ(net.label->font.pointSize(), 14);

    // The conversion fails before the field is written, so Size keeps its 14.
    EXPECT_EQ(ErrorNumberOf([&] { net.note->SetProperty(QStringLiteral("Size"), "big"); }),
              korvale::ErrorNumber::TypeMismatch);
    EXPECT_EQ(net.note->Size, 14);

    // The value is stored before the missing workflow raises the error; a caller that catches it
    // finds the caption already changed.
    Notation loose;
    EXPECT_EQ(ErrorNumberOf([&] { loose.SetProperty(QStringLiteral("Caption"), "x"); }),
              korvale::ErrorNumber::ObjectVariableNotSet);
    EXPECT_EQ(loose.Caption, QStringLiteral("x"));
}

// The items carry the same names and types as those of GetProperties, so a sheet can be edited and
// handed back.
TEST(NotationSheet, SetPropertiesAppliesEveryItemAndRedrawsEachTime)
{
    NoteNet net;
    korvale::PropertyItems items;
    korvale::AddPropertyItem(items, QStringLiteral("Caption"), 3, QStringLiteral("Hi"));
    korvale::AddPropertyItem(items, QStringLiteral("Italics"), 7, true);
    net.note->SetProperties(items);
    EXPECT_EQ(net.label->caption, QStringLiteral("Hi"));
    EXPECT_TRUE(net.label->font.italic());
    EXPECT_TRUE(net.note->Dirty());
}

TEST(NotationClone, CopiesTheLookTextPlaceAndSize)
{
    NoteNet net;
    Notation &note = *net.note;
    // The numbers differ from field to field where they can, so two fields swapped in Clone would
    // be noticed.
    note.Alignment = 1;
    note.Appearance = 1;
    note.BackColor = 5;
    note.BackStyle = 1;
    note.BorderStyle = 1;
    note.ForeColor = 6;
    note.Font = QStringLiteral("Liberation Mono");
    note.Size = 11;
    note.Underline = true;
    note.Strikethrough = true;
    note.Bold = true;
    note.Italics = true;
    note.Caption = QStringLiteral("Text");
    note.Tag = QStringLiteral("tag");
    note.SetTop(10);
    note.SetLeft(20);
    note.SetWidth(30);
    note.SetHeight(40);
    // Set only to show that Clone leaves them behind.
    note.RecId = 8;
    note.Protected = true;

    const auto copy = note.Clone();
    EXPECT_EQ(copy->Alignment, 1);
    EXPECT_EQ(copy->Appearance, 1);
    EXPECT_EQ(copy->BackColor, 5);
    EXPECT_EQ(copy->BackStyle, 1);
    EXPECT_EQ(copy->BorderStyle, 1);
    EXPECT_EQ(copy->ForeColor, 6);
    EXPECT_EQ(copy->Font, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(copy->Size, 11);
    EXPECT_TRUE(copy->Underline && copy->Strikethrough && copy->Bold && copy->Italics);
    EXPECT_EQ(copy->Caption, QStringLiteral("Text"));
    EXPECT_EQ(copy->Tag, QStringLiteral("tag"));
    EXPECT_EQ(copy->Top(), 10);
    EXPECT_EQ(copy->Left(), 20);
    EXPECT_EQ(copy->Width(), 30);
    EXPECT_EQ(copy->Height(), 40);
    // The copy belongs nowhere yet: it is marked as changed but has no key, row id, workflow or
    // label. Whoever clones a note must supply these before using it as part of a workflow.
    EXPECT_TRUE(copy->Dirty());
    EXPECT_EQ(copy->Key, QString());
    EXPECT_EQ(copy->RecId, 0);
    EXPECT_FALSE(copy->Protected);
    EXPECT_EQ(copy->Workflow, nullptr);
    EXPECT_EQ(copy->TextControl, nullptr);
}

// Bold is given as -1 and Italics as 0, since a row may hold a truth value as a number; anything
// but 0 counts as true here.
TEST(NotationAssignValues, ReadsTheRowAndANullCaptionAsEmpty)
{
    NoteNet net;
    const QVariantMap row{{"Id", 4},
                          {"WorkflowId", 1},
                          {"Caption", QVariant(QMetaType::fromType<QString>())},
                          {"Tag", "t"},
                          {"Top", 100},
                          {"Left", 200},
                          {"Height", 300},
                          {"Width", 400},
                          {"BackColor", 16777215},
                          {"ForeColor", 0},
                          {"Font", "Arial"},
                          {"Size", 9},
                          {"Underline", false},
                          {"Strikethrough", true},
                          {"Bold", -1},
                          {"Italics", 0},
                          {"Alignment", 2},
                          {"Appearance", 0},
                          {"BackStyle", 1},
                          {"BorderStyle", 1},
                          {"Protected", true}};
    net.note->AssignValues(RowValues(row));
    EXPECT_EQ(net.note->RecId, 4);
    EXPECT_EQ(net.note->Caption, QString());
    EXPECT_EQ(net.note->Tag, QStringLiteral("t"));
    EXPECT_EQ(net.note->Top(), 100);
    EXPECT_EQ(net.note->Left(), 200);
    EXPECT_EQ(net.note->Height(), 300);
    EXPECT_EQ(net.note->Width(), 400);
    EXPECT_EQ(net.note->BackColor, 16777215);
    EXPECT_EQ(net.note->Size, 9);
    EXPECT_TRUE(net.note->Strikethrough);
    EXPECT_TRUE(net.note->Bold);
    EXPECT_FALSE(net.note->Italics);
    EXPECT_EQ(net.note->Alignment, 2);
    EXPECT_EQ(net.note->BackStyle, 1);
    // The row says true, yet Protected is not taken from it.
    EXPECT_FALSE(net.note->Protected);
    EXPECT_FALSE(net.note->Dirty());
    EXPECT_EQ(net.label->top, 0); // no label change

    // Caption may be Null and is read as empty, but a Null font is an error, so the two must not
    // be read in the same way.
    QVariantMap nullFont = row;
    nullFont["Font"] = QVariant(QMetaType::fromType<QString>());
    EXPECT_EQ(ErrorNumberOf([&] { net.note->AssignValues(RowValues(nullFont)); }),
              korvale::ErrorNumber::InvalidUseOfNull);
}

} // namespace
