#pragma once

// A programming error that the program survives. KORVALE_CHECK(condition) is true when the
// condition holds; when it does not, it logs the condition with its file and line (in every
// build, release included) and gives false, so that the caller takes its way out:
//
//     if (!KORVALE_CHECK(position >= 1))
//         return {};
//
// KORVALE_CHECK_X adds a text that says what went wrong.
#define KORVALE_CHECK(condition)                                                                   \
    (static_cast<bool>(condition) ||                                                               \
     ::korvale::CheckFailed(#condition, nullptr, __FILE__, __LINE__))
#define KORVALE_CHECK_X(condition, what)                                                           \
    (static_cast<bool>(condition) || ::korvale::CheckFailed(#condition, what, __FILE__, __LINE__))

namespace korvale {

// Logs a failed check (what may be null) and returns false.
bool CheckFailed(const char *condition, const char *what, const char *file, int line);

} // namespace korvale
