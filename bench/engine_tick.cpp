// Cost of the frame loop: nanoseconds per component Update at 1,000 and 10,000
// objects, and the cost of an empty Tick. Run: build/release/bench_engine_tick
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

// Components without an Update must cost nothing per frame.
struct Idle : Component {};

void BM_ComponentUpdate(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("Spinner");
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
    }
    engine.Tick(0.016);  // Start, and idle components drop out of the lists
    for (auto _ : state) engine.Tick(0.016);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EmptyTick(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    for (auto _ : state) engine.Tick(0.016);
}
BENCHMARK(BM_EmptyTick)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
