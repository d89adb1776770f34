#include "platform/BinaryFile.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace korvale {

namespace {
constexpr quint16 ByteArrayType = 8209; // 0x2011: array of bytes
constexpr int HeaderSize = 12;
} // namespace

QByteArray ReadBinaryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(HeaderSize);
    if (header.size() < HeaderSize)
        return {};
    const auto *h = reinterpret_cast<const uchar *>(header.constData());
    const quint16 type = qFromLittleEndian<quint16>(h);
    const quint16 dims = qFromLittleEndian<quint16>(h + 2);
    const quint32 count = qFromLittleEndian<quint32>(h + 4);
    if (type != ByteArrayType || dims != 1 || count > quint32(file.size() - HeaderSize))
        return {};
    return file.read(qint64(count));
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
    return file.commit();
}

} // namespace korvale
