#pragma once

#include <QObject>
#include <QString>

namespace korvale {
class Error;
}

namespace korvale::vbscript {

// The script's Err object: the number, description, source and help reference of the last
// error that On Error Resume Next let pass, Clear, and Raise to raise an error of the
// script's own.
class ErrObject final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Number")
    Q_PROPERTY(qint32 Number MEMBER Number)
    Q_PROPERTY(QString Description MEMBER Description)
    Q_PROPERTY(QString Source MEMBER Source)
    Q_PROPERTY(QString HelpFile MEMBER HelpFile)
    Q_PROPERTY(qint32 HelpContext MEMBER HelpContext)

public:
    qint32 Number = 0;
    QString Description;
    QString Source;
    QString HelpFile;
    qint32 HelpContext = 0;

    Q_INVOKABLE void Clear();
    // Raises the error; without a description, the runtime's own text of the number; without
    // a source, the interpreter's. A standard error code of the system is raised as the
    // runtime's own number for it; 0 and a number past 16 bits that is no error code are
    // refused with Invalid procedure call.
    Q_INVOKABLE void Raise(qint32 number, const QString &source = {},
                           const QString &description = {}, const QString &helpFile = {},
                           qint32 helpContext = 0);

    // Records an error that was let pass.
    void Record(const korvale::Error &error);
    // An error reached the caller of the engine: nothing of it stays pending.
    void Forget() { m_raised = {}; }

private:
    // What Raise gave the error on its way, besides its number and description.
    struct Raised
    {
        QString Source;
        QString HelpFile;
        qint32 HelpContext = 0;
    };
    Raised m_raised;
};

} // namespace korvale::vbscript
