#pragma once

#include "core/PropertySheet.h"
#include "workflow/PlexaranExport.h"
#include "workflow/model/Canvas.h"
#include "workflow/model/Forward.h"
#include "workflow/model/Object.h"

#include <QPointer>
#include <QString>

namespace plxr {

// One straight segment of an arc's line, from (X1, Y1) to (X2, Y2) in twips; an arc's
// segments are chained from source to target. While it has its line on the canvas every
// change of an end moves the line at once. Its property sheet, name and selection are its
// arc's. Held by the workflow's Vectors; a segment that goes takes its line with it.
class PLEXARAN_EXPORT Vector final : public Object, public korvale::PropertySheet
{
public:
    Vector();
    ~Vector() override;

    // "Vector" and a number; also the Tag of its line.
    QString Key;
    QString Tag;
    // The segment's line, given by the diagram control when it lays the arc out (or by the
    // arc when it splits a segment).
    std::unique_ptr<CanvasLine> LineControl;
    // The previous and the next segment of the chain; none at the ends.
    std::weak_ptr<Vector> InVector;
    std::weak_ptr<Vector> OutVector;
    QPointer<plxr::Arc> Arc;
    // Line colour, black unless set.
    qint32 ForeColor = 0;
    // Not stored: segments have no key of their own in the database.
    qint32 RecId = 0;

    QString Class() const override { return QStringLiteral("PLXR.Vector.1"); }
    // The arc's name; a segment without an arc raises the object-not-set Error, as do the
    // members below that go to the arc.
    QString Name() const;

    float X1() const { return m_x1; }
    void SetX1(float x);
    float Y1() const { return m_y1; }
    void SetY1(float y);
    float X2() const { return m_x2; }
    void SetX2(float x);
    float Y2() const { return m_y2; }
    void SetY2(float y);
    // Thickness of the line in pixels, at least 1.
    qint16 LineWidth() const { return m_lineWidth; }
    void SetLineWidth(qint16 width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Selecting a segment selects its whole arc.
    bool Selected() const;
    void SetSelected(bool selected);
    // Marking a segment dirty marks its arc.
    bool Dirty() const override { return m_dirty; }
    void SetDirty(bool dirty) override;

    // The segment as the diagram's current element: 3 pixels wide.
    void Setfocus();
    // Puts both ends and the colour on the line; without a line the object-not-set Error.
    void Draw();

    korvale::PropertyItems GetProperties() override;
    void SetProperties(const korvale::PropertyItems &pCol) override;
    QVariant SetProperty(const QString &pstrPropName, const QVariant &pvarValue) override;

private:
    plxr::Arc &arc() const;

    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    qint16 m_lineWidth = 1;
    bool m_visible = true;
    bool m_dirty = false;
};

} // namespace plxr
