#include "workbench/CachedServiceAddress.h"

#include "core/Database.h"

#include <chrono>

namespace korvale {

namespace {

// The file system stamps a change with a clock that steps a few milliseconds at a time: a
// change this close to a read may carry the same time as the file that was read.
constexpr auto ClockStep = std::chrono::milliseconds(100);

} // namespace

CachedServiceAddress::CachedServiceAddress(WebService service)
    : m_service(service), m_file(ProgramConfigFile().toStdString())
{
}

CachedServiceAddress::Stamp CachedServiceAddress::stamp() const
{
    Stamp stamp;
    std::error_code error;
    stamp.size = std::filesystem::file_size(m_file, error);
    stamp.exists = !error;
    if (stamp.exists)
        stamp.changed = std::filesystem::last_write_time(m_file, error);
    return stamp;
}

QString CachedServiceAddress::Get()
{
    const Stamp now = stamp();
    if (m_read && *m_read == now)
        return m_address;
    m_address = ServiceAddress(m_service);
    const bool settled =
        !now.exists || std::filesystem::file_time_type::clock::now() - now.changed > ClockStep;
    m_read = settled ? std::optional<Stamp>(now) : std::nullopt;
    return m_address;
}

} // namespace korvale
