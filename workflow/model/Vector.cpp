/*
 * Keeps a segment's geometry and look in its own fields and mirrors each change to the canvas line
 * when there is one. Values set before the line exists wait in the fields; Draw then sends the
 * ends and colour. Name, selection and properties are passed on to the arc.
 */
#include "workflow/model/Vector.h"

#include "workflow/model/Arc.h"
#include "workflow/model/Plexaran.h"

namespace plxr {

Vector::Vector() = default;

Vector::~Vector() = default;

plxr::Arc &Vector::arc() const
{
    // QPointer turns null when the arc is destroyed, so this also catches a segment that outlived
    // its arc.
    if (!Arc)
        throw ObjectNotSetError();
    return *Arc;
}

QString Vector::Name() const
{
    return arc().Name();
}

void Vector::SetX1(float x)
{
    m_x1 = x;
    if (LineControl)
        LineControl->SetX1(x);
}

void Vector::SetY1(float y)
{
    m_y1 = y;
    if (LineControl)
        LineControl->SetY1(y);
}

void Vector::SetX2(float x)
{
    m_x2 = x;
    if (LineControl)
        LineControl->SetX2(x);
}

void Vector::SetY2(float y)
{
    m_y2 = y;
    if (LineControl)
        LineControl->SetY2(y);
}

void Vector::SetLineWidth(qint16 width)
{
    // Widths of 0 or below become 1, and the line gets the corrected value.
    m_lineWidth = std::max<qint16>(width, 1);
    if (LineControl)
        LineControl->SetBorderWidth(m_lineWidth);
}

void Vector::SetVisible(bool visible)
{
    m_visible = visible;
    if (LineControl)
        LineControl->SetVisible(visible);
}

bool Vector::Selected() const
{
    return arc().Selected();
}

void Vector::SetSelected(bool selected)
{
    arc().SetSelected(selected);
}

void Vector::SetDirty(bool dirty)
{
    m_dirty = dirty;
    // Only true travels up; clearing a segment leaves its arc's flag alone.
    if (dirty && Arc)
        Arc->SetDirty(true);
}

void Vector::Setfocus()
{
    SetLineWidth(3);
}

void Vector::Draw()
{
    if (!LineControl)
        throw ObjectNotSetError();
    LineControl->SetX1(m_x1);
    LineControl->SetY1(m_y1);
    LineControl->SetX2(m_x2);
    LineControl->SetY2(m_y2);
    LineControl->SetBorderColor(ForeColor);
}

korvale::PropertyItems Vector::GetProperties()
{
    return arc().GetProperties();
}

void Vector::SetProperties(const korvale::PropertyItems &pCol)
{
    arc().SetProperties(pCol);
}

QVariant Vector::SetProperty(const QString &pstrPropName, const QVariant &pvarValue)
{
    return arc().SetProperty(pstrPropName, pvarValue);
}

} // namespace plxr
