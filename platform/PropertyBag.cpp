#include "platform/PropertyBag.h"

#include "platform/BinaryFile.h"
#include "platform/ProgramFolder.h"

#include <QDataStream>
#include <QIODevice>

namespace korvale {

namespace {
// Leads the serialised contents so that a file of some other kind is recognised as damaged.
constexpr quint32 Magic = 0x4B524C42; // "KRLB"
constexpr quint16 FormatVersion = 1;
} // namespace

PropertyBag::PropertyBag(const QByteArray &contents)
{
    if (contents.isEmpty())
        return;
    QDataStream in(contents);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != Magic || version != FormatVersion || count < 0)
        return;
    QVector<std::pair<QString, QVariant>> values;
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        QVariant value;
        in >> name >> value;
        if (in.status() != QDataStream::Ok)
            return;
        values.append({name, value});
    }
    m_values = std::move(values);
}

int PropertyBag::indexOf(const QString &name) const
{
    for (int i = 0; i < m_values.size(); ++i)
        if (m_values[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_values[i].second = value;
    else
        m_values.append({name, value});
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_values[i].second : defaultValue;
}

bool PropertyBag::Contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QByteArray PropertyBag::Contents() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << FormatVersion << qint32(m_values.size());
    for (const auto &[name, value] : m_values)
        out << name << value;
    return bytes;
}

PropertyBag PropertyBag::ReadFromProgramFolder(const QString &name)
{
    return PropertyBag(ReadBinaryFile(ProgramFile(name + QStringLiteral(".bag"))));
}

bool PropertyBag::WriteToProgramFolder(const QString &name) const
{
    return WriteBinaryFile(Contents(), ProgramFile(name + QStringLiteral(".bag")));
}

} // namespace korvale
