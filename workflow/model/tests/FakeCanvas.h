#pragma once

#include "workflow/model/Canvas.h"

#include <QSet>

namespace plxr::testing {

// Canvas elements that remember what they show. Every fake counts the elements alive, so a
// test sees an element leave the canvas with its object.
struct FakeCount
{
    // The counter is a local static of an inline function, so the kinds of fake share one number
    // across all test sources that include this header. It is a plain int, without locking.
    static int &Alive()
    {
        static int alive = 0;
        return alive;
    }
    FakeCount() { ++Alive(); }
    // Deleting the copy constructor also keeps the compiler from adding a move constructor, so no
    // element can come to life without being counted, which would let the destructor take the
    // count below the truth.
    FakeCount(const FakeCount &) = delete;
    ~FakeCount() { --Alive(); }
};

// Base is the canvas interface to implement; a fake can therefore be held through a pointer to
// that interface and still carry the fields below.
template <typename Base> class FakeElement : public Base, public FakeCount
{
public:
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    QString Tag() const override { return tag; }
    void SetTag(const QString &t) override { tag = t; }
    void BringToFront() override { ++fronts; }

    bool visible = false;
    QString tag;
    // Counts the calls to BringToFront; no stacking order between elements is kept.
    int fronts = 0;
};

template <typename Base> class FakeBox : public FakeElement<Base>
{
public:
    float Left() const override { return left; }
    void SetLeft(float v) override { left = v; }
    float Top() const override { return top; }
    void SetTop(float v) override { top = v; }
    float Width() const override { return width; }
    void SetWidth(float v) override { width = v; }
    float Height() const override { return height; }
    void SetHeight(float v) override { height = v; }

    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

class FakeImage final : public FakeBox<CanvasImage>
{
public:
    FakeImage() = default;
    // The size fields belong to a base class, so they are assigned in the body and cannot stand in
    // the initializer list. The position stays at (0, 0) until set.
    FakeImage(float w, float h)
    {
        width = w;
        height = h;
    }
    // Keeps only the key and does not ask the list whether it holds it, so an unknown key is
    // recorded like any other.
    void SetPicture(const PictureList &, const QString &key) override { picture = key; }
    qint16 BorderStyle() const override { return border; }
    void SetBorderStyle(qint16 style) override { border = style; }

    QString picture;
    qint16 border = 0;
};

class FakeLabel final : public FakeBox<CanvasLabel>
{
public:
    QString Caption() const override { return caption; }
    void SetCaption(const QString &c) override { caption = c; }
    QFont Font() const override { return font; }
    void SetFont(const QFont &f) override { font = f; }
    qint16 Alignment() const override { return alignment; }
    void SetAlignment(qint16 v) override { alignment = v; }
    qint16 Appearance() const override { return appearance; }
    void SetAppearance(qint16 v) override { appearance = v; }
    qint16 BackStyle() const override { return backStyle; }
    void SetBackStyle(qint16 v) override { backStyle = v; }
    qint16 BorderStyle() const override { return border; }
    void SetBorderStyle(qint16 v) override { border = v; }
    qint32 BackColor() const override { return backColor; }
    void SetBackColor(qint32 v) override { backColor = v; }
    qint32 ForeColor() const override { return foreColor; }
    void SetForeColor(qint32 v) override { foreColor = v; }

    QString caption;
    QFont font{QStringLiteral("Arial"), 8};
    qint16 alignment = 0;
    qint16 appearance = 0;
    qint16 backStyle = 0;
    qint16 border = 0;
    qint32 backColor = 0;
    qint32 foreColor = 0;
};

// Described by two end points instead of a box; width here is the thickness of the stroke, not an
// extent.
class FakeLine final : public FakeElement<CanvasLine>
{
public:
    float X1() const override { return x1; }
    void SetX1(float v) override { x1 = v; }
    float Y1() const override { return y1; }
    void SetY1(float v) override { y1 = v; }
    float X2() const override { return x2; }
    void SetX2(float v) override { x2 = v; }
    float Y2() const override { return y2; }
    void SetY2(float v) override { y2 = v; }
    qint16 BorderWidth() const override { return width; }
    void SetBorderWidth(qint16 v) override { width = v; }
    qint32 BorderColor() const override { return color; }
    void SetBorderColor(qint32 v) override { color = v; }

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    qint16 width = 1;
    qint32 color = 0;
};

class FakePictures final : public PictureList
{
public:
    bool Contains(const QString &key) const override { return keys.contains(key); }
    // Public and changeable, so a test can take a key out to play a missing picture.
    QSet<QString> keys{QStringLiteral("Place"),          QStringLiteral("PlaceGreen"),
                       QStringLiteral("Transition"),     QStringLiteral("TransitionEnabled"),
                       QStringLiteral("InputTop"),       QStringLiteral("InputRight"),
                       QStringLiteral("InputBottom"),    QStringLiteral("InputLeft"),
                       QStringLiteral("OutputVertical"), QStringLiteral("OutputHorizontal")};
};

// The element a unique_ptr holds, as its fake.
template <typename Fake, typename Element> Fake &fake(const std::unique_ptr<Element> &element)
{
    // The cast is unchecked: the pointer must be set and Fake must be the type really created, as
    // in fake<FakeImage>(connector) after make_unique<FakeImage>. Anything else is undefined
    // behaviour.
    return static_cast<Fake &>(*element);
}

} // namespace plxr::testing
