#include "scripting/vbscript/ErrObject.h"

#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {
const QString RuntimeSource = QStringLiteral("VBScript runtime error");
}

void ErrObject::Clear()
{
    Number = 0;
    Description.clear();
    Source.clear();
    m_raisedSource.clear();
}

void ErrObject::Raise(qint32 number, const QString &source, const QString &description)
{
    if (number == 0)
        vbscript::Raise(ErrorNumber::InvalidProcedureCall);
    m_raisedSource = source.isEmpty() ? RuntimeSource : source;
    vbscript::Raise(number, description.isEmpty() ? ErrorDescription(number) : description);
}

void ErrObject::Record(const korvale::Error &error)
{
    Number = qint32(error.Number);
    Description = error.Description;
    Source = m_raisedSource.isEmpty() ? RuntimeSource : m_raisedSource;
    m_raisedSource.clear();
}

} // namespace korvale::vbscript
