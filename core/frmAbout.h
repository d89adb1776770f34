#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvale {

// "About Korvale Didorovo": the program's name, version and build, the acknowledgement of
// the script engines, and on request a report on the machine.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblTitle;
    QLabel *lblProductName;
    QLabel *lblBuild;
    QLabel *lblAcknowledge;
    QLabel *lblRights;
    QPushButton *cmdSysInfo;
    QPushButton *cmdClose;

private:
    void cmdSysInfo_Click();
};

} // namespace korvale
