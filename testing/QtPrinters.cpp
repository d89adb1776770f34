#include "testing/QtPrinters.h"

#include <QDebug>
#include <QLocale>
#include <ostream>

QT_BEGIN_NAMESPACE

namespace {
template <typename Rect> void printRect(const char *type, const Rect &rect, std::ostream *out)
{
    // The shortest text that reads back as the same number, so that values that differ in
    // their last digits print differently.
    const auto number = [](double value) {
        return QString::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
    };
    *out << type << '(' << number(rect.x()) << ", " << number(rect.y()) << ", "
         << number(rect.width()) << ", " << number(rect.height()) << ')';
}
} // namespace

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QVariant &value, std::ostream *out)
{
    QString text;
    QDebug(&text).nospace() << value;
    *out << text.toStdString();
}

void PrintTo(const QRect &rect, std::ostream *out)
{
    printRect("QRect", rect, out);
}

void PrintTo(const QRectF &rect, std::ostream *out)
{
    printRect("QRectF", rect, out);
}

QT_END_NAMESPACE
