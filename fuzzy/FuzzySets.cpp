#include "fuzzy/FuzzySets.h"

#include "core/DBConnection.h"
#include "core/Global.h"
#include "core/Globals.h"
#include "core/StoredRow.h"

#include <vector>

namespace korvale {

// base, or base followed by one more than the largest number that follows it in the names
// and keys of the sets, compared without regard to letter case; never a key in use.
QString FuzzySets::freeKey(const QString &base) const
{
    QStringList taken;
    for (const auto &entry : m_items)
        taken << entry.key.toCaseFolded() << entry.value->Name().toCaseFolded();
    const QString folded = base.toCaseFolded();
    return base + NewUniqueName(taken, folded).mid(folded.size());
}

void FuzzySets::Add(const Set &set)
{
    QString key = set->Name();
    if (key.isEmpty()) {
        key = freeKey(QStringLiteral("FuzzySet"));
        set->m_name = key;
    } else if (m_items.Contains(key)) {
        key = freeKey(key);
    }
    m_items.Add(set, key);
}

FuzzySets::Set FuzzySets::Item(int position) const
{
    return position >= 1 && position <= Count() ? m_items.Item(position) : nullptr;
}

FuzzySets::Set FuzzySets::Item(const QString &key) const
{
    return m_items.Find(key).value_or(nullptr);
}

int FuzzySets::IndexOf(const FuzzySet *set) const
{
    for (int i = 1; i <= Count(); ++i)
        if (m_items.Item(i).get() == set)
            return i;
    return 0;
}

bool FuzzySets::NameInUse(const QString &name, const FuzzySet *set) const
{
    for (const auto &entry : m_items) {
        const QString other = entry.value->Name();
        if (other == name ||
            (entry.value.get() != set && other.compare(name, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

void FuzzySets::Read()
{
    DBConnection *db = G().MainConnection.get();
    if (!db)
        return;
    auto rows = db->GetRecordset(
        QStringLiteral("SELECT \"Id\", \"ViewId\" FROM \"FuzzySet\" WHERE \"ViewId\" = ? ORDER "
                       "BY \"Name\""),
        {ViewId});
    if (!rows)
        return;
    // The rows are taken first: a server may drop what is left of a result when the next
    // statement runs.
    std::vector<std::pair<qint32, qint32>> ids;
    const StoredRow row(*rows);
    while (rows->next())
        ids.emplace_back(row[QStringLiteral("Id")].toInt(), row[QStringLiteral("ViewId")].toInt());
    rows.reset();
    for (const auto &[recId, viewId] : ids) {
        auto set = std::make_shared<FuzzySet>();
        set->RecId = recId;
        set->ViewId = viewId;
        set->Read();
        Add(set);
    }
}

bool FuzzySets::Save()
{
    bool saved = true;
    for (const auto &entry : m_items)
        if (entry.value->Dirty())
            saved = entry.value->Save() && saved;
    return saved;
}

} // namespace korvale
