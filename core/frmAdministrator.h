#pragma once

#include "core/AdministratorLayout.h"
#include "core/ChangeSaver.h"
#include "core/UserAdministration.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class PropertyGrid;
class User;

// "Administration": lists every user, edits the selected one in the property grid, sets its
// permission bits, creates, stores and deletes users and resets passwords. Not modal; it
// loads its users once, and closing it lets them go (unsaved ones store themselves; when they
// can't be stored, the window stays open with them).
class frmAdministrator : public QMainWindow, public ChangeHolder
{
    Q_OBJECT
public:
    // The border, caption and menu the layout allows for: the window's outer size is the size
    // of its client area plus these twips.
    static constexpr float FrameWidth = 150;
    static constexpr float FrameHeight = 750;

    explicit frmAdministrator(QWidget *parent = nullptr);

    std::shared_ptr<User> SelectedUser() const { return m_selectedUser; }
    // Shows the user (or none) in the grid and the permission boxes; "Update" is disabled.
    void SetSelectedUser(std::shared_ptr<User> user);
    const UserAdministration &Users() const { return m_users; }
    // The users changed and not stored yet, for the program's closing.
    ChangeSaver HeldChanges() override;

    QFrame *LeftFrame;
    QTreeWidget *lvwUsers;
    QFrame *VDivider;
    QFrame *RightFrame;
    PropertyGrid *ctlProperties;
    QGroupBox *PermissionsFrame;
    QCheckBox *chkAdminister;
    QCheckBox *chkAddSymbol;
    QCheckBox *chkDeleteSymbol;
    QCheckBox *chkEditPriceData;
    QPushButton *btnUpdate;

    QAction *mnuFileNewUser;
    QAction *mnuFileSave;
    QAction *mnuFileExit;
    QAction *mnuEditDelete;
    QAction *mnuEditResetPassword;
    QAction *mnuHelpTopics;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    // Lists the users, the selected one (the grid's) highlighted.
    void FillUserList();
    void ShowPermissions();
    void CollectPermissions();
    void AddNewUser();
    void DeleteUser();
    // Gives the selected user the ticked rights; taking Administer from the only user who
    // has it is refused and its box ticked again.
    void btnUpdate_Click();
    void lvwUsers_ItemClick(QTreeWidgetItem *item);
    void ctlProperties_PropertyChanged();
    void selectRow(const QString &key);
    void layoutControls();
    QSizeF outerSize() const;
    float rightPaneReserve() const;
    // The permission boxes with their bits, in the order they are read and written.
    QList<std::pair<QCheckBox *, qint32>> permissionBoxes() const;
    bool divider_MouseEvent(QEvent *event);

    UserAdministration m_users;
    std::shared_ptr<User> m_selectedUser;
    bool m_dragging = false;
    bool m_filling = false;
};

} // namespace korvale
