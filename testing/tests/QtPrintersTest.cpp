// No include of the printers: every test program gets them from the test support library.
#include <gtest/gtest.h>

#include <QStringList>

using ::testing::PrintToString;

TEST(QtPrinters, TextIsQuoted)
{
    EXPECT_EQ(PrintToString(QStringLiteral("Zeile ä")), "\"Zeile ä\"");
    EXPECT_EQ(PrintToString(QString()), "\"\"");
    EXPECT_EQ(PrintToString(QStringList({"a", "b"})), "{ \"a\", \"b\" }");
}

TEST(QtPrinters, AVariantShowsItsTypeAndValue)
{
    EXPECT_EQ(PrintToString(QVariant(5)), "QVariant(int, 5)");
    EXPECT_EQ(PrintToString(QVariant::fromValue(qint16(20))), "QVariant(short, 20)");
    EXPECT_EQ(PrintToString(QVariant(QStringLiteral("five"))), "QVariant(QString, \"five\")");
    EXPECT_EQ(PrintToString(QVariant(true)), "QVariant(bool, true)");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant(Invalid)");
}

TEST(QtPrinters, RectanglesShowPositionAndSize)
{
    EXPECT_EQ(PrintToString(QRect(1, 2, 30, 40)), "QRect(1, 2, 30, 40)");
    EXPECT_EQ(PrintToString(QRectF(0.5, 0, 6630.25, 1e-7)), "QRectF(0.5, 0, 6630.25, 1e-07)");
    // Values a Single can't tell apart still print differently.
    EXPECT_NE(PrintToString(QRectF(0, 0, 1, 0.1)), PrintToString(QRectF(0, 0, 1, 0.1000001)));
}
