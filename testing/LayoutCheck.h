#pragma once

#include <QFont>
#include <QStringList>
#include <ostream>

class QWidget;

namespace korvale::testing {

// What a person would trip over in a window as it is laid out now: a window that does not lie
// whole on its screen's free area; a label, button, check box or group-box caption whose text
// does not fit, and a caption in a list or table cell (every column but the last); a visible
// control that lies on another one that does not hold it; and a control cut off by the edge,
// frame or caption of what holds it. One line a problem, naming the control; empty when all
// is well. Plain holders (borderless frames and widgets) show nothing of their own, so only
// what they hold is checked; a picture filling its parent is a background, and a label that
// lets the mouse through is a caption written onto what lies under it. The inner parts of
// composite controls (scroll areas, lists, spin and combo boxes, tab bars) are Qt's own and
// are not checked; the current page of a tab widget and the content of a scroll area are.
QStringList LayoutProblems(const QWidget &window);

// Shows the window, lets its layouts settle and returns its layout problems.
QStringList ShownLayoutProblems(QWidget &window);

// The application font for as long as it lives, at a point size (0 keeps the size the
// platform gives); the font before is restored at the end.
class ApplicationFontSize
{
public:
    explicit ApplicationFontSize(qreal points);
    ~ApplicationFontSize();
    ApplicationFontSize(const ApplicationFontSize &) = delete;
    ApplicationFontSize &operator=(const ApplicationFontSize &) = delete;

private:
    QFont m_previous;
};

// The font sizes every window is checked at: the platform's default, 12, 14 and 16 points.
struct FontSize
{
    const char *name;
    qreal points;
};
inline constexpr FontSize CheckedFontSizes[] = {
    {"DefaultFont", 0}, {"TwelvePoint", 12}, {"FourteenPoint", 14}, {"SixteenPoint", 16}};
void PrintTo(const FontSize &size, std::ostream *out);

} // namespace korvale::testing
