#include "core/OdbcDataSources.h"

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace korvale {

QList<OdbcDataSource> OdbcDataSources()
{
    QList<OdbcDataSource> sources;
    SQLHENV environment = SQL_NULL_HENV;
    if (SQLAllocEnv(&environment) == SQL_ERROR)
        return sources;
    constexpr SQLSMALLINT BufferSize = 1024;
    SQLCHAR name[BufferSize];
    SQLCHAR description[BufferSize];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    for (;;) {
        const SQLRETURN result =
            SQLDataSources(environment, SQL_FETCH_NEXT, name, BufferSize, &nameLength, description,
                           BufferSize, &descriptionLength);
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
    SQLFreeEnv(environment);
    return sources;
}

} // namespace korvale
