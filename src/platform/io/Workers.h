// Work shared out over a few threads: the texts of many files made together while one
// thread reads their rows or writes the files.
#pragma once

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace tamvex {

// The threads a run of `items` items shares its work over: up to eight, and never more than
// the machine has.
inline size_t workerThreads(size_t items)
{
    return std::min<size_t>(size_t(std::clamp(QThread::idealThreadCount(), 1, 8)), items);
}

// Runs work(i) for each i of [0, count), on workerThreads(count) threads of which the calling
// one is one; on it alone when no thread can be started. `work` must not throw: an item's
// error is kept with the item.
template <class Work>
void forEachOnWorkers(size_t count, const Work& work)
{
    std::atomic<size_t> next{0};
    const auto run = [&] {
        for (size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < workerThreads(count); ++t) {
        try {
            workers.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        }
    }
    run();
    for (std::thread& w : workers) w.join();
}

}  // namespace tamvex
