/*
 * Holds two contracts in place: the text that goes with each runtime error number, and what a
 * false check logs and returns. The first test sends a table of numbers through both the text
 * lookup and the exception type, so the two have to agree. The second puts its own message handler
 * in place, runs one passing and two failing checks, restores the earlier handler and compares the
 * collected messages word for word.
 */
#include "platform/Error.h"
#include "platform/Check.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace korvale;

TEST(Error, EachNumberCarriesTheRuntimesText)
{
    const std::pair<long, const char *> cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {18, "User interrupt occurred"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {70, "Permission denied"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {451, "Object not a collection"},
        {457, "This key is already associated with an element of this collection"},
        {500, "Variable is undefined"},
        {501, "Illegal assignment"},
        {1002, "Syntax error"},
        {1041, "Name redefined"},
        {3265, "Item cannot be found in the collection corresponding to the requested name or "
               "ordinal."},
        {5022, "Exception thrown and not caught"},
        {35601, "Element not found"},
        {-2147467259, "Unspecified error"},
        {1, "Application-defined or object-defined error"},
        {440, "Application-defined or object-defined error"},
    };
    // With a second argument the lookup for 1 gives that argument back; without it, the table
    // expects the application-defined text for the same number.
    EXPECT_EQ(ErrorText(1, QStringLiteral("Unknown runtime error")),
              QStringLiteral("Unknown runtime error"));
    for (const auto &[number, text] : cases) {
        EXPECT_EQ(ErrorText(number), QString::fromLatin1(text)) << number;
        const Error e(number);
        EXPECT_EQ(e.Number, number);
        EXPECT_EQ(e.Description, QString::fromLatin1(text));
        // STREQ compares characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(e.what(), text);
    }
}

namespace {
// A Qt message handler is a plain function pointer and can capture nothing, so the messages
// collect at file level.
QStringList g_logged;
void record(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Other severities are dropped, so an unrelated debug line or warning cannot upset the exact
    // comparison below.
    if (type == QtCriticalMsg)
        g_logged << text;
}
} // namespace

TEST(Check, AFailedCheckIsLoggedWithItsPlaceAndTheCallerCarriesOn)
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(record);
    const int value = 3;
    const bool passed = KORVALE_CHECK(value > 2);
    const bool failed = KORVALE_CHECK(value > 4);
    // Has to stay directly under its check: a line put between them makes the expected place
    // wrong.
    const int failedLine = __LINE__ - 1;
    const bool failedWithText = KORVALE_CHECK_X(value == 0, "value must be zero");
    const int textLine = __LINE__ - 1;
    qInstallMessageHandler(previous);

    EXPECT_TRUE(passed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failedWithText);
    // Two entries for three checks also show that the passing one logs nothing.
    EXPECT_EQ(g_logged, QStringList({QStringLiteral("Check failed: value > 4 at %1:%2")
                                         .arg(QString::fromLatin1(__FILE__))
                                         .arg(failedLine),
                                     QStringLiteral("Check failed: value == 0 (value must be "
                                                    "zero) at %1:%2")
                                         .arg(QString::fromLatin1(__FILE__))
                                         .arg(textLine)}));
}
