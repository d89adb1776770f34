#include "testing/LayoutCheck.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>

namespace korvale::testing {

namespace {

// The text as shown: "&&" is an ampersand, a single "&" marks the mnemonic and is not drawn.
QString shownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QString describe(const QWidget &widget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        text = button->text();
    else if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        text = group->title();
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += QLatin1Char(' ') + widget.objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + shownText(text) + QLatin1Char('"');
    return name;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void checkLabel(const QLabel &label, QStringList &problems)
{
    if (label.text().isEmpty())
        return;
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            problems << QStringLiteral("%1: its text needs %2 px of height, it has %3")
                            .arg(describe(label))
                            .arg(needed)
                            .arg(label.height());
        return;
    }
    const QSize needed = label.sizeHint();
    if (needed.width() > label.width() || needed.height() > label.height())
        problems << QStringLiteral("%1: its text needs %2, it has %3")
                        .arg(describe(label), sizeText(needed), sizeText(label.size()));
}

// A check box or an option button draws its text beside its indicator.
void checkIndicatorButton(const QAbstractButton &button, QStringList &problems)
{
    const QSize needed = button.sizeHint();
    if (!button.text().isEmpty() &&
        (needed.width() > button.width() || needed.height() > button.height()))
        problems << QStringLiteral("%1: its text needs %2, it has %3")
                        .arg(describe(button), sizeText(needed), sizeText(button.size()));
}

// A push button draws its icon and text inside its bevel.
void checkPushButton(const QPushButton &button, QStringList &problems)
{
    if (button.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.autoDefault() || button.isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics = button.fontMetrics();
    int width = metrics.horizontalAdvance(shownText(button.text()));
    if (!button.icon().isNull())
        width += button.iconSize().width() + 4;
    const QSize needed(width, metrics.height());
    if (needed.width() > contents.width() || needed.height() > contents.height())
        problems << QStringLiteral("%1: its text needs %2 inside the bevel, it has %3")
                        .arg(describe(button), sizeText(needed), sizeText(contents.size()));
}

void checkGroupTitle(const QGroupBox &group, QStringList &problems)
{
    if (group.title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (group.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &group);
    if (label.left() < 0 || label.right() >= group.width())
        problems << QStringLiteral("%1: its caption needs %2 px, the box is %3 px wide")
                        .arg(describe(group))
                        .arg(label.right() + 1)
                        .arg(group.width());
}

// A window lies whole on the free area of its screen, frame and all.
void checkOnScreen(const QWidget &window, QStringList &problems)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    const QRect available = screen->availableGeometry();
    if (!available.contains(frame))
        problems << QStringLiteral("%1 at %2,%3 %4 lies off the screen's free area %5,%6 %7")
                        .arg(describe(window))
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(sizeText(frame.size()))
                        .arg(available.x())
                        .arg(available.y())
                        .arg(sizeText(available.size()));
}

// A list or table: the captions of its top-level rows in every column but the last, which
// holds free text that may end in an ellipsis. A cell that shows a control is the control's.
void checkItemView(const QAbstractItemView &view, QStringList &problems)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const QModelIndex root = view.rootIndex();
    const int columns = model->columnCount(root);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.decorationSize = view.iconSize().isValid()
                                ? view.iconSize()
                                : QSize(view.style()->pixelMetric(QStyle::PM_SmallIconSize),
                                        view.style()->pixelMetric(QStyle::PM_SmallIconSize));
    for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column + 1 < columns; ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QRect cell = view.visualRect(index);
            if (cell.isEmpty() || !view.viewport()->rect().intersects(cell) ||
                view.indexWidget(index) || index.data().toString().isEmpty())
                continue;
            const int needed = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (needed > cell.width())
                problems << QStringLiteral("%1: \"%2\" needs %3 px, its cell is %4 px wide")
                                .arg(describe(view), index.data().toString())
                                .arg(needed)
                                .arg(cell.width());
        }
}

void checkText(const QWidget &widget, QStringList &problems)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&widget))
        checkItemView(*view, problems);
    else if (const auto *label = qobject_cast<const QLabel *>(&widget))
        checkLabel(*label, problems);
    else if (qobject_cast<const QCheckBox *>(&widget) ||
             qobject_cast<const QRadioButton *>(&widget))
        checkIndicatorButton(*static_cast<const QAbstractButton *>(&widget), problems);
    else if (const auto *button = qobject_cast<const QPushButton *>(&widget))
        checkPushButton(*button, problems);
    else if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        checkGroupTitle(*group, problems);
}

// Controls whose children are Qt's own business.
bool composite(const QWidget &widget)
{
    return qobject_cast<const QAbstractScrollArea *>(&widget) ||
           qobject_cast<const QComboBox *>(&widget) ||
           qobject_cast<const QAbstractSpinBox *>(&widget) ||
           qobject_cast<const QLineEdit *>(&widget) || qobject_cast<const QTabBar *>(&widget) ||
           qobject_cast<const QMenuBar *>(&widget) || qobject_cast<const QTabWidget *>(&widget);
}

// A plain holder of other controls: nothing of it shows but what it holds.
bool holder(const QWidget &widget)
{
    if (widget.metaObject() == &QWidget::staticMetaObject)
        return true;
    const auto *frame = qobject_cast<const QFrame *>(&widget);
    return frame &&
           (frame->metaObject() == &QFrame::staticMetaObject ||
            frame->metaObject() == &QStackedWidget::staticMetaObject) &&
           frame->frameShape() == QFrame::NoFrame;
}

// A picture under everything else of its parent.
bool background(const QWidget &widget)
{
    const auto *label = qobject_cast<const QLabel *>(&widget);
    return label && !label->pixmap().isNull() && widget.parentWidget() &&
           widget.geometry().contains(widget.parentWidget()->rect());
}

// A caption written onto a picture: a label that lets the mouse through to what it lies on.
bool overlayCaption(const QWidget &widget)
{
    return qobject_cast<const QLabel *>(&widget) &&
           widget.testAttribute(Qt::WA_TransparentForMouseEvents);
}

// A control a person sees, and where it is in the window.
struct Shown
{
    const QWidget *widget;
    QRect inWindow;
};

class Walk
{
public:
    explicit Walk(const QWidget &window) : m_window(window) {}

    void Visit(const QWidget &parent, const QRect &room)
    {
        for (const QObject *object : parent.children()) {
            const auto *child = qobject_cast<const QWidget *>(object);
            if (!child || child->isWindow() || !child->isVisibleTo(&m_window))
                continue;
            visitChild(*child, room);
        }
    }

    void FindOverlaps()
    {
        for (qsizetype i = 0; i < m_shown.size(); ++i)
            for (qsizetype j = i + 1; j < m_shown.size(); ++j) {
                const Shown &a = m_shown[i];
                const Shown &b = m_shown[j];
                if (a.inWindow.intersects(b.inWindow) && !a.widget->isAncestorOf(b.widget) &&
                    !b.widget->isAncestorOf(a.widget) && !overlayCaption(*a.widget) &&
                    !overlayCaption(*b.widget))
                    Problems << QStringLiteral("%1 overlaps %2")
                                    .arg(describe(*a.widget), describe(*b.widget));
            }
    }

    QStringList Problems;

private:
    // `room` is the part of the parent, in its own coordinates, where a child can be seen.
    void visitChild(const QWidget &child, const QRect &room)
    {
        checkText(child, Problems);
        const QRect place = child.geometry();
        if (!holder(child) && !background(child)) {
            if (!room.contains(place))
                Problems << QStringLiteral("%1 at %2,%3 %4 is cut off by %5 (seen %6,%7 %8)")
                                .arg(describe(child))
                                .arg(place.x())
                                .arg(place.y())
                                .arg(sizeText(place.size()), describe(*child.parentWidget()))
                                .arg(room.x())
                                .arg(room.y())
                                .arg(sizeText(room.size()));
            m_shown << Shown{&child, QRect(child.mapTo(&m_window, QPoint(0, 0)), place.size())};
        }
        // What of the child can be seen, in its own coordinates.
        const QRect seen = room.intersected(place).translated(-place.topLeft());
        if (const auto *tabs = qobject_cast<const QTabWidget *>(&child)) {
            if (const QWidget *page = tabs->currentWidget())
                visitPage(*page, seen);
        } else if (const auto *scroll = qobject_cast<const QScrollArea *>(&child)) {
            if (const QWidget *content = scroll->widget())
                Visit(*content, content->rect());
        } else if (!composite(child)) {
            Visit(child, seen.intersected(child.contentsRect()));
        }
    }

    // A page of a tab widget, seen where the tab widget shows it.
    void visitPage(const QWidget &page, const QRect &seenInTabs)
    {
        const QPoint offset = page.mapTo(page.parentWidget()->parentWidget(), QPoint(0, 0));
        Visit(page, seenInTabs.translated(-offset).intersected(page.contentsRect()));
    }

    const QWidget &m_window;
    QList<Shown> m_shown;
};

} // namespace

QStringList LayoutProblems(const QWidget &window)
{
    Walk walk(window);
    if (window.isWindow())
        checkOnScreen(window, walk.Problems);
    walk.Visit(window, window.contentsRect());
    walk.FindOverlaps();
    return walk.Problems;
}

QStringList ShownLayoutProblems(QWidget &window)
{
    window.show();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    return LayoutProblems(window);
}

void PrintTo(const FontSize &size, std::ostream *out)
{
    *out << size.name;
}

ApplicationFontSize::ApplicationFontSize(qreal points) : m_previous(QApplication::font())
{
    if (points <= 0)
        return;
    QFont font = m_previous;
    font.setPointSizeF(points);
    QApplication::setFont(font);
}

ApplicationFontSize::~ApplicationFontSize()
{
    QApplication::setFont(m_previous);
}

} // namespace korvale::testing
