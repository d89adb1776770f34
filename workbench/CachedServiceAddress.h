#pragma once

#include "webdata/WebServices.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvale {

// The address of one web service, read from the configuration file (ProgramConfigFile() as
// it is named when this is made) the first time and again only after the file changed (its
// size or time of change): the symbol switch asks for it on every switch.
class CachedServiceAddress
{
public:
    explicit CachedServiceAddress(WebService service);

    // ServiceAddress(service) as the file now says.
    QString Get();

private:
    struct Stamp
    {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp() const;

    WebService m_service;
    std::filesystem::path m_file;
    std::optional<Stamp> m_read; // of the file as it was when m_address was read
    QString m_address;
};

} // namespace korvale
