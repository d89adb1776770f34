#include "workflow/model/Conversions.h"
#include "workflow/model/Notation.h"
#include "workflow/model/Plexaran.h"
#include "workflow/model/Row.h"
#include "workflow/model/Workflow.h"

#include <QFontDatabase>

// The note's property sheet, its copy and its loader.
namespace plxr {

namespace {

void addStyleOptions(korvale::PropertyItem &item, std::initializer_list<const char *> prompts)
{
    qint16 value = 0;
    for (const char *prompt : prompts)
        item.AddOption(QString::fromLatin1(prompt), value++);
}

void addFlagOptions(korvale::PropertyItem &item)
{
    item.AddOption(QStringLiteral("True"), true);
    item.AddOption(QStringLiteral("False"), false);
}

} // namespace

korvale::PropertyItems Notation::GetProperties()
{
    using korvale::AddPropertyItem;
    namespace Type = korvale::PropertyType;
    korvale::PropertyItems sheet;
    AddPropertyItem(sheet, QStringLiteral("Caption"), Type::LongText, Caption,
                    QStringLiteral("Note text."));
    const auto style = [&sheet](const QString &name, qint16 value, const QString &description,
                                std::initializer_list<const char *> prompts) {
        addStyleOptions(AddPropertyItem(sheet, name, Type::Choice, value, description), prompts);
    };
    style(QStringLiteral("Alignment"), Alignment, QStringLiteral("Text alignment."),
          {"Left", "Right", "Center"});
    style(QStringLiteral("Appearance"), Appearance,
          QStringLiteral("Flat or three-dimensional look."), {"Flat", "3D"});
    style(QStringLiteral("BackStyle"), BackStyle, QStringLiteral("Back style."),
          {"Transparent", "Opaque"});
    style(QStringLiteral("BorderStyle"), BorderStyle, QStringLiteral("Border style."),
          {"None", "Fixed Single"});
    AddPropertyItem(sheet, QStringLiteral("BackColor"), Type::Color, BackColor,
                    QStringLiteral("Background color."));
    AddPropertyItem(sheet, QStringLiteral("ForeColor"), Type::Color, ForeColor,
                    QStringLiteral("Text color."));
    auto &font = AddPropertyItem(sheet, QStringLiteral("Font"), Type::Text, Font,
                                 QStringLiteral("Font name."));
    for (const QString &family : QFontDatabase::families())
        if (!font.Options.Contains(family))
            font.AddOption(family, family);
    AddPropertyItem(sheet, QStringLiteral("Size"), Type::Choice, Size,
                    QStringLiteral("Font Size."));
    const auto flag = [&sheet](const QString &name, bool value, const QString &description) {
        addFlagOptions(AddPropertyItem(sheet, name, Type::YesNo, value, description));
    };
    flag(QStringLiteral("Bold"), Bold, QStringLiteral("Use bold font face."));
    flag(QStringLiteral("Italics"), Italics, QStringLiteral("Use italics."));
    flag(QStringLiteral("Underline"), Underline, QStringLiteral("Underline text."));
    flag(QStringLiteral("Strikethrough"), Strikethrough, QStringLiteral("Strike out text."));
    AddPropertyItem(sheet, QStringLiteral("Tag"), Type::Text, Tag);
    return sheet;
}

void Notation::SetProperties(const korvale::PropertyItems &pcolProperties)
{
    for (const auto &entry : pcolProperties)
        SetProperty(entry.value->Name, entry.value->Value);
}

QVariant Notation::SetProperty(const QString &pstrPropName, const QVariant &pvarValue)
{
    const QString &name = pstrPropName;
    const QVariant &value = pvarValue;
    if (name == QLatin1String("Alignment"))
        Alignment = ToInteger(value);
    else if (name == QLatin1String("Appearance"))
        Appearance = ToInteger(value);
    else if (name == QLatin1String("BackStyle"))
        BackStyle = ToInteger(value);
    else if (name == QLatin1String("BorderStyle"))
        BorderStyle = ToInteger(value);
    else if (name == QLatin1String("BackColor"))
        BackColor = ToLong(value);
    else if (name == QLatin1String("ForeColor"))
        ForeColor = ToLong(value);
    else if (name == QLatin1String("Size"))
        Size = ToLong(value);
    else if (name == QLatin1String("Font"))
        Font = ToText(value);
    else if (name == QLatin1String("Caption"))
        Caption = ToText(value);
    else if (name == QLatin1String("Tag"))
        Tag = ToText(value);
    else if (name == QLatin1String("Underline"))
        Underline = ToBoolean(value);
    else if (name == QLatin1String("Strikethrough"))
        Strikethrough = ToBoolean(value);
    else if (name == QLatin1String("Bold"))
        Bold = ToBoolean(value);
    else if (name == QLatin1String("Italics"))
        Italics = ToBoolean(value);
    m_dirty = true;
    if (!Workflow)
        throw ObjectNotSetError();
    Workflow->SetDirty(true);
    Draw();
    return {};
}

std::shared_ptr<Notation> Notation::Clone() const
{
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
    Caption = ToTextOrEmpty(row.Value(QStringLiteral("Caption")));
    Tag = ToText(row.Value(QStringLiteral("Tag")));
    m_top = ToLong(row.Value(QStringLiteral("Top")));
    m_left = ToLong(row.Value(QStringLiteral("Left")));
    m_height = ToLong(row.Value(QStringLiteral("Height")));
    m_width = ToLong(row.Value(QStringLiteral("Width")));
}

} // namespace plxr
