#pragma once

#include <QDate>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

namespace korvale {

class DBConnection;
class Symbol;

// Keeps a symbol's cached last bar (table Symbol's last prices and the records in memory) with
// its newest stored price row through an edit of rows of table Price, in the edit's
// transaction: the portfolios value positions at that last close.
class LastBarKeeper
{
public:
    // Before the edit writes: whether the edit of rows of these dates reaches the symbol's
    // newest stored row or lies past it.
    LastBarKeeper(DBConnection &db, const QString &ticker, std::initializer_list<QDate> dates);

    // Once the edit's rows are written: the symbol reads its last bar again from its newest
    // stored row and is saved with it; a rollback gives it its former bar. The symbol is the
    // record in memory (the followed one first), else the stored row's. False when it could not
    // be stored (it has said why).
    bool Store();
    // Once the edit committed: every other record of the symbol in memory shows that bar.
    void Show() const;

private:
    QString m_ticker;
    bool m_reached = false;
    std::vector<std::shared_ptr<Symbol>> m_records; // the one stored first
};

} // namespace korvale
