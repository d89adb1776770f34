#pragma once

#include "workflow/PlexaranExport.h"

#include <QFont>
#include <QString>

// What the net model needs of the diagram control's canvas. The control implements these
// with its widgets; the model only names picture keys, positions and captions, so it stays
// free of the widget library and is tested with fakes. Positions and sizes are twips on the
// canvas; colours are 0x00BBGGRR values.
namespace plxr {

// A picture list of the control: pictures stored under keys.
class PLEXARAN_EXPORT PictureList
{
public:
    virtual ~PictureList() = default;
    virtual bool Contains(const QString &key) const = 0;
};

// One element of the canvas that shows part of a net object. The control makes the element
// and hands it to the object, which owns it from then on: destroying the element takes it
// off the canvas, so an object that goes takes its elements with it. The Tag holds the key
// of the object the element belongs to.
class PLEXARAN_EXPORT CanvasElement
{
public:
    virtual ~CanvasElement() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString &tag) = 0;
    // Puts the element in front of every other element of the canvas.
    virtual void BringToFront() = 0;
};

// An element that takes a rectangle of the canvas: a picture, a label, a tree.
class PLEXARAN_EXPORT CanvasBox : public CanvasElement
{
public:
    virtual float Left() const = 0;
    virtual void SetLeft(float left) = 0;
    virtual float Top() const = 0;
    virtual void SetTop(float top) = 0;
    virtual float Width() const = 0;
    virtual void SetWidth(float width) = 0;
    virtual float Height() const = 0;
    virtual void SetHeight(float height) = 0;
};

// A picture on the canvas: a node, a connector, a bend-point handle, a roles expander. Its
// size is the size of its picture.
class PLEXARAN_EXPORT CanvasImage : public CanvasBox
{
public:
    // Shows the picture stored under the key in the list; the caller has checked that the
    // list holds the key (ShowPicture).
    virtual void SetPicture(const PictureList &list, const QString &key) = 0;
    // 0 no border, 1 a single line: how a selected node shows.
    virtual qint16 BorderStyle() const = 0;
    virtual void SetBorderStyle(qint16 style) = 0;
};

// A text on the canvas: a caption, a token count, an arc's guard or weight, a note.
class PLEXARAN_EXPORT CanvasLabel : public CanvasBox
{
public:
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont &font) = 0;
    // 0 left, 1 right, 2 centred.
    virtual qint16 Alignment() const = 0;
    virtual void SetAlignment(qint16 alignment) = 0;
    // 0 flat, 1 three-dimensional.
    virtual qint16 Appearance() const = 0;
    virtual void SetAppearance(qint16 appearance) = 0;
    // 0 transparent, 1 opaque.
    virtual qint16 BackStyle() const = 0;
    virtual void SetBackStyle(qint16 style) = 0;
    // 0 no border, 1 a single line.
    virtual qint16 BorderStyle() const = 0;
    virtual void SetBorderStyle(qint16 style) = 0;
    virtual qint32 BackColor() const = 0;
    virtual void SetBackColor(qint32 color) = 0;
    virtual qint32 ForeColor() const = 0;
    virtual void SetForeColor(qint32 color) = 0;
};

// A straight line on the canvas: one segment of an arc.
class PLEXARAN_EXPORT CanvasLine : public CanvasElement
{
public:
    virtual float X1() const = 0;
    virtual void SetX1(float x) = 0;
    virtual float Y1() const = 0;
    virtual void SetY1(float y) = 0;
    virtual float X2() const = 0;
    virtual void SetX2(float x) = 0;
    virtual float Y2() const = 0;
    virtual void SetY2(float y) = 0;
    // Thickness in pixels.
    virtual qint16 BorderWidth() const = 0;
    virtual void SetBorderWidth(qint16 width) = 0;
    virtual qint32 BorderColor() const = 0;
    virtual void SetBorderColor(qint32 color) = 0;
};

// Shows the picture of the list under the key on the image. A missing list raises the
// object-not-set Error, a key the list lacks "Element not found" (35601); the image keeps its
// picture then.
PLEXARAN_EXPORT void ShowPicture(CanvasImage &image, const PictureList *list, const QString &key);

} // namespace plxr
