#include "platform/PropertyBag.h"

#include "platform/BinaryFile.h"
#include "platform/ProgramFolder.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>

namespace korvale {

namespace {
// Leads the serialised contents so that a file of some other kind is recognised as damaged.
constexpr quint32 Magic = 0x4B524C42; // "KRLB"
constexpr quint16 FormatVersion = 1;
// Lists inside lists: far deeper than anything a window writes (it writes no lists at all),
// shallow enough that a damaged file can't exhaust the stack.
constexpr int MaxNesting = 64;

bool readValue(QDataStream &in, QVariant &value, int depth);

bool readElement(QDataStream &in, QVariantList &list, int depth)
{
    QVariant element;
    if (!readValue(in, element, depth + 1))
        return false;
    list.append(element);
    return true;
}

template <typename Map> bool readElement(QDataStream &in, Map &map, int depth)
{
    QString key;
    QVariant element;
    in >> key;
    if (!readValue(in, element, depth + 1))
        return false;
    map.insert(key, element);
    return true;
}

bool readElement(QDataStream &in, QStringList &strings, int)
{
    QString text;
    in >> text;
    strings.append(text);
    return true;
}

// A list's elements (or a map's entries) are read one by one and never reserved by the
// count the file states, so a false count costs only the bytes that are there. The container
// becomes the value once it has been read whole.
template <typename Container> bool readContainer(QDataStream &in, QVariant &value, int depth)
{
    Container container;
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        if (!readElement(in, container, depth))
            return false;
    if (in.status() != QDataStream::Ok)
        return false;
    value = QVariant::fromValue(container);
    return true;
}

// Values whose stream form holds no other values and no count of elements.
bool isPlainType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// One value in the layout QVariant streams it in: its type, a null flag, its data. Types a
// window-state file has no use for, numbers that are not finite and lists nested too deep
// make the contents damaged.
bool readValue(QDataStream &in, QVariant &value, int depth)
{
    if (depth > MaxNesting)
        return false;
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return false;
    switch (type) {
    case QMetaType::UnknownType:
        value = QVariant();
        return true;
    case QMetaType::QVariantList:
        return readContainer<QVariantList>(in, value, depth);
    case QMetaType::QVariantMap:
        return readContainer<QVariantMap>(in, value, depth);
    case QMetaType::QVariantHash:
        return readContainer<QVariantHash>(in, value, depth);
    case QMetaType::QStringList:
        return readContainer<QStringList>(in, value, depth);
    default:
        break;
    }
    if (!isPlainType(int(type)))
        return false;
    const QMetaType metaType{int(type)};
    value = QVariant(metaType);
    if (!metaType.load(in, value.data()) || in.status() != QDataStream::Ok)
        return false;
    if (type == QMetaType::Double || type == QMetaType::Float)
        return std::isfinite(value.toDouble());
    return true;
}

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
        in >> name;
        if (in.status() != QDataStream::Ok || !readValue(in, value, 0))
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
