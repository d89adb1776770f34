#pragma once

#include <QObject>
#include <QString>

namespace korvale {

// The formula compiler as scripts reach it, "DSCompiler": Compile gives the series of a
// formula in the view series are derived in (a computing context's while one is live, else
// the chart's), or Nothing.
class ScriptCompiler : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *Compile(const QString &formula);
};

} // namespace korvale
