#include "core/OdbcDataSources.h"

#include <algorithm>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace korvale {

namespace {

// The three calls of the ODBC driver manager the list needs. The driver manager is loaded when
// the list is first asked for, so that the program does not load it (and what it links) at
// start; it stays loaded for the process.
struct DriverManager
{
    decltype(&SQLAllocEnv) AllocEnv = nullptr;
    decltype(&SQLDataSources) DataSources = nullptr;
    decltype(&SQLFreeEnv) FreeEnv = nullptr;

    bool loaded() const { return AllocEnv && DataSources && FreeEnv; }
};

const DriverManager &driverManager()
{
    static const DriverManager manager = [] {
        DriverManager functions;
        void *library = dlopen("libodbc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return functions;
        functions.AllocEnv =
            reinterpret_cast<decltype(&SQLAllocEnv)>(dlsym(library, "SQLAllocEnv"));
        functions.DataSources =
            reinterpret_cast<decltype(&SQLDataSources)>(dlsym(library, "SQLDataSources"));
        functions.FreeEnv = reinterpret_cast<decltype(&SQLFreeEnv)>(dlsym(library, "SQLFreeEnv"));
        return functions;
    }();
    return manager;
}

} // namespace

QList<OdbcDataSource> OdbcDataSources()
{
    QList<OdbcDataSource> sources;
    const DriverManager &odbc = driverManager();
    if (!odbc.loaded())
        return sources;
    SQLHENV environment = SQL_NULL_HENV;
    if (odbc.AllocEnv(&environment) == SQL_ERROR)
        return sources;
    constexpr SQLSMALLINT BufferSize = 1024;
    SQLCHAR name[BufferSize];
    SQLCHAR description[BufferSize];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    for (;;) {
        const SQLRETURN result =
            odbc.DataSources(environment, SQL_FETCH_NEXT, name, BufferSize, &nameLength,
                             description, BufferSize, &descriptionLength);
        if (!SQL_SUCCEEDED(result))
            break;
        const auto text = [](const SQLCHAR *buffer, SQLSMALLINT length) {
            const int size = std::clamp(int(length), 0, int(BufferSize) - 1);
            return QString::fromLocal8Bit(reinterpret_cast<const char *>(buffer), size);
        };
        const QString sourceName = text(name, nameLength);
        if (!sourceName.trimmed().isEmpty())
            sources.append({sourceName, text(description, descriptionLength)});
    }
    odbc.FreeEnv(environment);
    return sources;
}

} // namespace korvale
