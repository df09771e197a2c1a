// Benchmark helper: our path and its baseline measured in turns inside one benchmark, so that both sides
// see the same machine at the same moment. Each benchmark iteration is one turn of each side (the side
// that goes first alternates); the turn's time is `calls` calls of that side. The benchmark's time is
// ours; the counters give the median time per call of each side and the median of the per-turn ratios
// (ours / baseline), which is the figure to read on a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_pair {

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct NoStep {
    void operator()() const {}
};

} // namespace bench_pair

// Runs ours and base in turns, each side returning the nanoseconds a call of it took (for sides that time
// themselves, such as a program started in a process of its own). The benchmark's time is ours, `calls`
// calls a turn. Register with ->UseManualTime().
template <class Ours, class Base>
void RunPairedTimed(benchmark::State& state, Ours&& ours, Base&& base, int calls = 1) {
    std::vector<double> ours_ns, base_ns, ratios;
    bool ours_first = true;
    for (auto _ : state) {
        double mine = 0.0, theirs = 0.0;
        if (ours_first) {
            mine = ours();
            theirs = base();
        } else {
            theirs = base();
            mine = ours();
        }
        ours_first = !ours_first;
        ours_ns.push_back(mine);
        base_ns.push_back(theirs);
        ratios.push_back(theirs > 0.0 ? mine / theirs : 0.0);
        state.SetIterationTime(mine * calls * 1e-9);
    }
    state.counters["ours_us"] = bench_pair::Median(ours_ns) * 1e-3;
    state.counters["base_us"] = bench_pair::Median(base_ns) * 1e-3;
    state.counters["ratio"] = bench_pair::Median(ratios);
}

// Runs ours and base in turns. before_base and after_base run untimed around each turn of the baseline
// (to save and restore state the baseline changes behind our back). Register with ->UseManualTime().
template <class Ours, class Base, class Before = bench_pair::NoStep, class After = bench_pair::NoStep>
void RunPaired(benchmark::State& state, Ours&& ours, Base&& base, int calls = 1, Before&& before_base = {},
               After&& after_base = {}) {
    using Clock = std::chrono::steady_clock;
    auto turn = [calls](auto& side) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i)
            side();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
    };
    RunPairedTimed(
        state, [&] { return turn(ours); },
        [&] {
            before_base();
            const double ns = turn(base);
            after_base();
            return ns;
        },
        calls);
}
