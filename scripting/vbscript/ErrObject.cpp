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
    HelpFile.clear();
    HelpContext = 0;
    m_raised = {};
}

void ErrObject::Raise(qint32 number, const QString &source, const QString &description,
                      const QString &helpFile, qint32 helpContext)
{
    if (number == 0)
        vbscript::Raise(ErrorNumber::InvalidProcedureCall);
    m_raised = {source, helpFile, helpContext};
    vbscript::Raise(number, description.isEmpty() ? ErrorDescription(number) : description);
}

void ErrObject::Record(const korvale::Error &error)
{
    Number = qint32(error.Number);
    Description = error.Description;
    Source = m_raised.Source.isEmpty() ? RuntimeSource : m_raised.Source;
    HelpFile = m_raised.HelpFile;
    HelpContext = m_raised.HelpContext;
    m_raised = {};
}

} // namespace korvale::vbscript
