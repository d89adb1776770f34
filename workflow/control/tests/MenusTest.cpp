#include "workflow/control/DiagramMenus.h"
#include "workflow/control/MenuRules.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QAction>
#include <QMenu>

namespace plxr::testing {
namespace {

// Name and caption of each item of a menu in order (without the mark of its key letter),
// separators as "-", hidden items in parentheses.
QStringList Items(const QMenu &menu)
{
    QStringList items;
    for (const QAction *item : menu.actions()) {
        QString text = item->objectName() + QLatin1Char(' ') +
                       (item->isSeparator() ? QStringLiteral("-")
                                            : QString(item->text()).remove(QLatin1Char('&')));
        items << (item->isVisible() ? text : QLatin1Char('(') + text + QLatin1Char(')'));
    }
    return items;
}

QStringList Enabled(const QHash<QString, bool> &items)
{
    QStringList names;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it.value())
            names << it.key();
    names.sort();
    return names;
}

using MenusTest = ControlTest;

TEST_F(MenusTest, ThePopupsHoldTheirItemsInOrder)
{
    const DiagramMenus &menus = control->Menus();
    EXPECT_EQ(menus.mnuDesignPopup->title(), "Design");
    EXPECT_EQ(Items(*menus.mnuDesignPopup), (QStringList{"(mnuNew New)",
                                                         "(mnuSave Save)",
                                                         "(mnuSep1 -)",
                                                         "mnuCopy Copy",
                                                         "mnuPaste Paste",
                                                         "mnuDelete Delete",
                                                         "mnuSelectAll Select All",
                                                         "mnuSeperator0 -",
                                                         "mnuInsertArc Insert Arc",
                                                         "mnuInsertPlace Insert Place",
                                                         "mnuInsertTransition Insert Transition",
                                                         "mnuSeperator1 -",
                                                         "mnuInsertElbow Insert Elbow",
                                                         "mnuRemoveElbow Remove Elbow",
                                                         "(mnuSeperator2 -)",
                                                         "mnuAddNotation Add Notation",
                                                         "(mnuSeperator4 -)",
                                                         "mnuFormat Format",
                                                         "mnuSeperator5 -",
                                                         "mnuTestWorkflow Test",
                                                         "mnuSeperator6 -",
                                                         "mnuProperties Properties"}));
    EXPECT_EQ(Items(*menus.mnuFormat),
              (QStringList{"mnuFormatAlignHorizontal Align Horizontal",
                           "mnuFormatAlignVertical Align Vertical", "mnuFormatSep1 -",
                           "mnuFormatBackcolor Backcolor", "mnuFormatSep2 -",
                           "mnuFormatLockControls Lock controls"}));
    EXPECT_TRUE(menus.Item(QStringLiteral("mnuFormatLockControls"))->isCheckable());
    EXPECT_EQ(menus.mnuTestPopup->title(), "Test");
    EXPECT_EQ(Items(*menus.mnuTestPopup),
              (QStringList{"mnuTestStartCase Start case", "mnuTestSep1 -",
                           "mnuTestAddToken Add Token", "mnuTestRemoveToken Remove Token",
                           "mnuTestSep2 -", "mnuTestStop Stop Testing"}));
    EXPECT_EQ(menus.mnuRole->title(), "Role");
    EXPECT_EQ(Items(*menus.mnuRole), QStringList{"mnuRoleDelete Delete"});
}

TEST_F(MenusTest, AnItemRunsOnlyOnceItsCommandIsBound)
{
    QWidget owner;
    DiagramMenus unbound(&owner);
    QAction *remove = unbound.Item(QStringLiteral("mnuRoleDelete"));
    EXPECT_TRUE(unbound.RuleEnabled(QStringLiteral("mnuRoleDelete")));
    EXPECT_FALSE(remove->isEnabled());
    int removals = 0;
    unbound.Bind(QStringLiteral("mnuRoleDelete"), [&removals] { ++removals; });
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(removals, 1);
    unbound.SetRuleEnabled(QStringLiteral("mnuRoleDelete"), false);
    EXPECT_FALSE(remove->isEnabled());
    // The control's own commands are bound from the start.
    DiagramMenus &menus = control->Menus();
    EXPECT_TRUE(menus.Bound(QStringLiteral("mnuFormatBackcolor")));
    EXPECT_TRUE(menus.Bound(QStringLiteral("mnuFormatLockControls")));
    for (const char *item :
         {"mnuCopy", "mnuPaste", "mnuDelete", "mnuSelectAll", "mnuInsertArc", "mnuInsertPlace",
          "mnuInsertTransition", "mnuInsertElbow", "mnuRemoveElbow", "mnuAddNotation",
          "mnuFormatAlignHorizontal", "mnuFormatAlignVertical", "mnuProperties", "mnuRoleDelete"})
        EXPECT_TRUE(menus.Bound(QString::fromLatin1(item))) << item;
}

TEST_F(MenusTest, OpeningTheDesignPopupWithoutAWorkflowLeavesOnlyPropertiesToTheRules)
{
    DiagramMenus &menus = control->Menus();
    emit menus.mnuDesignPopup->aboutToShow();
    for (const QString &name : menus.Names()) {
        QAction *item = menus.Item(name);
        if (item->isSeparator() || name == "mnuFormat" || name == "mnuFormatLockControls" ||
            name.startsWith("mnuTest") || name.startsWith("mnuRole") || !item->isVisible())
            continue;
        EXPECT_EQ(menus.RuleEnabled(name), name == "mnuProperties") << name.toStdString();
    }
    EXPECT_TRUE(menus.Item(QStringLiteral("mnuFormatLockControls"))->isEnabled());
    EXPECT_FALSE(menus.Item(QStringLiteral("mnuFormatBackcolor"))->isEnabled());
}

TEST_F(MenusTest, OpeningTheDesignPopupReadsTheDiagram)
{
    auto place = AddPlace(QStringLiteral("P"), 600, 600);
    Attach();
    control->SetCurrentControl(static_cast<ImageElement *>(place->Image.get()));
    emit control->Menus().mnuDesignPopup->aboutToShow();
    for (const char *name : {"mnuCopy", "mnuDelete", "mnuInsertArc", "mnuSelectAll",
                             "mnuFormatBackcolor", "mnuTestWorkflow"})
        EXPECT_TRUE(control->Menus().RuleEnabled(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(control->Menus().RuleEnabled(QStringLiteral("mnuPaste")));
    EXPECT_TRUE(control->Menus().Item(QStringLiteral("mnuFormatBackcolor"))->isEnabled());
}

TEST_F(MenusTest, OpeningTheTestPopupReadsTheCurrentObject)
{
    auto start = AddPlace(QStringLiteral("Start"), 600, 600);
    auto other = AddPlace(QStringLiteral("Other"), 1800, 600);
    net->StartPlace = start;
    Attach();
    const DiagramMenus &menus = control->Menus();
    const auto open = [&] { emit menus.mnuTestPopup->aboutToShow(); };
    control->SetCurrentObject(other);
    open();
    EXPECT_TRUE(menus.RuleEnabled(QStringLiteral("mnuTestAddToken")));
    EXPECT_FALSE(menus.RuleEnabled(QStringLiteral("mnuTestRemoveToken")));
    EXPECT_FALSE(menus.RuleEnabled(QStringLiteral("mnuTestStartCase")));
    start->AddToken(net->CreateToken(start.get()));
    control->SetCurrentObject(start);
    open();
    EXPECT_TRUE(menus.RuleEnabled(QStringLiteral("mnuTestRemoveToken")));
    EXPECT_TRUE(menus.RuleEnabled(QStringLiteral("mnuTestStartCase")));
}

struct DesignCase
{
    const char *name;
    DesignMenuState state;
    QStringList enabled;
};

class DesignRules : public ::testing::TestWithParam<DesignCase>
{
};

TEST_P(DesignRules, EnableWhatFitsTheDiagram)
{
    EXPECT_EQ(Enabled(DesignMenuItems(GetParam().state)), GetParam().enabled);
}

DesignMenuState State(int selected, const char *current, bool locked, bool bends = false,
                      bool clipboard = false)
{
    DesignMenuState state;
    state.WorkflowAttached = true;
    state.HasNodes = true;
    state.Selected = selected;
    state.CurrentArray = QString::fromLatin1(current);
    state.Locked = locked;
    state.CurrentArcBends = bends;
    state.ClipboardFilled = clipboard;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignRules,
    ::testing::Values(
        DesignCase{"NoWorkflow", DesignMenuState{}, {"mnuProperties"}},
        DesignCase{"OnePlaceNothingSelected",
                   State(0, "", false),
                   {"mnuAddNotation", "mnuFormatBackcolor", "mnuInsertPlace", "mnuInsertTransition",
                    "mnuProperties", "mnuSelectAll", "mnuTestWorkflow"}},
        DesignCase{"NodePicture",
                   State(1, "ctlImage", false),
                   {"mnuAddNotation", "mnuCopy", "mnuDelete", "mnuFormatBackcolor", "mnuInsertArc",
                    "mnuInsertPlace", "mnuInsertTransition", "mnuProperties", "mnuSelectAll",
                    "mnuTestWorkflow"}},
        DesignCase{"SegmentOfABentArc",
                   State(1, "ctlLine", false, true),
                   {"mnuAddNotation", "mnuDelete", "mnuFormatBackcolor", "mnuInsertElbow",
                    "mnuInsertPlace", "mnuInsertTransition", "mnuProperties", "mnuRemoveElbow",
                    "mnuSelectAll", "mnuTestWorkflow"}},
        DesignCase{"OneSelectedNothingCurrent",
                   State(1, "", false),
                   {"mnuAddNotation", "mnuDelete", "mnuFormatBackcolor", "mnuInsertPlace",
                    "mnuInsertTransition", "mnuProperties", "mnuSelectAll", "mnuTestWorkflow"}},
        DesignCase{"TwoSelectedWithAClipboard",
                   State(2, "", false, false, true),
                   {"mnuAddNotation", "mnuCopy", "mnuDelete", "mnuFormatAlignHorizontal",
                    "mnuFormatAlignVertical", "mnuFormatBackcolor", "mnuInsertPlace",
                    "mnuInsertTransition", "mnuPaste", "mnuProperties", "mnuSelectAll",
                    "mnuTestWorkflow"}},
        DesignCase{"LockedWithEverything",
                   State(3, "ctlImage", true, false, true),
                   {"mnuCopy", "mnuProperties", "mnuSelectAll", "mnuTestWorkflow"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TestRules, StartCaseForNoPlaceOrTheStartPlaceAndTokensForAPlace)
{
    const auto enabled = [](bool place, bool token, bool start) {
        return Enabled(TestMenuItems(TestMenuState{place, token, start}));
    };
    EXPECT_EQ(enabled(false, false, false), (QStringList{"mnuTestStartCase", "mnuTestStop"}));
    EXPECT_EQ(enabled(true, false, false), (QStringList{"mnuTestAddToken", "mnuTestStop"}));
    EXPECT_EQ(enabled(true, true, true), (QStringList{"mnuTestAddToken", "mnuTestRemoveToken",
                                                      "mnuTestStartCase", "mnuTestStop"}));
}

} // namespace
} // namespace plxr::testing
