/*
 * Edits the program settings in a modal dialog of two tab pages and hands accepted connection
 * strings back to the caller. The constructor builds the controls once. Each display fills them
 * through Load() only when the window isn't loaded, while Activate() refreshes what depends on the
 * open connections. Most setting controls carry their setting's key as object name, and that key
 * is what takes an edited value into the settings at Okay. Okay works in a strict order: convert,
 * open the pending connections, copy, save, publish, then unload.
 */
#include "core/frmSettings.h"

#include "core/DBConnection.h"
#include "core/FormSupport.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/frmConnection.h"
#include "platform/DialogService.h"
#include "platform/VB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cfloat>

namespace korvale {

namespace {

// The object name is functional: cmdOkay_Click passes it to ApplySettingRow as the key of the
// setting. A misspelt or changed key would send the box's value to the wrong setting or to none.
template <typename Widget> Widget *named(Widget *widget, const char *settingKey)
{
    widget->setObjectName(QString::fromLatin1(settingKey));
    return widget;
}

// The string of a connection that is open, without its password; empty otherwise.
QString InUse(const std::shared_ptr<DBConnection> &connection)
{
    // The pointer is tested before IsOpen(), so a connection that was never made gives the empty
    // string as well as a closed one.
    return connection && connection->IsOpen() ? PasswordFree(connection->DBConnectionString)
                                              : QString();
}

// A list whose entries are only suggestions. NoInsert keeps typed text out of the entries, yet
// currentText() still returns it, so a stored value that isn't among the entries can be shown by
// Load() and saved again.
QComboBox *editableList(QStringList entries, const char *settingKey)
{
    auto *list = named(new QComboBox, settingKey);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    return list;
}

// What a box's text must convert to on Okay.
enum class Conversion
{
    Date,
    Single,
    Whole
};

// Tells whether the text fits the type its setting is held in, without changing the text. A blank
// date passes because it means "not set"; a number has no such exception here and must be accepted
// by ParseNumber.
bool converts(const QString &text, Conversion conversion)
{
    if (conversion == Conversion::Date)
        return text.trimmed().isEmpty() || vb::ParseDate(text).has_value();
    const std::optional<double> number = vb::ParseNumber(text);
    if (!number)
        return false;
    // The limit is that of a float, about 3.4E+38: 1E+38 passes, while 1E+39 parses as a double
    // and is refused here.
    if (conversion == Conversion::Single)
        return std::abs(*number) <= FLT_MAX;
    // The range is tested after rounding, so a fraction alone is no reason to refuse a number. A
    // double holds each 32-bit integer exactly, which makes the comparison exact at the ends:
    // 2147483647 passes and 2147483648 fails.
    const double whole = vb::Round(*number);
    return whole >= double(INT32_MIN) && whole <= double(INT32_MAX);
}

} // namespace

// Frame starts empty and is filled in the body because members are initialised in the order they
// are declared, and Frame comes before the boxes and buttons its pages are built from. Controls
// created without a parent get one when a layout or the tab strip takes them in.
frmSettings::frmSettings(QWidget *parent)
    : QDialog(parent), TabStrip(new QTabWidget(this)), Frame{}, CommandFrame(new QFrame(this)),
      cmdOkay(new QPushButton(QStringLiteral("Okay"))),
      cmdCancel(new QPushButton(QStringLiteral("Cancel"))),
      cmdHelp(new QPushButton(QStringLiteral("Help"))),
      IntradayAutoUpdate(named(
          new QCheckBox(QStringLiteral("Automatically update intraday price on symbol change")),
          "IntradayAutoUpdate")),
      CheckPricesOnStart(named(new QCheckBox(QStringLiteral("Check for price update on start.")),
                               "CheckPricesOnStart")),
      AutoAdjust(named(
          new QCheckBox(QStringLiteral("Automatically update history for adjusted close change.")),
          "AutoAdjust")),
      ScriptLanguage(
          editableList({QStringLiteral("JScript"), QStringLiteral("VBScript")}, "ScriptLanguage")),
      PriceSource(editableList({QStringLiteral("Yahoo")}, "PriceSource")),
      DefaultStudyPeriods(named(new QLineEdit, "DefaultStudyPeriods")),
      MultiUser(named(new QCheckBox(QStringLiteral("Multi-user")), "MultiUser")),
      RestrictMembership(
          named(new QCheckBox(QStringLiteral("Restrict membership")), "RestrictMembership")),
      ProfileUser(named(new QLineEdit, "ProfileUser")),
      ScriptsRootDirectory(named(new QLineEdit, "ScriptsRootDirectory")),
      btnBrowse(new QPushButton(QStringLiteral("Browse"))),
      DefaultTransactionCost(named(new QLineEdit, "DefaultTransactionCost")),
      DefaultTransactionAmount(named(new QLineEdit, "DefaultTransactionAmount")),
      EarliestDate(named(new QLineEdit, "EarliestDate")), lblCurrentDB(new QLabel),
      PriceConnectionString(named(new QPlainTextEdit, "PriceConnectionString")),
      DBConnectionString(named(new QPlainTextEdit, "DBConnectionString")),
      WFConnectionString(named(new QPlainTextEdit, "WFConnectionString")),
      cmdPriceConnection(new QPushButton(QStringLiteral("Prices"))),
      cmdKorvaleConnection(new QPushButton(QStringLiteral("Korvale"))),
      cmdPlexaranConnection(new QPushButton(QStringLiteral("Plexaran")))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Korvale Settings"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // One page a frame: the tab strip shows the frame of the tab chosen (Ctrl+Tab too).
    Frame = {buildGeneralFrame(), buildConnectionFrame()};
    TabStrip->addTab(Frame[0], QStringLiteral("General"));
    TabStrip->addTab(Frame[1], QStringLiteral("Connection Strings"));
    ArrangeButtonRow(CommandFrame, 0, {cmdOkay, cmdCancel, cmdHelp});
    CommandFrame->layout()->setContentsMargins(0, 6, 0, 6); // in line with the tab strip
    // Enter in a single-line box presses this button; the connection boxes need eventFilter() for
    // the same effect.
    cmdOkay->setDefault(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 0);
    column->setSpacing(0);
    column->addWidget(TabStrip, 1);
    column->addWidget(CommandFrame);
    // This has to follow the layout work above: Qt links two widgets in the tab order only when
    // both are in the same window.
    setTabOrderAsShown();
    // Fixed: as designed (6840 by 4890 twips), or as large as the content needs at the font.
    FixDesignedOrContentSize(*this, QSizeF(6840, 4890));

    connect(MultiUser, &QCheckBox::toggled, RestrictMembership, &QWidget::setEnabled);
    connect(cmdOkay, &QPushButton::clicked, this, &frmSettings::cmdOkay_Click);
    // reject() hides the window without a close event, so unload() doesn't run and m_loaded stays
    // true. That is what keeps the edits, and any pending connection string with them, for the
    // next display.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSettings::cmdHelp_Click);
    // The box and the pending member are passed as a pair; the lambda hands over the member
    // itself, so an accepted string is still there when Okay is pressed.
    connect(cmdKorvaleConnection, &QPushButton::clicked, this,
            [this] { editConnection(DBConnectionString, m_pending.Main); });
    connect(cmdPlexaranConnection, &QPushButton::clicked, this,
            [this] { editConnection(WFConnectionString, m_pending.Workflow); });
    RegisterForm(this);
}

frmSettings *frmSettings::Instance()
{
    return LoadedOrNewForm<frmSettings>(QStringLiteral("frmSettings"));
}

// Lays the page out in three columns: the check boxes across rows 0 to 2, the multi-user group on
// the left and the labelled fields on the right from row 3, and the database caption in row 10.
QWidget *frmSettings::buildGeneralFrame()
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::NoFrame);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    const auto caption = [](const char *text) { return new QLabel(QString::fromLatin1(text)); };
    grid->addWidget(IntradayAutoUpdate, 0, 0, 1, 3);
    grid->addWidget(CheckPricesOnStart, 1, 0, 1, 3);
    grid->addWidget(AutoAdjust, 2, 0, 1, 3);

    // The multi-user group in its rectangle on the left.
    auto *multiUserBox = new QFrame;
    multiUserBox->setFrameShape(QFrame::Box);
    auto *group = new QGridLayout(multiUserBox);
    group->setContentsMargins(4, 3, 4, 4);
    group->setVerticalSpacing(2);
    auto *profileLabel = caption("Template Profile");
    group->addWidget(MultiUser, 0, 0);
    group->addWidget(RestrictMembership, 1, 0);
    group->addWidget(profileLabel, 2, 0);
    group->addWidget(ProfileUser, 3, 0);
    // Room for a user's number.
    ProfileUser->setMinimumWidth(ProfileUser->fontMetrics().horizontalAdvance(QString(9, '0')));
    // The group spans rows 3 to 8, the same six rows the fields on the right fill. A seventh field
    // would land in row 9, where the scripts controls sit, so the span and the rows below must
    // move with it.
    grid->addWidget(multiUserBox, 3, 0, 6, 1, Qt::AlignTop);
    // Starting state only: Load() enables the first two boxes according to the user and the
    // setting. The template profile stays disabled, but its text is still checked and stored at
    // Okay.
    MultiUser->setEnabled(false);
    RestrictMembership->setEnabled(false);
    ProfileUser->setEnabled(false);
    profileLabel->setEnabled(false);

    // The fields with their labels on the right.
    int row = 3;
    const auto field = [grid, &row](QLabel *label, QWidget *box) {
        label->setBuddy(box);
        grid->addWidget(label, row, 1);
        grid->addWidget(box, row, 2);
        ++row;
    };
    field(caption("ScriptingLanguage"), ScriptLanguage);
    field(caption("Price Data Source"), PriceSource);
    field(caption("Default Study Periods"), DefaultStudyPeriods);
    field(caption("Default Transaction Cost"), DefaultTransactionCost);
    DefaultTransactionAmount->setToolTip(
        QStringLiteral("Dollar amount for defaut trnacations such as backtests."));
    field(caption("Default Transaction Amount"), DefaultTransactionAmount);
    field(caption("Earliest download date"), EarliestDate);

    // Kept for the setting; not offered to the person.
    auto *scriptsLabel = caption("Scripts Directory");
    grid->addWidget(scriptsLabel, 9, 1);
    grid->addWidget(ScriptsRootDirectory, 9, 2);
    grid->addWidget(btnBrowse, 9, 0);
    for (QWidget *hidden :
         {static_cast<QWidget *>(scriptsLabel), static_cast<QWidget *>(ScriptsRootDirectory),
          static_cast<QWidget *>(btnBrowse)})
        hidden->hide();

    lblCurrentDB->setEnabled(false);
    grid->addWidget(lblCurrentDB, 10, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // Spare height goes to the last row, and the caption is aligned to its bottom edge, so the
    // fields above stay close together.
    grid->setRowStretch(10, 1);
    grid->setAlignment(lblCurrentDB, Qt::AlignBottom);
    return frame;
}

// Each connection string under a label saying whose it is, with its button beside it.
QWidget *frmSettings::buildConnectionFrame()
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::NoFrame);
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    const struct
    {
        const char *label;
        QPlainTextEdit *box;
        QPushButton *button;
    } rows[] = {{"Price data", PriceConnectionString, cmdPriceConnection},
                {"Main database", DBConnectionString, cmdKorvaleConnection},
                {"Workflow database", WFConnectionString, cmdPlexaranConnection}};
    // Each connection takes three grid rows: the label, then the box with its button, then a gap
    // of 6 pixels. The labels are therefore in rows 0, 3 and 6.
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(QString::fromLatin1(r.label));
        label->setBuddy(r.box);
        // Without this, Tab would type a tab character into the connection string instead of
        // moving on.
        r.box->setTabChangesFocus(true);
        r.box->installEventFilter(this);
        // Room for two lines of text at the current font, plus 8 pixels.
        r.box->setMinimumHeight(2 * r.box->fontMetrics().lineSpacing() + 8);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.box, row + 1, 0);
        grid->addWidget(r.button, row + 1, 1, Qt::AlignTop);
        grid->setRowMinimumHeight(row + 2, 6);
        row += 3;
    }
    PriceConnectionString->setEnabled(false);
    cmdPriceConnection->setEnabled(false);
    return frame;
}

// Tab runs as the eye reads: the three boxes across the top, the multi-user group on the
// left, the fields on the right from top to bottom, then the buttons.
void frmSettings::setTabOrderAsShown()
{
    const QList<QWidget *> order{IntradayAutoUpdate,
                                 CheckPricesOnStart,
                                 AutoAdjust,
                                 MultiUser,
                                 RestrictMembership,
                                 ProfileUser,
                                 ScriptLanguage,
                                 PriceSource,
                                 DefaultStudyPeriods,
                                 DefaultTransactionCost,
                                 DefaultTransactionAmount,
                                 EarliestDate,
                                 PriceConnectionString,
                                 cmdPriceConnection,
                                 DBConnectionString,
                                 cmdKorvaleConnection,
                                 WFConnectionString,
                                 cmdPlexaranConnection,
                                 cmdOkay,
                                 cmdCancel,
                                 cmdHelp};
    // Each call places one widget after the one before it, so the pairs must be linked from the
    // front: 21 widgets take 20 calls. Qt passes over the disabled ones when Tab is pressed.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmSettings::showEvent(QShowEvent *event)
{
    // After Cancel the window is still loaded, and loading again here would wipe the edits that
    // were left. After Okay or the close box, m_loaded is false and the settings are read anew.
    if (!m_loaded)
        Load();
    QDialog::showEvent(event);
    Activate();
}

bool frmSettings::event(QEvent *event)
{
    // Coming back to the window, for example from the connection dialog, refreshes the database
    // caption and the placeholders. Load() isn't called, so typed text is untouched.
    if (event->type() == QEvent::WindowActivate)
        Activate();
    return QDialog::event(event);
}

// A connection string is one line, only wrapped to be read whole: Enter in its box confirms
// the dialog, as in every other box, instead of breaking the string in two.
bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true stops the
        // key before the box can insert a line break.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOkay->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the controls from the global settings and drops the results of the previous Okay. A caller
// must therefore read Restart and ConfirmedConnections() before showing the window again.
void frmSettings::Load()
{
    m_loaded = true;
    Restart = false;
    m_pending = {};
    m_confirmed = {};
    TabStrip->setCurrentIndex(0);
    const ProgramSettings &s = G().Settings;
    IntradayAutoUpdate->setChecked(s.IntradayAutoUpdate);
    CheckPricesOnStart->setChecked(s.CheckPricesOnStart);
    AutoAdjust->setChecked(s.AutoAdjust);
    ScriptLanguage->setEditText(s.ScriptLanguage);
    PriceSource->setEditText(s.PriceSource);
    DefaultStudyPeriods->setText(QString::number(s.DefaultStudyPeriods));
    MultiUser->setChecked(s.MultiUser);
    // Only an administrator switches the database between one user and several.
    const User *user = Current().User().get();
    // With no current user the box stays disabled; the pointer is tested before the permission is
    // asked for.
    MultiUser->setEnabled(user && user->GetPermission(User::Administer));
    // Set here as well as through the toggled signal, because setChecked() emits nothing when the
    // box already has the stored state.
    RestrictMembership->setEnabled(s.MultiUser);
    RestrictMembership->setChecked(s.RestrictMembership);
    ProfileUser->setText(QString::number(s.ProfileUser));
    ScriptsRootDirectory->setText(s.ScriptsRootDirectory);
    DefaultTransactionCost->setText(vb::CStr(s.DefaultTransactionCost));
    DefaultTransactionAmount->setText(vb::CStr(s.DefaultTransactionAmount));
    // An unset date shows empty, and an empty box leaves it unset.
    EarliestDate->setText(vb::ShownDate(s.EarliestDate));
    // Passwords are taken out before the strings reach the boxes, so they are not put on display.
    PriceConnectionString->setPlainText(PasswordFree(s.PriceConnectionString));
    DBConnectionString->setPlainText(PasswordFree(s.DBConnectionString));
    WFConnectionString->setPlainText(PasswordFree(s.WFConnectionString));
}

void frmSettings::Activate()
{
    const auto &connection = G().MainConnection;
    // The catalog is asked for only on an open connection; a null or closed one gives the "(none)"
    // caption.
    lblCurrentDB->setText(connection && connection->IsOpen()
                              ? ConnectedDatabaseCaption(connection->CurrentCatalog())
                              : QStringLiteral("Connected database: (none)"));
    // An empty setting means the program's own database: the box says which one is open.
    DBConnectionString->setPlaceholderText(InUse(connection));
    WFConnectionString->setPlaceholderText(InUse(G().PriceConnection));
}

// Runs the connection dialog on one box. On acceptance the box gets the string to show and
// `pending` the string to open with; on any other outcome both keep what they had.
void frmSettings::editConnection(QPlainTextEdit *box, std::optional<QString> &pending)
{
    // Created at first use and then reused for both databases until unload() deletes it.
    if (!m_connectionDialog)
        m_connectionDialog = new frmODBCLogon(this);
    // An empty box stands for the connection in use, which the dialog starts from.
    m_connectionDialog->SetConnectionString(box->toPlainText().isEmpty() ? box->placeholderText()
                                                                         : box->toPlainText());
    // The dialog is reused, so a success left from an earlier run would make a cancelled one look
    // accepted.
    m_connectionDialog->successful = false;
    m_connectionDialog->exec();
    // exec() runs its own event loop, in which the dialog may be deleted. The QPointer is then
    // null and must be tested before it is used again.
    if (!m_connectionDialog || !m_connectionDialog->successful)
        return;
    box->setPlainText(m_connectionDialog->ConnectionString());
    pending = m_connectionDialog->OpeningConnectionString();
}

// Checks in the order of the table and stops at the first failure, so the person sees one message
// at a time: with a bad date and a bad cost, only the date is reported.
QLineEdit *frmSettings::unconvertibleBox() const
{
    const struct
    {
        QLineEdit *box;
        Conversion conversion;
        const char *message;
    } checks[] = {
        {EarliestDate, Conversion::Date, "Earliest download date must be a date."},
        {DefaultTransactionAmount, Conversion::Single,
         "Default Transaction Amount must be a number."},
        {DefaultTransactionCost, Conversion::Single, "Default Transaction Cost must be a number."},
        {DefaultStudyPeriods, Conversion::Whole, "Default Study Periods must be a whole number."},
        {ProfileUser, Conversion::Whole, "Template Profile must be a whole number."},
    };
    for (const auto &check : checks) {
        if (!converts(check.box->text(), check.conversion)) {
            MsgBoxShow(QString::fromLatin1(check.message), MsgBox::Exclamation);
            return check.box;
        }
    }
    return nullptr;
}

// Nothing is written unless every box converts and every accepted connection opens. The
// settings go into the database in use, the one they were read from; the connections accepted
// are only confirmed, and every connection in use stays as it is.
void frmSettings::cmdOkay_Click()
{
    // The box is selected whole so that typing replaces the refused text. Nothing has been changed
    // at this point.
    if (QLineEdit *box = unconvertibleBox()) {
        box->setFocus();
        box->selectAll();
        return;
    }
    if (!PendingConnectionsOpen(m_pending))
        return;

    // Works on a copy, so a failed save leaves the settings in use as they were.
    ProgramSettings s = G().Settings;
    s.PriceConnectionString = PasswordFree(PriceConnectionString->toPlainText());
    for (QPlainTextEdit *box : {DBConnectionString, WFConnectionString})
        ApplySettingRow(s, box->objectName(), PasswordFree(box->toPlainText()));
    // The hidden scripts directory is included, so the value Load() put there goes back with the
    // rest.
    for (QLineEdit *box : {EarliestDate, DefaultTransactionAmount, DefaultTransactionCost,
                           DefaultStudyPeriods, ScriptsRootDirectory, ProfileUser})
        ApplySettingRow(s, box->objectName(), box->text());
    for (QCheckBox *box :
         {AutoAdjust, RestrictMembership, MultiUser, CheckPricesOnStart, IntradayAutoUpdate})
        ApplySettingRow(s, box->objectName(), vb::CStr(box->isChecked()));
    for (QComboBox *list : {PriceSource, ScriptLanguage})
        ApplySettingRow(s, list->objectName(), list->currentText());
    // Settings that can't be stored (the reason is shown) are not taken: the window stays.
    if (!SaveSettings(s))
        return;
    // Published only after the save succeeded, which keeps the settings in memory in step with the
    // stored ones.
    G().Settings = s;
    // Must come before unload(), which empties m_pending. Restart and m_confirmed outlive unload()
    // so that the caller can read them after the window has closed.
    m_confirmed = m_pending;
    Restart = m_confirmed.Any();
    // accept() hides the window without a close event, so unload() has to be called here for the
    // next display to load again.
    unload();
    accept();
}

void frmSettings::cmdHelp_Click()
{
    Dialogs().ShowHelpTopic(QStringLiteral("SystemSettings.htm"));
}

void frmSettings::closeEvent(QCloseEvent *event)
{
    // The close box discards edits and pending strings here; the base class then rejects the
    // dialog.
    unload();
    QDialog::closeEvent(event);
}

// The next display loads the settings afresh; the connection dialog goes with the window.
void frmSettings::unload()
{
    m_loaded = false;
    m_pending = {};
    // Deleting the dialog also clears the QPointer, so the next editConnection() sees null and
    // creates a new one.
    if (m_connectionDialog)
        delete m_connectionDialog.data();
}

} // namespace korvale
