/*
 * Presents a shared transaction to the property grid without copying it. Class, key and changed
 * flag are passed straight through to the transaction, and the grid's rows read its fields at the
 * moment they are asked. One static table describes the rows for all objects, so each getter is
 * handed the object it has to read.
 */
#include "portfolio/model/TransactionObject.h"

#include "portfolio/model/Transaction.h"

namespace korvale {

namespace {

using Row = PropertyRow<TransactionObject>;

// A field shown as it is, not editable here.
Row shown(const QString &name, int type, const QString &help,
          QVariant (*value)(const Transaction &))
{
    // The getter captures only the plain function pointer and reaches the transaction through its
    // argument. Capturing an object here would tie the shared table to the first one that asked
    // for it. The lambdas passed in capture nothing, which is what lets them convert to that
    // pointer.
    return {.Name = name,
            .Type = type,
            .Help = help,
            .Get = [value](TransactionObject &o) { return value(*o.Item()); },
            .ReadOnly = true};
}

} // namespace

// Takes a share in the transaction, which therefore lives at least as long as this object. The
// pointer must not be null: Key, Dirty, SetDirty and the row getters dereference it without a
// check.
TransactionObject::TransactionObject(std::shared_ptr<Transaction> transaction)
    : m_transaction(std::move(transaction))
{
}

QString TransactionObject::Class()
{
    return Transaction::Class();
}

QString TransactionObject::Key() const
{
    return m_transaction->Key;
}

bool TransactionObject::Dirty() const
{
    return m_transaction->Dirty();
}

void TransactionObject::SetDirty(bool dirty)
{
    // The flag is kept in the transaction and not here, so every holder of the same transaction
    // sees the change, and a successful Transaction::Save clears it for this object too.
    m_transaction->SetDirty(dirty);
}

const PropertyTable<TransactionObject> &TransactionObject::Properties() const
{
    // Built on the first call and kept for the life of the program, which makes it safe to return
    // by reference. The order of the rows is fixed here, and a new field of Transaction appears
    // only when a row is added for it.
    static const PropertyTable<TransactionObject> table{
        .Rows = {shown(QStringLiteral("Symbol"), PropertyType::Text,
                       QStringLiteral("Symbol of the security traded."),
                       [](const Transaction &t) -> QVariant { return t.Symbol; }),
                 shown(QStringLiteral("TransDate"), PropertyType::Date,
                       QStringLiteral("Date of the transaction."),
                       [](const Transaction &t) -> QVariant { return t.TransDate; }),
                 shown(QStringLiteral("TransType"), PropertyType::Text,
                       QStringLiteral("Type of transaction."),
                       [](const Transaction &t) -> QVariant {
                           // The row is of type Text because it shows the word and not the number:
                           // code 1 reads "Sell", and a code outside 0 to 4 gives an empty cell.
                           return TransactionTypeName(t.TransType);
                       }),
                 shown(QStringLiteral("Units"), PropertyType::Number,
                       QStringLiteral("Number of units (shares)."),
                       [](const Transaction &t) -> QVariant { return t.Units; }),
                 shown(QStringLiteral("TransPrice"), PropertyType::Number,
                       QStringLiteral("Price per unit as traded."),
                       [](const Transaction &t) -> QVariant { return t.TransPrice; }),
                 shown(QStringLiteral("TransFees"), PropertyType::Number,
                       QStringLiteral("Commission of a trade, or the amount of a dividend or "
                                      "expense."),
                       [](const Transaction &t) -> QVariant { return t.TransFees; }),
                 shown(QStringLiteral("TransTotal"), PropertyType::Number,
                       QStringLiteral("Total cash amount of the transaction."),
                       [](const Transaction &t) -> QVariant { return t.TransTotal; }),
                 shown(QStringLiteral("TransCategory"), PropertyType::Text,
                       QStringLiteral("Category of a dividend, expense or split."),
                       [](const Transaction &t) -> QVariant { return t.TransCategory; }),
                 shown(QStringLiteral("Memo"), PropertyType::LongText,
                       QStringLiteral("Memo of the transaction."),
                       [](const Transaction &t) -> QVariant { return t.Memo; })},
        // The grid changes nothing here, so nothing is marked changed.
        .Dirty = DirtyRule::Never};
    return table;
}

} // namespace korvale
