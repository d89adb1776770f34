#include "portfolio/formlogic/PortfolioListModel.h"

#include <QItemSelectionModel>
#include <gtest/gtest.h>

using namespace korvale;

namespace {

// A transactions list over a table of texts: row r is key "t<r>", its cells the table's row.
class ListRows
{
public:
    explicit ListRows(const QList<QStringList> &table) : rows(TransactionListColumns())
    {
        QStringList keys;
        for (int r = 0; r < table.size(); ++r)
            keys << QStringLiteral("t%1").arg(r);
        rows.SetRows(keys, [table](std::size_t row, int column) {
            return table[qsizetype(row)].value(column);
        });
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < rows.rowCount(); ++r)
            texts << rows.Text(r, column);
        return texts;
    }

    QStringList Keys() const
    {
        QStringList keys;
        for (int r = 0; r < rows.rowCount(); ++r)
            keys << rows.Key(r);
        return keys;
    }

    PortfolioListModel rows;
};

// Day number, symbol, date, action, price, units, fees, amount, memo, id.
QStringList row(const char *day, const char *symbol, const char *units, const char *amount)
{
    return {QString::fromLatin1(day), QString::fromLatin1(symbol), QStringLiteral("1/2/2024"),
            QStringLiteral("Buy"),    QStringLiteral("10"),        QString::fromLatin1(units),
            QStringLiteral("0"),      QString::fromLatin1(amount), QString(),
            QStringLiteral("1")};
}

} // namespace

TEST(PortfolioListModel, SortsStablyInBothOrdersFromTheOrderShown)
{
    ListRows list({row("3", "bb", "1", ""), row("1", "aa", "2", ""), row("2", "bb", "3", ""),
                   row("4", "aa", "4", "")});
    list.rows.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(list.Keys(), (QStringList{"t1", "t3", "t0", "t2"}));
    // Descending keeps equal rows in the order they were shown.
    list.rows.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(list.Keys(), (QStringList{"t0", "t2", "t1", "t3"}));
    list.rows.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(list.Column(0), (QStringList{"1", "2", "3", "4"}));
    // Out of range: nothing moves.
    list.rows.sort(10, Qt::AscendingOrder);
    EXPECT_EQ(list.Column(0), (QStringList{"1", "2", "3", "4"}));
}

TEST(PortfolioListModel, SortTextsReplaceTheFirstTextWhereTheCellReadsAsANumber)
{
    ListRows list({row("45293", "A", "n/a", "-1,234.56"), row("45294", "B", "5", "48"),
                   row("45295", "C", "", "x")});
    list.rows.WriteSortTexts(5); // Units
    EXPECT_EQ(list.Column(0), (QStringList{"45293", "1073746823", "1073741823"}));
    // The amount of the third row reads as nothing: it keeps the units' sort text.
    list.rows.WriteSortTexts(7);
    EXPECT_EQ(list.Column(0), (QStringList{"1072507263", "1073789823", "1073741823"}));
    list.rows.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(list.Column(1), (QStringList{"B", "C", "A"}));
    // A new fill starts from the rows' own first texts.
    list.rows.SetRows({QStringLiteral("t0")}, [](std::size_t, int column) {
        return column == 0 ? QStringLiteral("45300") : QString();
    });
    EXPECT_EQ(list.Column(0), QStringList{"45300"});
}

TEST(PortfolioListModel, TheSelectedAndCurrentRowsFollowASort)
{
    ListRows list({row("3", "c", "1", ""), row("1", "a", "2", ""), row("2", "b", "3", "")});
    QItemSelectionModel selection(&list.rows);
    selection.setCurrentIndex(list.rows.index(0, 1),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.rows.sort(1, Qt::AscendingOrder);
    const QModelIndexList selected = selection.selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(list.rows.Key(selected.first().row()), "t0");
    EXPECT_EQ(selection.currentIndex().row(), 2);
    EXPECT_EQ(selection.currentIndex().data().toString(), "c");
}

TEST(PortfolioListModel, TheHeaderGivesCaptionsKeysAndAlignment)
{
    ListRows list({row("1", "A", "5", "-500.00")});
    EXPECT_EQ(list.rows.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Amount");
    EXPECT_EQ(list.rows.headerData(7, Qt::Horizontal, Qt::UserRole).toString(), "Total");
    EXPECT_EQ(list.rows.headerData(7, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignVCenter | Qt::AlignRight));
    EXPECT_EQ(list.rows.data(list.rows.index(0, 1), Qt::TextAlignmentRole), QVariant());
    EXPECT_EQ(list.rows.data(list.rows.index(0, 7), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignVCenter | Qt::AlignRight));
    EXPECT_EQ(list.rows.data(list.rows.index(0, 7), Qt::DisplayRole).toString(), "-500.00");
}
