#include "fuzzy/FuzzyOperators.h"

#include "platform/DialogService.h"

namespace korvale {

FuzzyOperators::FuzzyOperators()
{
    const std::pair<QString, qint32> operators[] = {
        {QStringLiteral("FuzzyAND"), OperationType::And},
        {QStringLiteral("FuzzyOR"), OperationType::Or},
        {QStringLiteral("FuzzyNOT"), OperationType::Not},
        {QStringLiteral("FuzzyAVG"), OperationType::Avg},
    };
    for (const auto &[key, type] : operators)
        m_items.Add(std::make_shared<FuzzyOperator>(key, type), key);
}

FuzzyOperators::Operator FuzzyOperators::Item(int position) const
{
    try {
        return m_items.Item(position);
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::OKOnly, QStringLiteral("FuzzyOperators"));
        return nullptr;
    }
}

FuzzyOperators::Operator FuzzyOperators::Item(const QString &key) const
{
    return m_items.Find(key).value_or(nullptr);
}

} // namespace korvale
