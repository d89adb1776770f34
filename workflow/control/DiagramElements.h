#pragma once

#include "workflow/control/DiagramElement.h"
#include "workflow/control/Pictures.h"
#include "workflow/model/Canvas.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTreeWidget>

// The kinds of element of the diagram canvas, each the canvas' form of an element the model
// draws on (Canvas.h). Positions and sizes are twips on the canvas; colours 0x00BBGGRR.
namespace plxr {

// The members of the model's element interface that every kind answers alike.
template <typename Interface> class Element : public Interface, public DiagramElement
{
public:
    bool Visible() const override { return DiagramElement::Visible(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    QString Tag() const override { return DiagramElement::Tag(); }
    void SetTag(const QString &tag) override { setTag(tag); }
    void BringToFront() override { raise(); }

protected:
    using DiagramElement::DiagramElement;
};

// An element that takes a rectangle of the canvas.
template <typename Interface> class BoxElement : public Element<Interface>
{
public:
    float Left() const override { return m_left; }
    void SetLeft(float left) override { set(m_left, left); }
    float Top() const override { return m_top; }
    void SetTop(float top) override { set(m_top, top); }
    float Width() const override { return m_width; }
    void SetWidth(float width) override { set(m_width, width); }
    float Height() const override { return m_height; }
    void SetHeight(float height) override { set(m_height, height); }
    QRectF Bounds() const override { return {m_left, m_top, m_width, m_height}; }

protected:
    using Element<Interface>::Element;

    virtual void moved() {}

private:
    void set(float &field, float value)
    {
        if (field == value)
            return;
        field = value;
        moved();
        this->changed();
    }

    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

// A picture: a node, a connector, a bend-point handle (a small square of its own when it has
// no picture), a roles expander. Taking a picture takes its size.
class ImageElement final : public BoxElement<CanvasImage>
{
public:
    ImageElement(DiagramCanvas &canvas, ElementArray &array);

    // Shows the picture of the list under the key; a list that is not the control's kind of
    // picture list leaves the element without one (it still names the key).
    void SetPicture(const PictureList &list, const QString &key) override;
    QString PictureKey() const { return m_pictureKey; }
    qint16 BorderStyle() const override { return m_border; }
    void SetBorderStyle(qint16 style) override;
    // Whether host objects may be dropped on the picture (the control's ContentsEnabled when the
    // element was made).
    bool AcceptsDrops = false;

    // Takes the template's size, picture and drop acceptance.
    void CopyLook(const ImageElement &model);
    void Paint(QPainter &painter, const CanvasMapping &mapping) const override;

private:
    Pictures::Picture m_picture;
    QString m_pictureKey;
    qint16 m_border = 0;
    mutable QPixmap m_pixmap;
};

// A text: a caption, a token count, an arc's guard or weight, a note. Its text wraps within its
// width and is cut at its edges.
class LabelElement final : public BoxElement<CanvasLabel>
{
public:
    LabelElement(DiagramCanvas &canvas, ElementArray &array);

    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override;
    QFont Font() const override { return m_font; }
    void SetFont(const QFont &font) override;
    qint16 Alignment() const override { return m_alignment; }
    void SetAlignment(qint16 alignment) override;
    qint16 Appearance() const override { return m_appearance; }
    void SetAppearance(qint16 appearance) override;
    qint16 BackStyle() const override { return m_backStyle; }
    void SetBackStyle(qint16 style) override;
    qint16 BorderStyle() const override { return m_border; }
    void SetBorderStyle(qint16 style) override;
    qint32 BackColor() const override { return m_backColor; }
    void SetBackColor(qint32 color) override;
    qint32 ForeColor() const override { return m_foreColor; }
    void SetForeColor(qint32 color) override;

    // Takes the template's size, font, alignment, look and colours; its caption stays empty.
    void CopyLook(const LabelElement &model);
    void Paint(QPainter &painter, const CanvasMapping &mapping) const override;

private:
    template <typename T> void set(T &field, const T &value);

    QString m_caption;
    QFont m_font;
    qint16 m_alignment = 0;
    qint16 m_appearance = 0;
    qint16 m_backStyle = 0;
    qint16 m_border = 0;
    qint32 m_backColor = 0xFFFFFF;
    qint32 m_foreColor = 0;
    // The font as painted on a device of that logical resolution (0: not made yet).
    mutable QFont m_shownFont;
    mutable int m_shownFontDpi = 0;
};

// A straight line: one segment of an arc. Sloped lines are antialiased; lines along an axis
// cover whole device pixels.
class LineElement final : public Element<CanvasLine>
{
public:
    LineElement(DiagramCanvas &canvas, ElementArray &array);

    float X1() const override { return m_x1; }
    void SetX1(float x) override { set(m_x1, x); }
    float Y1() const override { return m_y1; }
    void SetY1(float y) override { set(m_y1, y); }
    float X2() const override { return m_x2; }
    void SetX2(float x) override { set(m_x2, x); }
    float Y2() const override { return m_y2; }
    void SetY2(float y) override { set(m_y2, y); }
    qint16 BorderWidth() const override { return m_width; }
    void SetBorderWidth(qint16 width) override { set(m_width, width); }
    qint32 BorderColor() const override { return m_color; }
    void SetBorderColor(qint32 color) override { set(m_color, color); }

    QRectF Bounds() const override;
    void Paint(QPainter &painter, const CanvasMapping &mapping) const override;

private:
    template <typename T> void set(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }

    float m_x1 = 0;
    float m_y1 = 0;
    float m_x2 = 0;
    float m_y2 = 0;
    qint16 m_width = 1;
    qint32 m_color = 0;
};

// A tree on the canvas: the roles tree of a transition, a tree widget lying over the canvas at
// the element's place. It accepts any drop; its presses, node clicks and drops reach the
// canvas' signals (ElementMouse, NodeClick, Dropped) with the element. Its nodes carry their
// keys as Qt::UserRole data.
class TreeElement final : public BoxElement<CanvasBox>
{
public:
    TreeElement(DiagramCanvas &canvas, ElementArray &array);
    ~TreeElement() override;

    // Shows or hides the tree's widget with the element.
    void SetVisible(bool visible) override;
    // The tree's widget; null once the canvas is gone.
    QTreeWidget *Tree() const { return m_tree; }
    // Puts the widget at the element's place on the canvas as it now shows.
    void Place(const CanvasMapping &mapping);
    // Sizes the element to its nodes: as wide as the widest caption with its picture (at
    // least MinimumWidth pixels), as high as its nodes up to MaximumRows of them (one row when
    // empty), with a scroll bar beyond that.
    void FitToNodes();
    static constexpr int MinimumWidth = 80;
    static constexpr int MaximumRows = 8;

    void Paint(QPainter &painter, const CanvasMapping &mapping) const override;

private:
    void moved() override;

    QPointer<QTreeWidget> m_tree;
};

} // namespace plxr
