#pragma once

#include <QByteArray>
#include <QString>

namespace korvale {

// Window-state files: a 12-byte header (type code 8209, one dimension, the byte count n,
// lower bound 0; little-endian) followed by n bytes of contents. Bytes after the contents
// are ignored. A file that is not a regular one, is larger than 64 MB or changes while it is
// read gives nothing, as a missing one does.
QByteArray ReadBinaryFile(const QString &path);
// Writes through a temporary file that replaces the old one, so a failed write leaves the
// previous file whole. False when the file could not be written.
bool WriteBinaryFile(const QByteArray &contents, const QString &path);

} // namespace korvale
