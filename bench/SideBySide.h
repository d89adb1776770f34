#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sys/resource.h>

namespace korvale {

// Runs a piece of work and its floor alternately, each timed, and gives the ratio of their
// times as counters: "ratio_wall" (the steady clock) and "ratio_cpu" (the thread's processor
// time). On a loaded machine both meet the same load, so the ratio holds where the single
// figures swing. "work_cpu" and "floor_cpu" are their processor times a round, "faults" the
// work's page faults a round.
template <typename Work, typename Floor>
void SideBySide(benchmark::State &state, Work work, Floor floor)
{
    using Clock = std::chrono::steady_clock;
    auto cpuNow = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
    auto faultsNow = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    Clock::duration workWall{};
    Clock::duration floorWall{};
    double workCpu = 0;
    double floorCpu = 0;
    long faults = 0;
    for (auto _ : state) {
        // The page faults are read outside both timed spans: each read is a system call,
        // which would count as the work's time.
        const long faultsBefore = faultsNow();
        Clock::time_point wall = Clock::now();
        double cpu = cpuNow();
        work();
        workWall += Clock::now() - wall;
        workCpu += cpuNow() - cpu;
        faults += faultsNow() - faultsBefore;
        wall = Clock::now();
        cpu = cpuNow();
        floor();
        floorWall += Clock::now() - wall;
        floorCpu += cpuNow() - cpu;
    }
    state.counters["ratio_wall"] = double(workWall.count()) / double(floorWall.count());
    state.counters["ratio_cpu"] = workCpu / floorCpu;
    state.counters["work_cpu"] = benchmark::Counter(workCpu, benchmark::Counter::kAvgIterations);
    state.counters["floor_cpu"] = benchmark::Counter(floorCpu, benchmark::Counter::kAvgIterations);
    state.counters["faults"] =
        benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

} // namespace korvale
