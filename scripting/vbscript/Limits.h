#pragma once

#include <QtGlobal>

// The bounds every script runs within, so that no script can exhaust the program's memory or
// keep the person from stopping it. A bound that is reached raises Out of memory (7).
namespace korvale::vbscript {

struct Limits
{
    // Characters of one text.
    qint64 MaxTextLength = qint64(1) << 28;
    // Bytes the heap may grow by while a script runs, over what it held when the script began.
    qint64 MaxMemory = qint64(1) << 30;
    // How often the host's pulse runs while a script runs.
    int PulseMilliseconds = 100;
};

// The bytes the program holds in memory now.
qint64 MemoryInUse();

// The memory bound of the script running on this thread, for the code that makes texts and
// arrays: Runtime sets it for the time a script runs; outside a script nothing is bounded.
class MemoryBound
{
public:
    // Starts bounding with these limits, from the heap as it is now.
    static void Begin(const Limits &limits);
    static void End();

    // Out of memory for a text of more characters than a text may have.
    static void CheckText(qint64 length)
    {
        if (length > s_maxTextLength)
            textTooLong();
    }
    // Before making something of about this many bytes: Out of memory when the heap would
    // outgrow its bound. Small requests are left to the periodic Check.
    static void Reserve(qint64 bytes);
    // Out of memory when the heap has outgrown its bound.
    static void Check();

private:
    [[noreturn]] static void textTooLong();
    // The running script's bound on a text, or no bound outside scripts.
    static thread_local qint64 s_maxTextLength;
};

} // namespace korvale::vbscript
