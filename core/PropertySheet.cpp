/*
 * Passes edited values to a sheet and finds out whether each was taken: a refusal arrives either
 * as an Error that ApplyProperty catches, or as a count raised through NoteRefusedProperty.
 */
#include "core/PropertySheet.h"

#include "platform/DialogService.h"
#include "platform/Error.h"

namespace korvale {

void PropertySheet::SetProperties(const PropertyItems &items)
{
    for (const auto &entry : items)
        ApplyProperty(*this, entry.value->Name, entry.value->Value);
}

namespace {
// How many refusals sheets have shown themselves; edits run on one thread at a time.
thread_local int shownRefusals = 0;
// A count, so that when two overlap, the end of one leaves Active true for the other.
thread_local int storingLater = 0;
} // namespace

StoringLater::StoringLater()
{
    ++storingLater;
}

StoringLater::~StoringLater()
{
    --storingLater;
}

bool StoringLater::Active()
{
    return storingLater > 0;
}

void NoteRefusedProperty()
{
    ++shownRefusals;
}

bool ApplyProperty(PropertySheet &sheet, const QString &name, const QVariant &value)
{
    // If this is 3 and the sheet notes a refusal, the count becomes 4 and the result is false.
    const int before = shownRefusals;
    try {
        sheet.SetProperty(name, value);
        return shownRefusals == before;
    } catch (const Error &e) {
        MsgBoxShow(e.Description, MsgBox::Exclamation);
        return false;
    }
}

QString NoSuchPropertyMessage(const QString &name)
{
    return QStringLiteral("Object doesn't have a property ") + name + QLatin1Char('.');
}

} // namespace korvale
