#pragma once

#include <QString>
#include <exception>
#include <string>

namespace korvale {

// The one error type that travels to a caller: a number and a description, like the
// runtime's error object. Code that traps errors locally never throws it.
class Error : public std::exception
{
public:
    Error(long number, QString description)
        : Number(number), Description(std::move(description)), m_what(Description.toStdString())
    {
    }

    const char *what() const noexcept override { return m_what.c_str(); }

    long Number;
    QString Description;

private:
    std::string m_what;
};

// Error numbers of the runtime that the system's callers compare with.
namespace ErrorNumber {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long InvalidUseOfNull = 94;
constexpr long ObjectRequired = 424;
constexpr long DuplicateKey = 457;
} // namespace ErrorNumber

} // namespace korvale
