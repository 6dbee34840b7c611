// The memory of a full undo history on the default level, weighed by a counting allocator
// (kept out of bench_rules, whose timings use the ordinary one).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "SimPlayerBench.h"
#include "utilities/Random.h"

using namespace Korvane::Puzzles::Numbers;
using Korvane::Utilities::Random;
using SimPlayerBench::NewPlayer;

namespace
{
    // Live heap bytes of the whole program, to weigh what a game holds.
    std::atomic<std::int64_t> liveBytes{0};

    // Plays until the undo list is at its limit of 100 and weighs what the game holds then:
    // the undo records, and the current state and the game itself beside them.
    void UndoRecordsMemory(benchmark::State& state)
    {
        for (auto _ : state)
        {
            const std::int64_t before = liveBytes.load();
            auto player = NewPlayer(6);
            Random policy(7);
            int actions = 0;
            while (player->Game().RecordedStates().size() < 100 || actions < 200)
            {
                auto action = player->RandomAction(policy);
                if (action.kind == Sim::SimAction::Kind::Undo || action.kind == Sim::SimAction::Kind::Revive)
                {
                    action.kind = Sim::SimAction::Kind::Shuffle;
                }
                player->Apply(action);
                ++actions;
            }
            const std::int64_t held = liveBytes.load() - before;
            state.counters["records"] = static_cast<double>(player->Game().RecordedStates().size());
            state.counters["held_KiB"] = static_cast<double>(held) / 1024.0;
            state.counters["per_record_B"] =
                static_cast<double>(held) / static_cast<double>(player->Game().RecordedStates().size());
        }
    }
    BENCHMARK(UndoRecordsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Counting allocator for the memory figure: every block carries its size in front.
void* operator new(std::size_t size)
{
    constexpr std::size_t header = alignof(std::max_align_t);
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    liveBytes += static_cast<std::int64_t>(size);
    return block + header;
}

void operator delete(void* pointer) noexcept
{
    if (pointer == nullptr)
    {
        return;
    }
    constexpr std::size_t header = alignof(std::max_align_t);
    auto* block = static_cast<unsigned char*>(pointer) - header;
    liveBytes -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

BENCHMARK_MAIN();
