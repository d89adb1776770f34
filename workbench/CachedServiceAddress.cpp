#include "workbench/CachedServiceAddress.h"

#include "core/Database.h"

#include <chrono>

namespace korvale {

namespace {

// The file system stamps a change with a clock that steps a few milliseconds at a time: a
// change this close to a read may carry the same time as the file that was read.
constexpr auto ClockStep = std::chrono::milliseconds(100);

} // namespace

CachedServiceAddress::Stamp CachedServiceAddress::stampOf(const QString &path)
{
    Stamp stamp{path};
    std::error_code error;
    const std::filesystem::path file(path.toStdString());
    stamp.size = std::filesystem::file_size(file, error);
    stamp.exists = !error;
    if (stamp.exists)
        stamp.changed = std::filesystem::last_write_time(file, error);
    return stamp;
}

QString CachedServiceAddress::Get()
{
    const Stamp now = stampOf(ProgramConfigFile());
    if (m_read && *m_read == now)
        return m_address;
    m_address = ServiceAddress(m_service);
    const bool settled =
        !now.exists || std::filesystem::file_time_type::clock::now() - now.changed > ClockStep;
    m_read = settled ? std::optional<Stamp>(now) : std::nullopt;
    return m_address;
}

} // namespace korvale
