// The follow list's "(Definitions: n)..." in the property grid opens the definitions window,
// whose OK stores the definitions. While another program holds the database's write lock
// past the wait, the store is refused with one message and the window stays up with what was
// typed; OK once the other program has finished stores it, and Cancel gives it up.
#include "annotations/tests/FollowFixture.h"
#include "core/PropertyDefinitionsForm.h"
#include "core/PropertyEditors.h"
#include "core/PropertyGrid.h"
#include "testing/WriteLockHolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace korvale::testing {
namespace {

class DefinitionsWindow : public ShortBusyWait, public FollowTest
{
protected:
    DefinitionsWindow()
    {
        InsertDefinition(QStringLiteral("Sector"), PropertyType::Text, 1);
        EXPECT_TRUE(List().Read());
        grid.SetSubject(PropertySheetPtr(&List(), [](PropertySheet *) {}));
        grid.show();
    }

    // Opens the window from the grid, adds a definition and names it "Region".
    PropertyDefinitionsForm &OpenAndAddRegion()
    {
        auto *button = qobject_cast<DefinitionsPropertyEditor *>(grid.Editor("UserProperties"));
        EXPECT_NE(button, nullptr);
        button->Button->click();
        form = grid.findChild<PropertyDefinitionsForm *>();
        EXPECT_NE(form, nullptr);
        form->btnAdd->click();
        auto *name = qobject_cast<TextPropertyEditor *>(form->ctlProperties->Editor("Name"));
        EXPECT_NE(name, nullptr);
        name->Edit->setText(QStringLiteral("Region"));
        name->Commit();
        return *form;
    }

    // OK while another program holds the lock: refused, the window stays with the two.
    void RefusedOk()
    {
        WriteLockHolder other(Db().CurrentCatalog());
        ASSERT_TRUE(other.Held()) << other.Output();
        form->btnOK->click();
        EXPECT_EQ(
            Dialogs.Messages(),
            QStringList{BusyMessage(QStringLiteral("The user-defined properties were not saved"))});
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(listed(), (QStringList{"Sector", "Region"}));
        EXPECT_EQ(stored(), QList<QStringList>{{"Sector"}});
        EXPECT_EQ(List().UserProperties->Count(), 1);
        ASSERT_TRUE(other.Release()) << other.Output();
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < form->lstDefinitions->count(); ++i)
            names << form->lstDefinitions->item(i)->text();
        return names;
    }

    QList<QStringList> stored()
    {
        return Rows("SELECT \"Name\" FROM \"UserProperty\" ORDER BY \"Index\"");
    }

    QString buttonText()
    {
        auto *button = qobject_cast<DefinitionsPropertyEditor *>(grid.Editor("UserProperties"));
        return button ? button->Button->text() : QStringLiteral("<no editor>");
    }

    PropertyGrid grid;
    QPointer<PropertyDefinitionsForm> form;
};

TEST_F(DefinitionsWindow, StaysUpWithWhatWasTypedAndStoresItOnOkOnceTheDatabaseIsFree)
{
    OpenAndAddRegion();
    RefusedOk();
    EXPECT_EQ(buttonText(), "(Definitions: 1)...");
    form->btnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(stored(), (QList<QStringList>{{"Sector"}, {"Region"}}));
    EXPECT_EQ(List().UserProperties->Count(), 2);
    EXPECT_EQ(buttonText(), "(Definitions: 2)...");
}

TEST_F(DefinitionsWindow, CancelAfterARefusalStoresNothing)
{
    OpenAndAddRegion();
    RefusedOk();
    form->btnCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(Dialogs.Messages().size(), 1);
    EXPECT_EQ(stored(), QList<QStringList>{{"Sector"}});
    EXPECT_EQ(List().UserProperties->Count(), 1);
    EXPECT_EQ(buttonText(), "(Definitions: 1)...");
}

} // namespace
} // namespace korvale::testing
