// Cost of the engine's frame loop and of routines, on the headless engine.
//   EngineFrame/objects/routines: one Engine::frame of a scene of trivially
//     updating objects with running routines (half NextFrame, half Wait).
//   RoutineStartFinish/others: startRoutine of a routine that ends at once,
//     with that many other routines running.
//   RoutineOneFrame: start a routine that waits one frame, run the frame; per
//     routine, so the frame's fixed cost is spread over a batch of 100.
//   TypedLookup/objects: findObjectOfType of a component on the last of that
//     many objects (as the simulator asks for the table's controller every
//     frame), against the walk over every object's components in the same
//     run (findObjectsOfType); "x walk" is how many times faster the lookup is.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Drifter : public Component {
public:
    std::uint64_t steps = 0;

protected:
    void update() override {
        transform().localPosition.x += kDt;
        ++steps;
    }
};

Routine everyFrame(std::uint64_t* count) {
    for (;;) {
        co_await NextFrame();
        ++*count;
    }
}

Routine everyWhile(float seconds, std::uint64_t* count) {
    for (;;) {
        co_await Wait(seconds);
        ++*count;
    }
}

Routine endsAtOnce(std::uint64_t* count) {
    ++*count;
    co_return;
}

Routine endsNextFrame(std::uint64_t* count) {
    co_await NextFrame();
    ++*count;
}

// Objects with one Drifter each; the routines are dealt round-robin over them.
std::vector<Drifter*> populate(Engine& engine, int objects, int routines, std::uint64_t* count) {
    std::vector<Drifter*> drifters;
    for (int i = 0; i < objects; ++i) {
        auto o = GameObject::create("Object" + std::to_string(i));
        drifters.push_back(o->addComponent<Drifter>());
        engine.addRoot(std::move(o));
    }
    for (int i = 0; i < routines; ++i) {
        Drifter* owner = drifters[static_cast<std::size_t>(i) % drifters.size()];
        if (i % 2 == 0)
            owner->startRoutine(everyFrame(count));
        else
            owner->startRoutine(everyWhile(0.05f + 0.05f * static_cast<float>(i % 10), count));
    }
    engine.frame(kDt);  // starts
    return drifters;
}

void EngineFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    Engine engine;
    std::uint64_t resumed = 0;
    populate(engine, objects, routines, &resumed);
    for (auto _ : state) engine.frame(kDt);
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(resumed) / static_cast<double>(state.iterations()));
    state.counters["running"] = static_cast<double>(engine.routines().runningCount());
    state.SetLabel("time is per frame");
}
BENCHMARK(EngineFrame)
    ->ArgNames({"objects", "routines"})
    ->Args({200, 1000})
    ->Args({200, 0})
    ->Args({2000, 10000})
    ->Unit(benchmark::kMicrosecond);

void RoutineStartFinish(benchmark::State& state) {
    const int others = static_cast<int>(state.range(0));
    Engine engine;
    std::uint64_t count = 0;
    auto drifters = populate(engine, 200, others, &count);
    Drifter* owner = drifters.front();
    for (auto _ : state) {
        RoutineHandle h = owner->startRoutine(endsAtOnce(&count));
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("time is per routine");
}
BENCHMARK(RoutineStartFinish)->ArgName("others")->Arg(0)->Arg(1000)->Arg(10000);

void RoutineOneFrame(benchmark::State& state) {
    constexpr int kBatch = 100;
    Engine engine;
    std::uint64_t count = 0;
    auto drifters = populate(engine, 200, 0, &count);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) drifters[static_cast<std::size_t>(i)]->startRoutine(endsNextFrame(&count));
        engine.frame(kDt);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("items are routines");
}
BENCHMARK(RoutineOneFrame)->Unit(benchmark::kMicrosecond);

class Wanted : public Component {};

void TypedLookup(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Engine engine;
    std::uint64_t count = 0;
    auto drifters = populate(engine, objects, 0, &count);
    drifters.back()->gameObject().addComponent<Wanted>();
    engine.frame(kDt);
    using Clock = std::chrono::steady_clock;
    Clock::duration lookup{}, walk{};
    for (auto _ : state) {
        auto a = Clock::now();
        benchmark::DoNotOptimize(engine.findObjectOfType<Wanted>());
        auto b = Clock::now();
        benchmark::DoNotOptimize(engine.findObjectsOfType<Wanted>());
        auto c = Clock::now();
        lookup += b - a;
        walk += c - b;
    }
    const double n = static_cast<double>(state.iterations());
    const double lookupNs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(lookup).count()) / n;
    const double walkNs = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(walk).count()) / n;
    state.counters["lookup ns"] = lookupNs;
    state.counters["walk ns"] = walkNs;
    state.counters["x walk"] = lookupNs > 0 ? walkNs / lookupNs : 0;
    state.SetLabel("time is a lookup and a walk");
}
BENCHMARK(TypedLookup)->ArgName("objects")->Arg(300)->Arg(3000);

}  // namespace
}  // namespace vantor
