#pragma once

#include <QString>

namespace korvale::testing {

// A POSIX read lock on one byte of a file, held by this program while the object lives, as
// SQLite holds one on an open database and on the index of its log. The file is made when it
// is not there.
class HeldLock
{
public:
    HeldLock(const QString &file, qint64 byte);
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    // False when the file could not be opened or locked.
    bool Held() const { return m_held; }

private:
    int m_descriptor = -1;
    bool m_held = false;
};

} // namespace korvale::testing
