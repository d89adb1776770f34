/*
 * Checks the roles tree that opens under a transition: its expander, its rows, node clicks, the
 * role popup and drops. Roles must be on a transition before Attach, which is when the expander is
 * made; a click on the expander then creates or removes the tree. Each tree carries its
 * transition's key as its tag, and events are matched to a transition by the tree they came from.
 * Several tests therefore open U's tree last, or make another object current, and then act on T's
 * tree.
 */
#include "workflow/control/DiagramMenus.h"
#include "workflow/control/tests/ControlFixture.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

namespace plxr::testing {
namespace {

// A role object of the host: what the roles tree shows of it.
class Role : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Key MEMBER Key)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(QString ImageKey MEMBER ImageKey)
public:
    Role(QString key, QString caption, QString imageKey)
        : Key(std::move(key)), Caption(std::move(caption)), ImageKey(std::move(imageKey))
    {
    }
    // The role's own deletion, which the Role popup's Delete calls.
    Q_INVOKABLE void Delete() { ++Deleted; }
    // The MEMBER properties read and write these directly. Code that holds a role only as a
    // QObject gets them by name, as Keys does.
    QString Key, Caption, ImageKey;
    // Counts the calls, so a test can tell one deletion from none or two.
    int Deleted = 0;
};

class RolesTest : public ControlTest
{
protected:
    RolesTest()
    {
        // These go into the collection only; a transition has no roles until a test assigns them.
        roles->Add(std::make_shared<Role>("DS1", "Close", "DataSeries"), QStringLiteral("DS1"));
        roles->Add(std::make_shared<Role>("FS1", "Rising", "Unknown"), QStringLiteral("FS1"));
        roles->Add(std::make_shared<Role>("M1", "Alert", "Macro"), QStringLiteral("M1"));
        control->RolesImageList = std::make_shared<Pictures>();
        // Pictures exist for DataSeries and Macro but not for Unknown, so FS1 is the role whose
        // row has to do without an icon.
        control->RolesImageList->AddFile(QStringLiteral("DataSeries"),
                                         QStringLiteral(":/plexaran/Place.png"));
        control->RolesImageList->AddFile(QStringLiteral("Macro"),
                                         QStringLiteral(":/plexaran/Transition.png"));
    }

    // Shows the control with both transitions' roles and their expanders; nothing is open.
    void ShowWithRoles()
    {
        // Assigned before Attach, or the transitions would get no expanders. The collections are
        // shared, so the role added to otherRoles afterwards still reaches U.
        transition->Roles = roles;
        other->Roles = otherRoles;
        otherRoles->Add(std::make_shared<Role>("DS2", "Open", "DataSeries"), QStringLiteral("DS2"));
        Attach();
        control->show();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    }
    // A click on the transition's expander, as the person makes it.
    void ClickExpander(const Transition &node)
    {
        // RolesImage must not be null here, so the transition needs to have been attached with
        // roles. The reference form of dynamic_cast throws if the expander is no DiagramElement.
        const QRectF box = dynamic_cast<const DiagramElement &>(*node.RolesImage).Bounds();
        QTest::mouseClick(&Canvas(), Qt::LeftButton, {},
                          Canvas().Mapping().ToPixel(box.center()).toPoint());
    }
    static QTreeWidget &Tree(const Transition &node)
    {
        // Valid only while the tree is open, as RolesList is null otherwise.
        return *static_cast<TreeElement &>(*node.RolesList).Tree();
    }
    // The middle of the tree's node of that row, in its viewport.
    static QPoint NodeAt(const Transition &node, int row)
    {
        // visualItemRect answers in viewport coordinates, so the mouse events have to be sent to
        // the tree's viewport, not to the tree.
        QTreeWidget &tree = Tree(node);
        return tree.visualItemRect(tree.topLevelItem(row)).center();
    }
    static QStringList Keys(const RoleCollection &collection)
    {
        QStringList keys;
        for (const auto &entry : collection)
            keys << entry.value->property("Key").toString();
        return keys;
    }
    static void DropOn(QWidget *viewport)
    {
        // The events keep only a pointer to the data. It can live on the stack because sendEvent
        // returns after the event has been handled.
        QMimeData data;
        data.setText(QStringLiteral("DataSeries"));
        const QPoint at(5, 5);
        // A drag enters before it drops, so the enter event goes first. The drop must end up
        // accepted, also when the control reports nothing for it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    // Members are initialised after ControlTest and before the constructor's body, which can
    // therefore already fill this collection.
    RolesPtr roles = std::make_shared<RoleCollection>();
    RolesPtr otherRoles = std::make_shared<RoleCollection>();
    std::shared_ptr<Transition> transition = AddTransition(QStringLiteral("T"), 600, 600);
    std::shared_ptr<Transition> other = AddTransition(QStringLiteral("U"), 4200, 600);
    std::shared_ptr<Place> place = AddPlace(QStringLiteral("P"), 2400, 3000);
};

TEST_F(RolesTest, ATransitionWithRolesGetsItsExpanderWhenAttached)
{
    // Only T gets roles, so U serves as the counterexample and must stay without an expander.
    transition->Roles = roles;
    Attach();
    ASSERT_NE(transition->RolesImage, nullptr);
    EXPECT_EQ(other->RolesImage, nullptr);
    auto &expander = static_cast<ImageElement &>(*transition->RolesImage);
    EXPECT_TRUE(expander.Visible());
    EXPECT_EQ(expander.ArrayName(), "imgRoles");
    EXPECT_EQ(expander.PictureKey(), "Expand");
    // The tag is the key by which the control finds the transition again.
    EXPECT_EQ(control->GetPLXRObject(expander.Tag()), transition);
    // Drawn at the picture's lower left corner.
    EXPECT_EQ(expander.Left(), transition->Image->Left());
    EXPECT_EQ(expander.Top() + expander.Height(),
              transition->Image->Top() + transition->Image->Height());
}

TEST_F(RolesTest, RefreshContentsFillsAnOpenTreeInOrderShowingMissingPicturesWithoutOne)
{
    Attach();
    // Neither roles nor a tree exist yet, so there is nothing to fill and the call must simply
    // return.
    control->RefreshContents(transition.get());
    transition->Roles = roles;
    transition->RolesList = Canvas().NewTreeControl();
    auto *tree = static_cast<TreeElement &>(*transition->RolesList).Tree();
    // A row left from before: the refill has to clear the tree first, or it would hold 4 rows and
    // not 3.
    tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("stale")}));
    control->RefreshContents(transition.get());
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    const QStringList captions{"Close", "Rising", "Alert"};
    const QStringList keys{"DS1", "FS1", "M1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), captions[i]);
        EXPECT_EQ(tree->topLevelItem(i)->data(0, Qt::UserRole).toString(), keys[i]);
        // Row 1 is FS1, whose picture key is not in the image list, so it alone has a null icon.
        EXPECT_EQ(tree->topLevelItem(i)->icon(0).isNull(), i == 1);
    }
    // Without a collection the refresh empties the tree but leaves it open.
    transition->Roles.reset();
    control->RefreshContents(transition.get());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(RolesTest, EachClickOnTheExpanderOpensOrClosesTheTreeUnderTheNode)
{
    ShowWithRoles();
    // The same element serves open and closed and only changes its picture, so this reference
    // holds through all three clicks.
    const auto &expander = static_cast<const ImageElement &>(*transition->RolesImage);
    ClickExpander(*transition);
    ASSERT_NE(transition->RolesList, nullptr);
    const auto &tree = dynamic_cast<const DiagramElement &>(*transition->RolesList);
    EXPECT_EQ(tree.Index(), 1);
    EXPECT_EQ(tree.Tag(), transition->Key);
    EXPECT_EQ(expander.PictureKey(), "Collapse");
    EXPECT_EQ(control->CurrentObject(), transition);
    EXPECT_EQ(Tree(*transition).topLevelItemCount(), 3);
    EXPECT_TRUE(Tree(*transition).isVisible());
    // The tree starts where the node's picture ends: top plus height.
    EXPECT_EQ(transition->RolesList->Top(), transition->Image->Top() + transition->Image->Height());

    // Closing clears RolesList, so from here the reference taken above is not to be used, and
    // Tree() may be called again only after the next click.
    ClickExpander(*transition);
    EXPECT_EQ(transition->RolesList, nullptr);
    EXPECT_EQ(expander.PictureKey(), "Expand");
    ClickExpander(*transition);
    ASSERT_NE(transition->RolesList, nullptr);
    EXPECT_TRUE(Tree(*transition).isVisible());
}

// A node click names the transition of the tree clicked in, also when another transition's
// tree was opened last or a place was clicked since.
TEST_F(RolesTest, ANodeClickRaisesContentsClickWithTheTreesTransitionAndTheNodesKey)
{
    ShowWithRoles();
    const auto clicks = Record(*control, &Plexaran::ContentsClick);
    ClickExpander(*transition);
    ClickExpander(*other);
    control->SetCurrentObject(place);
    // Row 1 of T's tree is FS1 and row 0 of U's is DS2. The current object is the place, so
    // neither answer can come from it.
    QTest::mouseClick(Tree(*transition).viewport(), Qt::LeftButton, {}, NodeAt(*transition, 1));
    QTest::mouseClick(Tree(*other).viewport(), Qt::LeftButton, {}, NodeAt(*other, 0));
    ASSERT_EQ(clicks->size(), 2);
    EXPECT_EQ(clicks->at(0), std::make_tuple(transition.get(), QStringLiteral("FS1")));
    EXPECT_EQ(clicks->at(1), std::make_tuple(other.get(), QStringLiteral("DS2")));
    // A right click selects but is no node click.
    QTest::mouseClick(Tree(*transition).viewport(), Qt::RightButton, {}, NodeAt(*transition, 2));
    control->Menus().mnuRole->hide();
    EXPECT_EQ(clicks->size(), 2);
}

TEST_F(RolesTest, ARightPressOpensTheRolePopupOnlyOnATreeWithASelectedNode)
{
    ShowWithRoles();
    // Cleared only after attaching, when U already has its expander; without roles at that time
    // there would be nothing to click.
    otherRoles->Clear();
    QMenu &popup = *control->Menus().mnuRole;
    // A tree of no nodes, fitted to one empty row.
    ClickExpander(*other);
    QWidget *empty = Tree(*other).viewport();
    // Press and release are sent apart, since the popup belongs to the press and has to be checked
    // before the release.
    QTest::mousePress(empty, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(popup.isVisible());
    QTest::mouseRelease(empty, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(control->CurrentObject(), other);

    ClickExpander(*transition);
    QWidget *viewport = Tree(*transition).viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, NodeAt(*transition, 2));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.pos(), viewport->mapToGlobal(NodeAt(*transition, 2)));
    EXPECT_TRUE(Tree(*transition).topLevelItem(2)->isSelected());
    EXPECT_TRUE(control->Menus().Item(QStringLiteral("mnuRoleDelete"))->isEnabled());
    popup.hide();
    QTest::mouseRelease(viewport, Qt::RightButton, {}, NodeAt(*transition, 2));
    // The canvas' popups stay off meanwhile.
    EXPECT_FALSE(control->EnablePopups());

    // The menu key does what a right press does.
    QTest::keyClick(&Tree(*transition), Qt::Key_Menu);
    EXPECT_TRUE(popup.isVisible());
    popup.hide();
}

TEST_F(RolesTest, DeleteDeletesTheSelectedRoleOfTheTreeItOpenedOnAndTheLastTakesTheTree)
{
    ShowWithRoles();
    QAction &deleteRole = *control->Menus().Item(QStringLiteral("mnuRoleDelete"));
    ClickExpander(*transition);
    // Nothing selected: nothing deleted.
    deleteRole.trigger();
    EXPECT_EQ(Keys(*roles), (QStringList{"DS1", "FS1", "M1"}));

    // U's tree is now the last one opened, but the right press below is on T's, and that is where
    // the deletion has to land.
    ClickExpander(*other);
    QWidget *viewport = Tree(*transition).viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, NodeAt(*transition, 1));
    QTest::mouseRelease(viewport, Qt::RightButton, {}, NodeAt(*transition, 1));
    // Holds the role past its removal from the collection, so its counter can still be read.
    const auto rising = std::static_pointer_cast<Role>(roles->Item(QStringLiteral("FS1")));
    deleteRole.trigger();
    control->Menus().mnuRole->hide();
    EXPECT_EQ(rising->Deleted, 1);
    EXPECT_EQ(Keys(*roles), (QStringList{"DS1", "M1"}));
    EXPECT_EQ(Keys(*otherRoles), QStringList{"DS2"});
    // The tree follows the collection: of three rows two are left, and Alert moves up from row 2
    // to row 1.
    ASSERT_EQ(Tree(*transition).topLevelItemCount(), 2);
    EXPECT_EQ(Tree(*transition).topLevelItem(1)->text(0), "Alert");

    // The last role takes the tree, the expander and the collection with it.
    Tree(*other).topLevelItem(0)->setSelected(true);
    // No right press chooses the tree this time; the node is selected by code and U is made
    // current.
    control->SetCurrentObject(other);
    deleteRole.trigger();
    EXPECT_EQ(other->RolesList, nullptr);
    EXPECT_EQ(other->RolesImage, nullptr);
    EXPECT_EQ(other->Roles, nullptr);
    // The one left of each is T's, which must survive the removal of U's.
    EXPECT_EQ(Elements(Canvas().imgRoles), 1);
    EXPECT_EQ(Elements(Canvas().tvwContents), 1);
}

TEST_F(RolesTest, ADropOnATreeRaisesObjectDroppedWithItsTransitionWhateverIsCurrent)
{
    ShowWithRoles();
    const auto dropped = Record(*control, &Plexaran::ObjectDropped);
    const auto dragged = std::make_shared<QObject>();
    // The mime data carries only text. The object reported with the drop is the one set on the
    // control beforehand.
    control->SetDragObject(dragged);
    ClickExpander(*transition);
    ClickExpander(*other);
    DropOn(Tree(*transition).viewport());
    ASSERT_EQ(dropped->size(), 1);
    EXPECT_EQ(dropped->at(0), std::make_tuple(transition.get(), dragged));
    // The drop is credited to T without making it current; U stays so from its expander click.
    EXPECT_EQ(control->CurrentObject(), other);

    // A tree whose tag names nothing reports nothing.
    other->RolesList->SetTag(QStringLiteral("Transition9"));
    DropOn(Tree(*other).viewport());
    EXPECT_EQ(dropped->size(), 1);
}

} // namespace
} // namespace plxr::testing

#include "RolesTreeTest.moc"
