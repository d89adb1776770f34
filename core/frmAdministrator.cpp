/*
 * Lists the users on the left, shows the selected one in a property grid and permission boxes on
 * the right, and leaves loading, adding, deleting and storing to m_users. SetSelectedUser fills
 * the right pane, whether a user was picked in the list or just added. Grid edits reach the user
 * at once, the boxes only through Update. While m_filling is set, selection changes made by the
 * code itself are not taken for a pick. ArrangeAdministrator computes the panes in twips from
 * their present places, so a moved divider takes effect with the next layout. Closing stores first
 * and is refused when that fails.
 */
#include "core/frmAdministrator.h"

#include "core/PropertyGrid.h"
#include "core/TakeTypedValue.h"
#include "core/TwipRect.h"
#include "core/User.h"
#include "core/UserSheet.h"
#include "platform/DialogService.h"
#include "platform/FormRegistry.h"
#include "platform/MenuBuilder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace korvale {

namespace {

// Column 0 of each row carries the user's Key under this role, so a row leads to its user in
// whatever order the rows are sorted.
constexpr int KeyRole = Qt::UserRole;

// The row picture of a user: a head over shoulders.
QIcon userPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x33, 0x66, 0x99));
    painter.drawEllipse(QRectF(5, 1, 6, 6));
    // Angles count in sixteenths of a degree, so this is the upper half of an ellipse. Its box
    // runs from y 8 to 22, and the half from 8 to 15 fits the 16 pixels of the picture.
    painter.drawChord(QRectF(2, 8, 12, 14), 0, 180 * 16);
    return QIcon(pixmap);
}

QRect pixels(float left, float top, float width, float height)
{
    return TwipsToPixelRect(QRectF(left, top, width, height));
}

} // namespace

frmAdministrator::frmAdministrator(QWidget *parent)
    : QMainWindow(parent), LeftFrame(new QFrame), lvwUsers(new QTreeWidget(LeftFrame)),
      VDivider(new QFrame), RightFrame(new QFrame), ctlProperties(new PropertyGrid(RightFrame)),
      PermissionsFrame(new QGroupBox(QStringLiteral("Permissions"), RightFrame)),
      chkAdminister(new QCheckBox(QStringLiteral("Administer"), PermissionsFrame)),
      chkAddSymbol(new QCheckBox(QStringLiteral("Add Symbol"), PermissionsFrame)),
      chkDeleteSymbol(new QCheckBox(QStringLiteral("Delete Symbol"), PermissionsFrame)),
      chkEditPriceData(new QCheckBox(QStringLiteral("Edit Price Data"), PermissionsFrame)),
      btnUpdate(new QPushButton(QStringLiteral("Update"), PermissionsFrame))
{
    setObjectName(QStringLiteral("frmAdministrator"));
    setWindowTitle(QStringLiteral("Administration"));
    // An accepted close deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildMenus();

    auto *client = new QWidget(this);
    setCentralWidget(client);
    // The frames were created without a parent because the central widget did not exist yet; from
    // here it owns them and they take its coordinates.
    for (QWidget *pane : {static_cast<QWidget *>(LeftFrame), static_cast<QWidget *>(VDivider),
                          static_cast<QWidget *>(RightFrame)})
        pane->setParent(client);

    lvwUsers->setRootIsDecorated(false);
    lvwUsers->setHeaderLabels({QStringLiteral("UserName"), QStringLiteral("First Name"),
                               QStringLiteral("Last Name"), QStringLiteral("Last Signon")});
    lvwUsers->header()->setSectionsClickable(true);
    lvwUsers->setSelectionMode(QAbstractItemView::SingleSelection);

    VDivider->setCursor(Qt::SplitHCursor);
    VDivider->setAutoFillBackground(true);
    VDivider->installEventFilter(this);

    // The boxes one below the other under the frame's caption, the button to their right.
    auto *permissions = new QGridLayout(PermissionsFrame);
    permissions->setContentsMargins(8, 4, 8, 6);
    permissions->setVerticalSpacing(2);
    const QList<QCheckBox *> boxes{chkAdminister, chkAddSymbol, chkDeleteSymbol, chkEditPriceData};
    for (int i = 0; i < boxes.size(); ++i) {
        permissions->addWidget(boxes[i], i, 0);
        // `clicked` comes from the person's own clicks, not from setChecked, so showing another
        // user's permissions does not enable Update.
        connect(boxes[i], &QCheckBox::clicked, btnUpdate, [this] { btnUpdate->setEnabled(true); });
    }
    permissions->addWidget(btnUpdate, 0, 1, 2, 1, Qt::AlignTop);
    permissions->setColumnStretch(2, 1);
    permissions->setRowStretch(4, 1);
    btnUpdate->setEnabled(false);

    // Design places, or as large as the permissions need at the person's font; the layout
    // moves them as soon as the window has its size.
    // The grid shows a user's property names whole beside their values.
    const QSize permissionsRoom = PermissionsFrame->minimumSizeHint();
    // An empty user is made just for this measurement: the property names are needed, not their
    // values.
    const int gridRoom =
        ctlProperties->WidthFor(UserSheet(std::make_shared<User>()).GetProperties());
    const int rightWidth =
        std::max({pixels(0, 0, 3435, 0).width(), permissionsRoom.width(), gridRoom});
    // The divider is placed first because the right pane starts beside it. right() is the last
    // pixel inside a rectangle: a divider at 100 and 3 wide has right() 102, and the pane starts
    // at 103.
    VDivider->setGeometry(pixels(6435, 0, 45, 5055));
    RightFrame->setGeometry(VDivider->geometry().right() + 1, 0, rightWidth, VDivider->height());
    PermissionsFrame->setGeometry(
        0, 0, rightWidth, std::max(pixels(0, 0, 0, 1515).height(), permissionsRoom.height()));

    // Sorting is off until a header is first clicked, so the rows keep the order of m_users until
    // then. A second click on the same column sorts it ascending again.
    connect(lvwUsers->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        lvwUsers->setSortingEnabled(true);
        lvwUsers->sortByColumn(column, Qt::AscendingOrder);
    });
    // The current item also changes with the arrow keys, so selecting by keyboard fills the right
    // pane too.
    connect(lvwUsers, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { lvwUsers_ItemClick(item); });
    connect(ctlProperties, &PropertyGrid::PropertyChanged, this,
            &frmAdministrator::ctlProperties_PropertyChanged);
    connect(btnUpdate, &QPushButton::clicked, this, &frmAdministrator::btnUpdate_Click);

    // Everything shows down to the smallest size: the narrowest user list the divider allows,
    // the right pane as it is, the permissions under a grid with room for a few rows.
    const int smallestList = pixels(0, 0, DividerLeftReserve, 0).width();
    client->setMinimumSize(smallestList + VDivider->width() + RightFrame->width(),
                           PermissionsFrame->height() + ctlProperties->minimumSizeHint().height());
    // The designed size, widened or heightened where the minimum is larger. The menu bar lies
    // outside the central widget, so its height is added on top.
    const QSize clientSize = pixels(0, 0, 10065, 5805).size().expandedTo(client->minimumSize());
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    RegisterForm(this);

    m_users.Load();
    FillUserList();
}

void frmAdministrator::buildMenus()
{
    // The menus and their entries carry a keyboard letter, so that they can be reached with Alt.
    using namespace menus;
    // In each entry the first name is its own and the second its parent's, empty for a menu on the
    // bar. The lookups below use the first name, so a renamed entry must be changed in both
    // places.
    const BuiltMenus built = BuildMenus(
        {
            menu("mnuFile", "", "&File"),
            menu("mnuFileNew", "mnuFile", "&New"),
            item("mnuFileNewUser", "mnuFileNew", "&User", [this] { AddNewUser(); }),
            separator("mnuFileSep1", "mnuFile"),
            item("mnuFileSave", "mnuFile", "&Save", [this] { m_users.SaveUsers(); }),
            separator("mnuFileSep2", "mnuFile"),
            item("mnuFileExit", "mnuFile", "E&xit", [this] { close(); }),

            menu("mnuEdit", "", "&Edit"),
            item("mnuEditDelete", "mnuEdit", "&Delete", [this] { DeleteUser(); }),
            separator("mnuEditSep1", "mnuEdit"),
            item("mnuEditResetPassword", "mnuEdit", "&Reset Password",
                 [this] {
                     if (m_selectedUser)
                         ResetPassword(*m_selectedUser);
                 }),

            menu("mnuHelp", "", "&Help"),
            item("mnuHelpTopics", "mnuHelp", "&Topics"),
        },
        menuBar(), this);
    mnuFileNewUser = built.Action(QStringLiteral("mnuFileNewUser"));
    mnuFileSave = built.Action(QStringLiteral("mnuFileSave"));
    mnuFileExit = built.Action(QStringLiteral("mnuFileExit"));
    mnuEditDelete = built.Action(QStringLiteral("mnuEditDelete"));
    mnuEditResetPassword = built.Action(QStringLiteral("mnuEditResetPassword"));
    mnuHelpTopics = built.Action(QStringLiteral("mnuHelpTopics"));
}

// Null empties the grid and unticks the boxes. Ticks changed for the previous user but not yet
// taken with Update are lost, because ShowPermissions overwrites the boxes.
void frmAdministrator::SetSelectedUser(std::shared_ptr<User> user)
{
    m_selectedUser = std::move(user);
    if (m_selectedUser)
        ctlProperties->SetSubject(m_users.Sheet(m_selectedUser));
    else
        ctlProperties->Clear();
    ShowPermissions();
    btnUpdate->setEnabled(false);
}

// Showing and collecting both run over these pairs, so a box and its bit are matched only here. A
// new permission also needs its box in the constructor's list, which lays it out and lets it
// enable Update.
QList<std::pair<QCheckBox *, qint32>> frmAdministrator::permissionBoxes() const
{
    return {{chkAddSymbol, User::AddSymbol},
            {chkAdminister, User::Administer},
            {chkDeleteSymbol, User::DeleteSymbol},
            {chkEditPriceData, User::EditPriceData}};
}

void frmAdministrator::ShowPermissions()
{
    // With no user selected the test stops at the null pointer and each box is cleared.
    for (const auto &[box, bit] : permissionBoxes())
        box->setChecked(m_selectedUser && m_selectedUser->GetPermission(bit));
}

// Needs a selected user; btnUpdate_Click checks that before it calls this.
void frmAdministrator::CollectPermissions()
{
    for (const auto &[box, bit] : permissionBoxes())
        m_selectedUser->SetPermission(bit, box->isChecked());
}

void frmAdministrator::btnUpdate_Click()
{
    if (!m_selectedUser)
        return;
    // Tested with the box as ticked now, before anything is written, so a refusal leaves the
    // user's permissions untouched. Only the Administer box is put back; other changed ticks stay,
    // and Update stays enabled for another try.
    if (!m_users.LeavesAnAdministrator(*m_selectedUser, chkAdminister->isChecked())) {
        MsgBoxShow(QStringLiteral("At least one user must keep the Administer permission."),
                   MsgBox::Exclamation, windowTitle());
        chkAdminister->setChecked(true);
        return;
    }
    CollectPermissions();
    // Update changes the user in memory only; storing waits for the Save entry or for closing the
    // window. The mark is set even when the ticks end up as they were.
    m_selectedUser->Dirty = true;
    btnUpdate->setEnabled(false);
}

void frmAdministrator::FillUserList()
{
    // Clearing the list and setting its current item both signal a selection change; without the
    // flag lvwUsers_ItemClick could reload the right pane in the middle of the rebuild.
    m_filling = true;
    lvwUsers->clear();
    const QIcon picture = userPicture();
    for (const auto &entry : m_users.Items()) {
        const User &user = *entry.value;
        auto *row = new QTreeWidgetItem({user.UserName, user.FirstName, user.LastName, QString()});
        row->setData(0, KeyRole, user.Key);
        row->setIcon(0, picture);
        lvwUsers->addTopLevelItem(row);
    }
    // Every name shows in full.
    for (int column = 0; column < lvwUsers->columnCount(); ++column)
        lvwUsers->resizeColumnToContents(column);
    lvwUsers->setCurrentItem(nullptr);
    m_filling = false;
    // The rows are all new, so the selected user's row is found again by key. The flag is dropped
    // before this because selectRow sets and clears it itself.
    if (m_selectedUser)
        selectRow(m_selectedUser->Key);
}

// Marks the row without filling the right pane; a caller that changes the user must call
// SetSelectedUser as well. A key that no row has leaves the selection as it is. The flag does not
// nest: called while m_filling is set, this would clear it too early.
void frmAdministrator::selectRow(const QString &key)
{
    m_filling = true;
    for (int i = 0; i < lvwUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvwUsers->topLevelItem(i);
        if (row->data(0, KeyRole).toString() == key)
            lvwUsers->setCurrentItem(row);
    }
    m_filling = false;
}

void frmAdministrator::lvwUsers_ItemClick(QTreeWidgetItem *item)
{
    if (m_filling || !item)
        return;
    SetSelectedUser(m_users.Find(item->data(0, KeyRole).toString()));
}

// A renamed user shows under the new name at once, and stays selected.
void frmAdministrator::ctlProperties_PropertyChanged()
{
    FillUserList();
}

void frmAdministrator::AddNewUser()
{
    auto user = m_users.AddNewUser();
    if (!user)
        return;
    // The refill first marks the row of the user selected before; selectRow then moves the mark to
    // the new one, and SetSelectedUser loads the right pane, which the muted signal does not do.
    FillUserList();
    selectRow(user->Key);
    SetSelectedUser(user);
}

// Acting on the selected user only: with none selected there is nothing to delete. A user
// whose delete was refused stays selected, in the list as in the grid.
void frmAdministrator::DeleteUser()
{
    // The selection is dropped before the refill, which would otherwise go looking for the deleted
    // user's row.
    if (m_selectedUser && m_users.DeleteUser(m_selectedUser))
        SetSelectedUser(nullptr);
    FillUserList();
}

ChangeSaver frmAdministrator::HeldChanges()
{
    // Both functions hold a bare pointer to this window, so they must not be called once it has
    // been deleted.
    return {.Unsaved = [this] { return m_users.Unsaved(); },
            .Save = [this] { return m_users.SaveUsers(); }};
}

void frmAdministrator::closeEvent(QCloseEvent *event)
{
    // A value still being typed is the person's change too. Changes that could not be stored
    // (the reason has been shown) keep the window open with them, to be stored again by closing
    // or saving once the database is free.
    if (!TakeTypedValue(this) || !m_users.SaveUsers()) {
        event->ignore();
        return;
    }
    // Reached only when everything is stored: a window that stays open still needs its selected
    // user and its grid.
    ctlProperties->Clear();
    m_selectedUser.reset();
    m_users.Release();
    QMainWindow::closeEvent(event);
}

// What the divider must leave on its right: the pane's room for the permissions at the
// person's font, with the border, or the designed 3200 twips where that is more.
float frmAdministrator::rightPaneReserve() const
{
    return std::max(
        DividerRightReserve,
        vb::PixelsToTwips(float(PermissionsFrame->minimumSizeHint().width() + VDivider->width())) +
            FrameWidth);
}

QSizeF frmAdministrator::outerSize() const
{
    // The layout and drag calculations expect a size with the window border, so its fixed twips
    // are added to the central widget's size.
    return PixelsToTwipSize(centralWidget()->size()) + QSizeF(FrameWidth, FrameHeight);
}

void frmAdministrator::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

void frmAdministrator::layoutControls()
{
    // The rectangles are matched to the fields by position and share one type, so two swapped
    // lines would still compile and put the panes in each other's places.
    AdministratorLayout current{PixelsToTwipRect(VDivider->geometry()),
                                PixelsToTwipRect(RightFrame->geometry()),
                                PixelsToTwipRect(PermissionsFrame->geometry()),
                                PixelsToTwipRect(LeftFrame->geometry()),
                                PixelsToTwipRect(lvwUsers->geometry()),
                                PixelsToTwipRect(ctlProperties->geometry())};
    const AdministratorLayout layout = ArrangeAdministrator(outerSize(), current);
    VDivider->setGeometry(TwipsToPixelRect(layout.VDivider));
    RightFrame->setGeometry(TwipsToPixelRect(layout.RightFrame));
    PermissionsFrame->setGeometry(TwipsToPixelRect(layout.PermissionsFrame));
    LeftFrame->setGeometry(TwipsToPixelRect(layout.LeftFrame));
    lvwUsers->setGeometry(TwipsToPixelRect(layout.lvwUsers));
    ctlProperties->setGeometry(TwipsToPixelRect(layout.ctlProperties));
}

bool frmAdministrator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VDivider && divider_MouseEvent(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// The divider is dragged with the left button; it shows the inactive caption colour while it
// moves, and the panes follow when it is dropped.
bool frmAdministrator::divider_MouseEvent(QEvent *event)
{
    QPalette palette = VDivider->palette();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        palette.setColor(QPalette::Window, palette.color(QPalette::Inactive, QPalette::Highlight));
        VDivider->setPalette(palette);
        // The panes keep their places until the drop, so the divider has to lie above them to be
        // seen while it crosses them.
        VDivider->raise();
        return true;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Moves without a drag, or with the left button up, are swallowed without effect.
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
            return true;
        // The mouse position counts from the divider's own left edge, which shifts with each move,
        // so the present left is passed along. When no new left comes back, the divider stays
        // where it is.
        const QRectF divider = PixelsToTwipRect(VDivider->geometry());
        if (const auto left = DraggedDividerLeft(float(divider.left()),
                                                 vb::PixelsToTwips(float(mouse->position().x())),
                                                 float(outerSize().width()), rightPaneReserve()))
            VDivider->move(qRound(vb::TwipsToPixels(*left)), VDivider->y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        m_dragging = false;
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        VDivider->setPalette(palette);
        const float width = RightFrameWidthAfterDrag(float(outerSize().width()),
                                                     PixelsToTwipRect(VDivider->geometry()));
        // A negative width means that the pane keeps its size. The resize must come before
        // layoutControls, which takes the pane's present geometry as its starting point.
        if (width >= 0)
            RightFrame->resize(qRound(vb::TwipsToPixels(width)), RightFrame->height());
        Dialogs().DoEvents();
        layoutControls();
        return true;
    }
    default:
        return false;
    }
}

} // namespace korvale
