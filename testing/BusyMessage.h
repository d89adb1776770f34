#pragma once

#include <QString>

namespace korvale::testing {

// What a command tells when another program held the database's write lock past the wait of
// ShortBusyWait (100 ms): the connection's sentence, then what was not done ("The macro Daily
// was not saved").
inline QString BusyMessage(const QString &notDone)
{
    return QStringLiteral("Another program is writing to the database and did not finish "
                          "within 0.1 seconds. ") +
           notDone + QStringLiteral("; try again when it has finished.");
}

} // namespace korvale::testing
