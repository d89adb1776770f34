/*
 * Shows a text note on its label: the fields hold the note's state and Draw writes its look, place
 * and text onto the label in one go. The setters for position, size and selection also reach the
 * label at once, while changes to the public fields wait for the next Draw. Visibility is the
 * exception: it is kept in the label alone.
 */
#include "workflow/model/Notation.h"

#include <QFont>

namespace plxr {

Notation::Notation() = default;

Notation::~Notation() = default;

QString Notation::Name() const
{
    return Key.mid(8);
}

void Notation::Draw()
{
    if (!TextControl)
        return;
    CanvasLabel &label = *TextControl;
    label.SetAlignment(Alignment);
    label.SetAppearance(Appearance);
    label.SetBackStyle(BackStyle);
    label.SetBorderStyle(BorderStyle);
    label.SetLeft(float(m_left));
    label.SetTop(float(m_top));
    label.SetWidth(float(m_width));
    label.SetHeight(float(m_height));
    QFont font = label.Font();
    // The label's family is stored in the note, so the note keeps that font from then on, even on
    // another label.
    if (Font.isEmpty())
        Font = font.family();
    else
        font.setFamily(Font);
    // A size of no points cannot be shown: the label keeps its own.
    if (Size > 0)
        font.setPointSize(Size);
    font.setStrikeOut(Strikethrough);
    font.setUnderline(Underline);
    font.setBold(Bold);
    font.setItalic(Italics);
    label.SetFont(font);
    label.SetBackColor(BackColor);
    label.SetForeColor(ForeColor);
    label.SetCaption(Caption);
}

bool Notation::Visible() const
{
    return TextControl && TextControl->Visible();
}

void Notation::SetVisible(bool pblnVisible)
{
    if (TextControl)
        TextControl->SetVisible(pblnVisible);
}

void Notation::SetSelected(bool pblnSelected)
{
    // Deselecting brings back the note's own BorderStyle; a note whose own border is 1 looks the
    // same either way.
    if (TextControl)
        TextControl->SetBorderStyle(pblnSelected ? qint16(1) : BorderStyle);
    m_selected = pblnSelected;
}

void Notation::SetTop(qint32 plngTop)
{
    m_top = plngTop;
    if (TextControl)
        TextControl->SetTop(float(plngTop));
}

void Notation::SetLeft(qint32 plngLeft)
{
    m_left = plngLeft;
    if (TextControl)
        TextControl->SetLeft(float(plngLeft));
}

void Notation::SetHeight(qint32 plngHeight)
{
    m_height = plngHeight;
    if (TextControl)
        TextControl->SetHeight(float(plngHeight));
}

void Notation::SetWidth(qint32 plngWidth)
{
    m_width = plngWidth;
    if (TextControl)
        TextControl->SetWidth(float(plngWidth));
}

} // namespace plxr
