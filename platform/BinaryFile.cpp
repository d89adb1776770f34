/*
 * Packs a byte array behind a fixed little-endian header and unpacks it again. Reading and writing
 * share the field offsets, so a change of layout has to be made in both.
 */
#include "platform/BinaryFile.h"

#include "platform/FileReader.h"

#include <QSaveFile>
#include <QtEndian>

namespace korvale {

namespace {
constexpr quint16 ByteArrayType = 8209; // 0x2011: array of bytes
constexpr int HeaderSize = 12;
// Window state takes a few kilobytes; a larger file is not one of ours.
constexpr qint64 LargestFile = 64 << 20;
} // namespace

QByteArray ReadBinaryFile(const QString &path)
{
    const std::optional<QByteArray> file = ReadWholeFile(path, LargestFile);
    if (!file || file->size() < HeaderSize)
        return {};
    const auto *h = reinterpret_cast<const uchar *>(file->constData());
    const quint16 type = qFromLittleEndian<quint16>(h);
    const quint16 dims = qFromLittleEndian<quint16>(h + 2);
    const quint32 count = qFromLittleEndian<quint32>(h + 4);
    // The size check above keeps the subtraction from going negative. A 20-byte file can hold a
    // count of 8 at most; a larger one means the contents were cut short.
    if (type != ByteArrayType || dims != 1 || count > quint64(file->size() - HeaderSize))
        return {};
    return file->mid(HeaderSize, qsizetype(count));
}

bool WriteBinaryFile(const QByteArray &contents, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    uchar header[HeaderSize];
    qToLittleEndian<quint16>(ByteArrayType, header);
    qToLittleEndian<quint16>(1, header + 2);
    qToLittleEndian<quint32>(quint32(contents.size()), header + 4);
    qToLittleEndian<quint32>(0, header + 8);
    file.write(reinterpret_cast<const char *>(header), HeaderSize);
    file.write(contents);
    // QSaveFile remembers a failed write and then refuses to commit, so this one result covers
    // both writes above.
    return file.commit();
}

} // namespace korvale
