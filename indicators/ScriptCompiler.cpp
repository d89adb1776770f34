#include "indicators/ScriptCompiler.h"

#include "core/Globals.h"
#include "market/DataSeries.h"
#include "market/SeriesSources.h"
#include "scripting/HostObject.h"

namespace korvale {

QObject *ScriptCompiler::Compile(const QString &formula)
{
    FormulaCompiler *compiler = G().DSCompiler.get();
    return compiler ? ProgramOwned(compiler->Compile(formula).get()) : nullptr;
}

} // namespace korvale
