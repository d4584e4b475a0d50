#pragma once
// The benchmarks' clock: how long a piece of work takes, and the median of several runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace bench
