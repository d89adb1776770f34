/*
 * Recycles the heap storage of long point vectors through one store shared by all threads under a
 * lock. Storage that is handed in waits in a queue until a request for the same capacity takes it
 * out, or newer storage pushes it over the byte limit.
 */
#include "market/SparePoints.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace korvale {

namespace {

constexpr std::size_t KeptBytes = std::size_t(64) << 20;

struct SpareStore
{
    std::mutex lock;
    std::deque<std::vector<DataPoint>> kept; // oldest first
    std::size_t bytes = 0;
};

// Never destroyed: series that outlive static destruction still give their storage back.
SpareStore &store()
{
    static SpareStore *const spare = new SpareStore;
    return *spare;
}

std::size_t bytesOf(const std::vector<DataPoint> &points)
{
    return points.capacity() * sizeof(DataPoint);
}

} // namespace

std::vector<DataPoint> TakeSparePoints(std::size_t count)
{
    std::vector<DataPoint> points;
    if (count >= SparePointsFrom) {
        SpareStore &spare = store();
        const std::lock_guard guard(spare.lock);
        // Searches from the newest end and wants the exact capacity; a larger vector is not used
        // for a smaller request.
        const auto fits = std::find_if(spare.kept.rbegin(), spare.kept.rend(),
                                       [count](const auto &p) { return p.capacity() == count; });
        if (fits != spare.kept.rend()) {
            points.swap(*fits);
            spare.bytes -= bytesOf(points);
            // The base of a reverse iterator lies one element behind it, so it is advanced first
            // to erase the very element found.
            spare.kept.erase(std::next(fits).base());
            return points;
        }
    }
    points.reserve(count);
    return points;
}

void KeepSparePoints(std::vector<DataPoint> &points)
{
    std::vector<DataPoint> given;
    given.swap(points);
    const std::size_t bytes = bytesOf(given);
    if (given.capacity() < SparePointsFrom || bytes > KeptBytes)
        return;
    given.clear();
    SpareStore &spare = store();
    const std::lock_guard guard(spare.lock);
    // Stops at the latest when the queue is empty, since bytes alone is within the limit. With 60
    // MiB kept and 10 MiB given, the oldest go until at most 54 MiB remain.
    while (spare.bytes + bytes > KeptBytes) {
        spare.bytes -= bytesOf(spare.kept.front());
        spare.kept.pop_front();
    }
    spare.bytes += bytes;
    spare.kept.push_back(std::move(given));
}

} // namespace korvale
