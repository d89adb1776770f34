#include "scripting/vbscript/ErrObject.h"

#include "scripting/vbscript/VBErrors.h"

namespace korvale::vbscript {

namespace {

const QString RuntimeSource = QStringLiteral("VBScript runtime error");

// The system's standard error codes that the runtime raises as errors of its own.
struct StandardError
{
    quint32 Code;
    long Number;
};
const StandardError standardErrors[] = {
    {0x8007000E, ErrorNumber::OutOfMemory}, // E_OUTOFMEMORY
};

// The runtime's own number for a standard error code, else the number itself.
long ownNumber(qint32 number)
{
    for (const StandardError &standard : standardErrors)
        if (quint32(number) == standard.Code)
            return standard.Number;
    return number;
}

} // namespace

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
    // 0, and a number past 16 bits that is no error code (its highest bit clear), name no
    // error: the call itself is refused.
    if (number == 0 || number > 0xFFFF)
        vbscript::Raise(ErrorNumber::InvalidProcedureCall);
    const long raised = ownNumber(number);
    m_raised = {source, helpFile, helpContext};
    vbscript::Raise(raised, description.isEmpty() ? ErrorDescription(raised) : description);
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
