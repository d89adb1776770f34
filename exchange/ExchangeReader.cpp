/*
 * Turns the bytes of an exchange file into an ExchangeDocument, or into one sentence saying why it
 * was refused. ReadExchangeFile tests the size and hands the bytes to a Reader, which pulls XML
 * tokens in one pass and tracks the depth of the open element: 1 is View, 2 a field of the view or
 * a record, 3 a field of a record. An element at depth 2 proves to be a record only when a child
 * element turns up. The first problem set ends the loop. Names below View and the type numbers are
 * not checked against the tables here.
 */
#include "exchange/ExchangeReader.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace korvale {

namespace {

// An 8-bit file of an older version: a declaration without encoding and bytes that are no
// UTF-8.
bool isEightBit(const QByteArray &bytes)
{
    // The declaration is searched as bytes. Without a closing "?>" the searched part is empty, and
    // the decoding below decides.
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        if (bytes.left(end < 0 ? 0 : end).contains("encoding"))
            return false;
    }
    // Decoded only for the error flag: a Latin-1 u umlaut (byte FC) can't occur in UTF-8 and sets
    // it, while plain ASCII passes as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError();
}

QString at(const QString &what, qint64 line)
{
    return what + QStringLiteral(" on line ") + QString::number(line);
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
    {
        if (isEightBit(bytes))
            m_xml.addData(QString::fromLatin1(bytes));
        else
            m_xml.addData(bytes);
    }

    ExchangeReadResult Read()
    {
        while (!m_xml.atEnd() && m_problem.isEmpty()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                // Stopping at this token keeps entities declared in it from being expanded in
                // later text.
                m_problem =
                    at(QStringLiteral("The file declares a document type"), m_xml.lineNumber()) +
                    QStringLiteral(", which a view exchange file never does.");
                break;
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::Characters:
                // Text can arrive in several pieces, so it is appended. Blanks between the fields
                // of a record land here too; the next element at depth 2 clears them.
                if (m_depth == 2)
                    m_text += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            default:
                break;
            }
        }
        // The parser's own error is reported only when the handlers have set no more exact
        // problem.
        if (m_problem.isEmpty() && m_xml.hasError())
            m_problem = QStringLiteral("The file is not well-formed XML: ") + m_xml.errorString() +
                        QStringLiteral(" (line ") + QString::number(m_xml.lineNumber()) +
                        QStringLiteral(").");
        if (m_problem.isEmpty() && m_document.view.table.isEmpty())
            m_problem = QStringLiteral("The file holds no View element.");
        if (!m_problem.isEmpty())
            return {std::nullopt, m_problem};
        // The document is moved out, so Read() can be called once per Reader.
        return {std::move(m_document), {}};
    }

private:
    void startElement()
    {
        ++m_depth;
        const QString name = m_xml.name().toString();
        const qint64 line = m_xml.lineNumber();
        if (m_depth == 1) {
            if (name != QLatin1String("View"))
                m_problem = QStringLiteral("The file is no view exchange file: its element ") +
                            name + QStringLiteral(" is not View.");
            m_document.view.table = name;
            m_document.view.line = line;
        } else if (m_depth == 2) {
            // Provisionally a field of the view; if a child follows, readField() uses its name and
            // line for a record. A missing type can't be refused yet, because a record element
            // needs none.
            m_field = {name, typeOf(), {}, line};
            m_fieldTyped = typed();
            m_text.clear();
            m_inRecord = false;
        } else {
            readField(name, line);
        }
    }

    void endElement()
    {
        // An element at depth 2 that had no children is a field of the view, and only now must it
        // have a type.
        if (m_depth == 2 && !m_inRecord) {
            m_field.text = m_text;
            if (checkType(m_field, m_fieldTyped))
                m_document.view.fields << m_field;
        }
        --m_depth;
    }

    // A field of a record (the element at depth 2 is then a record): read whole, so that
    // the depth stays that of the record.
    void readField(const QString &name, qint64 line)
    {
        // The first child turns the pending element into a record: an Arc element holding an Id
        // element gives a record of table Arc, whose first field is Id.
        if (!m_inRecord) {
            if (m_document.records.size() >= ExchangeLimits::Records) {
                m_problem =
                    at(QStringLiteral("The file holds more records than an import takes"), line) +
                    QLatin1Char('.');
                return;
            }
            m_inRecord = true;
            m_document.records.append({m_field.name, m_field.line, {}});
        }
        ExchangeRecord &record = m_document.records.last();
        ExchangeField field{name, typeOf(), {}, line};
        if (!checkType(field, typed()))
            return;
        // This also consumes the end tag, so endElement() never sees this element and the depth
        // raised by startElement() is lowered here, from 3 back to 2.
        field.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        --m_depth;
        if (m_xml.hasError()) {
            // Either code can stand for a child element inside the field. Other errors leave
            // m_problem empty, and Read() reports them as not well-formed.
            if (m_xml.error() == QXmlStreamReader::CustomError ||
                m_xml.error() == QXmlStreamReader::UnexpectedElementError)
                m_problem = at(QStringLiteral("The element ") + name, line) +
                            QStringLiteral(" holds elements, which a field never does.");
            return;
        }
        if (record.fields.size() >= ExchangeLimits::FieldsPerRecord) {
            m_problem = at(QStringLiteral("The element ") + record.table, record.line) +
                        QStringLiteral(" holds more fields than a record has.");
            return;
        }
        record.fields << field;
    }

    QString typeOf() const { return m_xml.attributes().value(QLatin1String("type")).toString(); }

    // Asked apart from typeOf(), which gives an empty text both for a missing attribute and for an
    // empty one; only the missing one is refused.
    bool typed() const { return m_xml.attributes().hasAttribute(QLatin1String("type")); }

    bool checkType(const ExchangeField &field, bool typed)
    {
        if (typed)
            return true;
        m_problem = at(QStringLiteral("The element ") + field.name, field.line) +
                    QStringLiteral(" has no type attribute.");
        return false;
    }

    QXmlStreamReader m_xml;
    ExchangeDocument m_document;
    int m_depth = 0;
    ExchangeField m_field;
    bool m_fieldTyped = false;
    QString m_text;
    bool m_inRecord = false;
    QString m_problem;
};

} // namespace

// The pointer leads into `fields` and holds only while that list is unchanged.
const ExchangeField *ExchangeRecord::Field(const QString &name) const
{
    for (const ExchangeField &field : fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

ExchangeReadResult ReadExchangeFile(const QByteArray &bytes)
{
    // Tested before any decoding or parsing; a file of exactly the limit still passes.
    if (bytes.size() > ExchangeLimits::FileBytes)
        return {std::nullopt,
                QStringLiteral("The file is larger than a view exchange file can be.")};
    return Reader(bytes).Read();
}

} // namespace korvale
