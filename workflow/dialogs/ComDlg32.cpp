/*
 * Keeps the choosers' settings between calls, translates them for the dialog service and stores
 * what the person chose. ShowOpen and ShowSave both go through choose, which passes on the title,
 * the converted filter and a starting path. A choice overwrites the file name and folder, so it
 * also becomes the starting point of the next chooser.
 */
#include "workflow/dialogs/ComDlg32.h"

#include "platform/DialogService.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

namespace plxr {

namespace {

constexpr QChar Nul = QChar(0);
// The longest initial file name the choosers take, terminator included.
constexpr int FileNameBuffer = 261;

void setFlag(qint32 &flags, qint32 flag, bool on)
{
    if (on)
        flags |= flag;
    else
        flags &= ~flag;
}

} // namespace

void ComDlg32::SetAllowMultiSelect(bool allow)
{
    setFlag(m_flags, ofn::AllowMultiSelect, allow);
}

void ComDlg32::SetFilter(const QString &filter)
{
    m_filter = QString(filter).replace(QLatin1Char('|'), Nul) + Nul;
}

void ComDlg32::SetFilter(const QStringList &filters)
{
    // The joined text still passes through the other overload, so list entries may themselves hold
    // "Text|*.txt" pairs.
    SetFilter(filters.join(Nul));
}

QVariant ComDlg32::Filter() const
{
    if (FilterIndex == 0)
        return {};
    const QStringList parts = m_filter.split(Nul);
    // Filter n starts at part 2n - 2. With "Text|*.txt|All|*.*" index 2 gives parts 2 and 3,
    // "All|*.*"; index 3 gives part 4, the empty one after the final NUL, and raises the error.
    const qsizetype description = 2 * qsizetype(FilterIndex) - 2;
    if (description < 0 || description + 1 >= parts.size())
        throw korvale::Error(korvale::ErrorNumber::SubscriptOutOfRange);
    return QString(parts[description] + QLatin1Char('|') + parts[description + 1]);
}

QString ComDlg32::ServiceFilter() const
{
    QStringList parts = m_filter.split(Nul);
    QStringList filters;
    // Stopping at i + 1 drops the single part left after the final NUL. "Images|*.png;*.jpg"
    // becomes "Images (*.png *.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void ComDlg32::SetRestoreCurDir(bool restore)
{
    setFlag(m_flags, ofn::NoChangeDir, restore);
}

void ComDlg32::SetCheckBoxVisible(bool visible)
{
    setFlag(m_flags, ofn::HideReadOnly, !visible);
}

void ComDlg32::SetCheckBoxSelected(bool selected)
{
    setFlag(m_flags, ofn::ReadOnly, selected);
}

void ComDlg32::SetFileName(const QString &name)
{
    if (name.size() < FileNameBuffer)
        m_fileName = name;
}

void ComDlg32::SetExtension(const QString &extension)
{
    // Dots go before the cut, so ".HTML" gives "htm" and the dot does not use up one of the three
    // letters.
    m_defaultExtension = QString(extension).remove(QLatin1Char('.')).left(3).toLower();
}

bool ComDlg32::ShowOpen()
{
    return choose(false);
}

bool ComDlg32::ShowSave()
{
    setFlag(m_flags, ofn::AllowMultiSelect, false);
    m_flags |= ofn::PathMustExist | ofn::OverwritePrompt;
    return choose(true);
}

QString ComDlg32::initialPath() const
{
    if (m_fileName.isEmpty())
        return m_directory;
    // An absolute name wins over the folder. A chosen file is stored with its full path, so it
    // takes precedence until another name is set.
    if (m_directory.isEmpty() || QFileInfo(m_fileName).isAbsolute())
        return m_fileName;
    return QDir(m_directory).filePath(m_fileName);
}

// The service's choosers show the read-only box never and ask before replacing a file
// always, so of the flags only the save chooser's overwrite question has an effect, and it
// is kept.
bool ComDlg32::choose(bool save)
{
    if (m_flags & ofn::ReadOnly)
        m_flags &= ~ofn::HideReadOnly;
    auto &service = korvale::Dialogs();
    const QString chosen = save ? service.SaveFileName(m_title, ServiceFilter(), initialPath())
                                : service.OpenFileName(m_title, ServiceFilter(), initialPath());
    // Cancelling leaves the earlier results as they were, but the flag changes made before the
    // chooser opened remain.
    if (chosen.isEmpty())
        return false;
    const QFileInfo file(chosen);
    m_fileName = chosen;
    m_fileTitle = file.fileName();
    m_directory = file.absolutePath();
    if (m_fileTitle.contains(QLatin1Char('.')))
        m_extension = file.suffix();
    m_fileTitles << m_fileTitle;
    m_fileNames << m_fileName;
    return true;
}

QString ComDlg32::BrowserForFolder()
{
    return korvale::Dialogs().FolderName(QString());
}

qint32 ComDlg32::SelectColor(qint32 initial)
{
    const auto chosen = korvale::Dialogs().ChooseColor(quint32(initial));
    // The test is for the presence of a result, not its value, so a chosen black (0) is not taken
    // for a cancel.
    return chosen ? qint32(*chosen) : initial;
}

} // namespace plxr
