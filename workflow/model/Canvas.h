#pragma once

#include <QString>

// What the net model needs of the diagram control's canvas. The control implements these
// with its widgets; the model only names picture keys and captions, so it stays free of the
// widget library and is tested with fakes.
namespace plxr {

// A picture list of the control: pictures stored under keys.
class PictureList
{
public:
    virtual ~PictureList() = default;
    virtual bool Contains(const QString &key) const = 0;
};

// One element of the canvas that shows part of a net object. The control makes the element
// and hands it to the object, which owns it from then on: destroying the element takes it
// off the canvas, so an object that goes takes its elements with it.
class CanvasElement
{
public:
    virtual ~CanvasElement() = default;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// A picture on the canvas: a node or a connector.
class CanvasImage : public CanvasElement
{
public:
    // Shows the picture stored under the key in the list; the caller has checked that the
    // list holds the key (ShowPicture).
    virtual void SetPicture(const PictureList &list, const QString &key) = 0;
};

// A text on the canvas: a caption or a token count.
class CanvasLabel : public CanvasElement
{
public:
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
};

// Shows the picture of the list under the key on the image. A missing list raises the
// object-not-set Error, a key the list lacks the picture list's "Element not found" Error
// (35601); the image keeps its picture then.
void ShowPicture(CanvasImage &image, const PictureList *list, const QString &key);

} // namespace plxr
