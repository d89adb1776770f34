#pragma once

#include "scripting/ScriptEngine.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace korvale::testing {

// Asks a script engine to stop from another thread, `delay` after it is made, and asks again
// every millisecond until it is destroyed. The engine clears a stop request when a run
// starts, so a single request that comes before the run has begun (the starting thread
// delayed on a loaded machine) would be lost and leave an endless script running.
class ScriptStopper
{
public:
    ScriptStopper(ScriptEngine &engine, std::chrono::milliseconds delay)
        : m_thread([this, &engine, delay] {
              std::this_thread::sleep_for(delay);
              m_firstRequest = Clock::now().time_since_epoch().count();
              while (!m_done) {
                  engine.RequestStop();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~ScriptStopper()
    {
        m_done = true;
        m_thread.join();
    }
    ScriptStopper(const ScriptStopper &) = delete;
    ScriptStopper &operator=(const ScriptStopper &) = delete;

    // Milliseconds from the first request until now.
    double SinceFirstRequest() const
    {
        const Clock::duration since =
            Clock::now().time_since_epoch() - Clock::duration(m_firstRequest.load());
        return std::chrono::duration<double, std::milli>(since).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> m_firstRequest = 0;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

} // namespace korvale::testing
