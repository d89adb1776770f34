#include "market/PSCollection.h"

#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

void PSCollection::Add(const Series &series)
{
    if (!series || series->Symbol().isEmpty())
        return;
    try {
        m_items.Add(series, series->Key);
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
    }
}

PSCollection::Series PSCollection::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items.Item(position);
}

PSCollection::Series PSCollection::Item(const QString &key) const
{
    return m_items.Find(key).value_or(nullptr);
}

void PSCollection::RemoveAllPriceSeries()
{
    for (const auto &entry : m_items)
        entry.value->Prices.reset();
    m_items.Clear();
}

} // namespace korvale
