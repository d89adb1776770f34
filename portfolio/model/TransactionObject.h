#pragma once

#include "core/PropertyTable.h"

#include <QObject>
#include <memory>

namespace korvale {

class Transaction;

// A transaction as an object of the main window: what a click on its trade marker makes
// current. It carries the transaction's class, key and name for the status bar and the
// Open, Edit and Delete commands, and shows the transaction's fields in the property grid,
// read only: a trade is changed in the transaction entry window, which keeps the portfolio's
// positions in step with it.
class TransactionObject : public QObject, public TablePropertySheet<TransactionObject>
{
    Q_OBJECT
    Q_PROPERTY(QString Class READ Class CONSTANT)
    Q_PROPERTY(QString Key READ Key CONSTANT)
    Q_PROPERTY(QString Name READ Key CONSTANT)
    Q_PROPERTY(bool Dirty READ Dirty WRITE SetDirty)

public:
    explicit TransactionObject(std::shared_ptr<Transaction> transaction);

    static QString Class();
    QString Key() const;
    bool Dirty() const override;
    void SetDirty(bool dirty) override;
    const std::shared_ptr<Transaction> &Item() const { return m_transaction; }

private:
    const PropertyTable<TransactionObject> &Properties() const override;

    std::shared_ptr<Transaction> m_transaction;
};

} // namespace korvale
