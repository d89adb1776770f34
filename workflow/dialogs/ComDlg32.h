#pragma once

#include "workflow/PlexaranExport.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace plxr {

// Option flags of the file dialogs, with their usual values so that flags a caller passes in
// (ExistFlags) keep their meaning.
namespace ofn {
constexpr qint32 ReadOnly = 0x1;
constexpr qint32 OverwritePrompt = 0x2;
constexpr qint32 HideReadOnly = 0x4;
constexpr qint32 NoChangeDir = 0x8;
constexpr qint32 AllowMultiSelect = 0x200;
constexpr qint32 PathMustExist = 0x800;
constexpr qint32 Explorer = 0x80000;
constexpr qint32 LongNames = 0x200000;
} // namespace ofn

// The library's file, folder and colour choosers: a thin layer over the dialog service that
// keeps the settings and results of the choosers as the library's callers know them. A filter
// is a text of description and pattern pairs separated by "|" ("Text|*.txt|All|*.*").
class PLEXARAN_EXPORT ComDlg32
{
public:
    // Starts with the flags Explorer, LongNames and HideReadOnly.
    qint32 Flags() const { return m_flags; }

    void SetAllowMultiSelect(bool allow);
    void SetDialogTitle(const QString &title) { m_title = title; }
    // Every "|" becomes a NUL and one NUL is appended; the list form joins its texts with NUL
    // first.
    void SetFilter(const QString &filter);
    void SetFilter(const QStringList &filters);
    // The description and pattern of the selected filter joined by "|"; Empty while
    // FilterIndex is 0. An index past the filters raises "Subscript out of range".
    QVariant Filter() const;
    // 1-based; the chooser keeps it.
    qint32 FilterIndex = 0;
    void SetRestoreCurDir(bool restore);
    // Adds the bits to the flags; never removes any.
    void SetExistFlags(qint32 flags) { m_flags |= flags; }
    // Visible clears HideReadOnly, hidden sets it.
    void SetCheckBoxVisible(bool visible);
    bool CheckBoxSelected() const { return (m_flags & ofn::ReadOnly) != 0; }
    void SetCheckBoxSelected(bool selected);

    // The initial name, taken only when shorter than 261 characters; after a choice the file
    // chosen.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name);
    // Every file chosen, full path and bare name, appended by every chooser.
    const QStringList &FileNames() const { return m_fileNames; }
    const QStringList &FileTitles() const { return m_fileTitles; }
    QString FileTitle() const { return m_fileTitle; }
    // Set: the initial folder. Get: the folder of the last choice.
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &directory) { m_directory = directory; }
    // Set: the default extension, without any ".", its first three letters in lower case.
    // Get: the extension of the last file chosen.
    QString Extension() const { return m_extension; }
    void SetExtension(const QString &extension);
    QString DefaultExtension() const { return m_defaultExtension; }

    // The choosers: true when the person chose a file. The save chooser asks before it
    // replaces an existing file (the flags keep OverwritePrompt).
    bool ShowOpen();
    bool ShowSave();
    // The folder chosen, or the empty text.
    QString BrowserForFolder();
    // The colour chosen (0x00BBGGRR), or the initial colour when cancelled.
    qint32 SelectColor(qint32 initial);

    // The filter as the dialog service takes it: "Text (*.txt);;All (*.*)".
    QString ServiceFilter() const;

private:
    bool choose(bool save);
    QString initialPath() const;

    qint32 m_flags = ofn::Explorer | ofn::LongNames | ofn::HideReadOnly;
    QString m_title;
    QString m_filter;
    QString m_fileName;
    QString m_fileTitle;
    QString m_directory;
    QString m_extension;
    QString m_defaultExtension;
    QStringList m_fileNames;
    QStringList m_fileTitles;
};

} // namespace plxr
