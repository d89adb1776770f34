#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace korvale {

// Reads a file the person chose (or any file another program may change meanwhile) with
// ordinary buffered reads, never through a memory map, whose pages fault once another
// program shortens the file. Only a regular file is opened: a pipe or a device could be read
// for ever, nor a file of a database in use (OfADatabaseInUse, platform/DatabasesInUse.h), whose
// descriptor's close would release the locks SQLite holds on it. No more is read than the file
// held when it was opened, and the reader tells when the file has changed since: shortened,
// grown, rewritten, replaced or deleted.
class FileReader
{
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // False when the file can't be opened or is not a regular file; Problem() says why.
    bool Open(const QString &path);
    const QString &Path() const { return m_path; }
    // The size the file had when it was opened, and how much of it has been read.
    qint64 Size() const { return m_size; }
    qint64 Position() const { return m_position; }

    // Reads up to `capacity` bytes into `buffer`: the count read, 0 once the size the file had
    // when opened is read, -1 when the read fails or the file ends before (Problem() says why).
    qint64 Read(char *buffer, qint64 capacity);
    // Whether the file at the path is still the one opened, as it was; Problem() says how it
    // changed when not.
    bool Unchanged();

    // What went wrong, as a sentence about the file (its path in native form) without a full
    // stop: "… is not a regular file", "… is a file of the database in use", "… could not be
    // read (reason)", "… changed while it was read (it was deleted)".
    const QString &Problem() const { return m_problem; }

private:
    bool fail(const QString &sentence);
    bool changed(const char *how);

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_position = 0;
    // The identity and state of the file when it was opened.
    quint64 m_device = 0, m_inode = 0;
    qint64 m_modifiedSeconds = 0, m_modifiedNanoseconds = 0;
    QString m_problem;
};

// The whole of a small file (window state, a view, a script module), read as FileReader reads
// it: nothing when it can't be read, is larger than `limit` bytes or changed while it was
// read, and `problem` (when given) then says why.
std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 limit,
                                        QString *problem = nullptr);

} // namespace korvale
