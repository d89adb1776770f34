#pragma once

namespace korvale {

class DBConnection;

// While it lives, a statement of the SQLite connection that meets another program's write fails
// at once instead of waiting for it (DBConnection::BusyTimeout): for writes that nobody misses
// when the database is busy. A server's connection is left as it is.
class WithoutWaiting
{
public:
    // `connection` may be null: nothing then.
    explicit WithoutWaiting(DBConnection *connection);
    ~WithoutWaiting();
    WithoutWaiting(const WithoutWaiting &) = delete;
    WithoutWaiting &operator=(const WithoutWaiting &) = delete;

private:
    DBConnection *m_connection; // null for a server or none
};

} // namespace korvale
