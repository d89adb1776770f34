#pragma once

#include "core/PropertySheet.h"
#include "platform/DialogService.h"
#include "platform/Error.h"
#include "platform/ValueForm.h"

#include <QList>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace korvale {

// One value offered by a row: the prompt shown in the grid's list and the value it stands for.
struct PropertyChoice
{
    QString Prompt;
    QVariant Value;
};

// The choices of most Yes/No rows: "Yes" for true, "No" for false.
const QList<PropertyChoice> &YesNoChoices();
// The same with the prompts "True" and "False".
const QList<PropertyChoice> &TrueFalseChoices();
// The prompts numbered 0, 1, 2, … in order.
QList<PropertyChoice> NumberedChoices(const QStringList &prompts);

// One property of a class: what the grid shows of it and how a value goes in. Write rows
// with designated initialisers and leave out what a row does not need.
template <typename Owner> struct PropertyRow
{
    QString Name;
    int Type = PropertyType::Text;
    // The help text shown under the grid.
    QString Help;
    // The value shown. A row without one is not shown, yet takes values (a Tag set by scripts).
    std::function<QVariant(Owner &)> Get;
    // Applies a value: converts it (vb::CLng, vb::CBool, …) and stores it through the class's
    // own rules. Raises korvale::Error when the value does not convert or is refused, having
    // changed nothing. A row without one takes no value: the name changes nothing but Dirty.
    std::function<void(Owner &, const QVariant &)> Set;
    QList<PropertyChoice> Options;
    // Shown but not editable; Marked shows the name in bold, Marked2 in italics.
    bool ReadOnly = false;
    bool Marked = false;
    bool Marked2 = false;
    // Completes the item at the moment it is built: read-only by the object's state, choices
    // from a list of the moment.
    std::function<void(Owner &, PropertyItem &)> Shape;
    // How a value of a sheet handed back whole (SetProperties: stored settings, a sheet that
    // was edited as one) goes in, when that differs from an edit: the value without the
    // edit's effects. It sets no Dirty and shows nothing; a value it refuses (an Error) is
    // passed over. Without one, the value goes in as an edit.
    std::function<void(Owner &, const QVariant &)> Load;
    // The form a value takes: a value that does not convert (Type mismatch, Overflow) is then
    // told with the row's name and this form ("Overflow: Interval must be a whole number …").
    std::optional<ValueForm> Form;
};

// When a set marks the object changed.
enum class DirtyRule
{
    // After the value went in, also for a name no row has; not when it raised an Error.
    AfterSet,
    // At every set, before anything else: also one whose value is refused.
    BeforeSet,
    // Never: the object keeps no changes of its own.
    Never,
};

// The property sheet of a class, written once as data: the rows in display order and how the
// sheet as a whole behaves. GetProperties, SetProperty and SetProperties are derived from it
// here (see TablePropertySheet); the class writes only its table.
template <typename Owner> struct PropertyTable
{
    using Row = PropertyRow<Owner>;

    std::vector<Row> Rows;
    // Items added after the rows when the sheet is built: the user-defined properties.
    std::function<void(Owner &, PropertyItems &)> More;
    // Takes a value for a name no row has (a user-defined property, or a message naming the
    // property the object lacks). Without one, such a name changes nothing but Dirty.
    std::function<void(Owner &, const QString &, const QVariant &)> Other;
    // Runs after each set that went through, once Dirty is set: a redraw, the owner's mark.
    std::function<void(Owner &)> Changed;
    // Stores the object after each set that went through, after Changed: a sheet whose every
    // edit is saved at once, unless a close stores it later (StoringLater). A store that fails
    // has shown why; the value stays in the object, which stays changed, for the next save or
    // the program's closing to store, or to name when it can't.
    std::function<void(Owner &)> Store;
    DirtyRule Dirty = DirtyRule::AfterSet;
    // With a value, an Error raised while setting a value or building the items is shown in a
    // message box with these styles (and the items are then none); without, it goes to the
    // caller, and the grid's ApplyProperty shows it.
    std::optional<int> ShowErrors;
    // The title of that message box; the program's own when empty.
    QString ErrorTitle;
    // Building the items raises its Error to the caller even when ShowErrors is set.
    bool RaiseItemErrors = false;
    // SetProperties raises the first Error that is not shown (a Load's, or an edit's without
    // ShowErrors) and applies none of the items after it.
    bool StopAtError = false;
    // SetProperties clears Dirty when every value went in.
    bool LoadClearsDirty = false;

    // A base class's rows for the table of a class derived from it: place them where the
    // derived sheet shows them.
    template <typename Base>
    requires std::is_base_of_v<Base, Owner>
    static std::vector<Row> Inherited(const std::vector<PropertyRow<Base>> &rows)
    {
        std::vector<Row> inherited;
        for (const PropertyRow<Base> &row : rows) {
            Row copy{.Name = row.Name,
                     .Type = row.Type,
                     .Help = row.Help,
                     .Options = row.Options,
                     .ReadOnly = row.ReadOnly,
                     .Marked = row.Marked,
                     .Marked2 = row.Marked2,
                     .Form = row.Form};
            if (row.Get)
                copy.Get = row.Get;
            if (row.Set)
                copy.Set = row.Set;
            if (row.Shape)
                copy.Shape = row.Shape;
            if (row.Load)
                copy.Load = row.Load;
            inherited.push_back(std::move(copy));
        }
        return inherited;
    }

    const Row *Find(const QString &name) const
    {
        for (const Row &row : Rows)
            if (row.Name == name)
                return &row;
        return nullptr;
    }

    // GetProperties: a new item for each shown row, in row order, then those of More.
    PropertyItems Items(Owner &owner) const
    {
        try {
            PropertyItems items;
            for (const Row &row : Rows) {
                if (!row.Get)
                    continue;
                PropertyItem &item = AddPropertyItem(items, row.Name, row.Type, row.Get(owner),
                                                     row.Help, row.ReadOnly);
                item.Marked = row.Marked;
                item.Marked2 = row.Marked2;
                for (const PropertyChoice &choice : row.Options)
                    item.AddOption(choice.Prompt, choice.Value);
                if (row.Shape)
                    row.Shape(owner, item);
            }
            if (More)
                More(owner, items);
            return items;
        } catch (const Error &e) {
            if (!ShowErrors || RaiseItemErrors)
                throw;
            MsgBoxShow(e.Description, *ShowErrors, ErrorTitle);
            return {};
        }
    }

    // SetProperty: the row's Set (or Other), then Dirty and Changed by the rules above.
    void Set(Owner &owner, const QString &name, const QVariant &value) const
    {
        const Row *row = Find(name);
        if (Dirty == DirtyRule::BeforeSet)
            markDirty(owner);
        try {
            if (row) {
                if (row->Set)
                    setRow(*row, owner, value);
            } else if (Other) {
                Other(owner, name, value);
            }
            if (Dirty == DirtyRule::AfterSet)
                markDirty(owner);
            if (Changed)
                Changed(owner);
            if (Store && !StoringLater::Active())
                Store(owner);
        } catch (const Error &e) {
            if (!ShowErrors)
                throw;
            MsgBoxShow(e.Description, *ShowErrors, ErrorTitle);
            NoteRefusedProperty();
        }
    }

    // SetProperties: each item in collection order, by its row's Load or as an edit; an item
    // that fails is reported and the rest still go in (see StopAtError).
    void SetAll(Owner &owner, const PropertyItems &items) const
    {
        for (const auto &entry : items) {
            const QString &name = entry.value->Name;
            const QVariant &value = entry.value->Value;
            if (const Row *row = Find(name); row && row->Load) {
                try {
                    row->Load(owner, value);
                } catch (const Error &) {
                    if (StopAtError)
                        throw;
                }
                continue;
            }
            try {
                Set(owner, name, value);
            } catch (const Error &e) {
                if (StopAtError)
                    throw;
                MsgBoxShow(e.Description, MsgBox::Exclamation);
            }
        }
        if (LoadClearsDirty)
            setDirty(owner, false);
    }

private:
    // The row's Set; a value that does not convert is told with the row's form, when it has one.
    static void setRow(const Row &row, Owner &owner, const QVariant &value)
    {
        try {
            row.Set(owner, value);
        } catch (const Error &e) {
            const bool conversion =
                e.Number == ErrorNumber::TypeMismatch || e.Number == ErrorNumber::Overflow;
            if (!row.Form || !conversion)
                throw;
            throw Error(e.Number, RefusedValueMessage(e.Description, row.Name, *row.Form));
        }
    }
    void markDirty(Owner &owner) const { setDirty(owner, true); }
    static void setDirty(Owner &owner, bool dirty)
    {
        if constexpr (requires { owner.SetDirty(dirty); })
            owner.SetDirty(dirty);
        else
            owner.Dirty = dirty;
    }
};

// The PropertySheet of a class that has a PropertyTable: derive from it, keep Dirty and
// SetDirty, and give the table in Properties().
template <typename Owner> class TablePropertySheet : public PropertySheet
{
public:
    PropertyItems GetProperties() override { return Properties().Items(self()); }
    QVariant SetProperty(const QString &name, const QVariant &value) override
    {
        Properties().Set(self(), name, value);
        return {};
    }
    void SetProperties(const PropertyItems &items) override { Properties().SetAll(self(), items); }

protected:
    // The class's one table, usually a function-local static.
    virtual const PropertyTable<Owner> &Properties() const = 0;

private:
    Owner &self() { return static_cast<Owner &>(*this); }
};

} // namespace korvale
