#pragma once

#include "core/SettingsCommands.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace korvale {

class frmODBCLogon;

// "Korvale Settings": edits the program settings and, through the connection dialog, the
// connection strings of the main and the workflow database. Always shown modally. Okay
// writes the settings back, saves them and unloads the window; Cancel only hides it, so its
// next display shows the edits left; the close box unloads it without writing anything.
// A connection string accepted in the connection dialog is opened at Okay to see that it
// opens, and confirmed for the caller, who lets it take effect at the next start once what the
// program read from the databases in use is stored there.
class frmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget *parent = nullptr);
    // The loaded window, or a new one.
    static frmSettings *Instance();

    // Set when Okay confirmed a connection string accepted in the connection dialog: the
    // program must then start again. Cleared each time the window loads.
    bool Restart = false;
    // The connections Okay confirmed, as the strings to open (see RememberForTheNextStart and
    // KeepConnectionsInUse); none unless Restart.
    const PendingConnections &ConfirmedConnections() const { return m_confirmed; }

    // The connection dialog, once it has been loaded.
    frmODBCLogon *ConnectionDialog() const { return m_connectionDialog; }

    QTabWidget *TabStrip;
    std::array<QWidget *, 2> Frame; // the tabs' pages: general settings, connection strings
    QFrame *CommandFrame;
    QPushButton *cmdOkay;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    QCheckBox *IntradayAutoUpdate;
    QCheckBox *CheckPricesOnStart;
    QCheckBox *AutoAdjust;
    QComboBox *ScriptLanguage;
    QComboBox *PriceSource;
    QLineEdit *DefaultStudyPeriods;
    QCheckBox *MultiUser;
    QCheckBox *RestrictMembership;
    QLineEdit *ProfileUser;
    QLineEdit *ScriptsRootDirectory;
    QPushButton *btnBrowse;
    QLineEdit *DefaultTransactionCost;
    QLineEdit *DefaultTransactionAmount;
    QLineEdit *EarliestDate;
    QLabel *lblCurrentDB;
    QPlainTextEdit *PriceConnectionString;
    QPlainTextEdit *DBConnectionString;
    QPlainTextEdit *WFConnectionString;
    QPushButton *cmdPriceConnection;
    QPushButton *cmdKorvaleConnection;
    QPushButton *cmdPlexaranConnection;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildGeneralFrame();
    QWidget *buildConnectionFrame();
    void setTabOrderAsShown();
    void Load();
    void Activate();
    void unload();
    void cmdOkay_Click();
    void cmdHelp_Click();
    // Edits a connection string box in the connection dialog; an accepted string is held
    // in `pending` until Okay.
    void editConnection(QPlainTextEdit *box, std::optional<QString> &pending);
    // The first box whose text does not convert, after telling the person; null when all do.
    QLineEdit *unconvertibleBox() const;

    bool m_loaded = false;
    PendingConnections m_pending;
    PendingConnections m_confirmed;
    QPointer<frmODBCLogon> m_connectionDialog;
};

} // namespace korvale
