#pragma once

#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <iosfwd>

// Readable Qt values in the failure messages of every test program. GoogleTest finds a
// PrintTo beside the type it prints, so these stand in Qt's namespace; the test support
// library puts this header ahead of every source of a test program (testing/CMakeLists.txt).
QT_BEGIN_NAMESPACE

// The text in double quotes.
void PrintTo(const QString &text, std::ostream *out);
// The type and the value, QVariant(int, 5) or QVariant(QString, "five"); QVariant(Invalid)
// for a value without a type.
void PrintTo(const QVariant &value, std::ostream *out);
// Position and size: QRect(x, y, width, height).
void PrintTo(const QRect &rect, std::ostream *out);
void PrintTo(const QRectF &rect, std::ostream *out);

QT_END_NAMESPACE
