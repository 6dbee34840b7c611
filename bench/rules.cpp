// The rules engine on the default level: random play, merge taps, shuffles and the memory
// of a full undo history.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <vector>

#include "app/sim/DefaultLevel.h"
#include "app/sim/SimPlayer.h"
#include "utilities/Random.h"

using namespace Korvane::Puzzles::Numbers;
using Korvane::Utilities::Coordinate;
using Korvane::Utilities::Random;

namespace
{
    // Live heap bytes of the whole program, to weigh what a game holds.
    std::atomic<std::int64_t> liveBytes{0};

    class NullBuffer : public std::streambuf
    {
    protected:
        int overflow(int c) override { return c; }
    };

    NullBuffer nullBuffer;
    std::ostream nullStream(&nullBuffer);

    std::unique_ptr<Sim::SimPlayer> NewPlayer(std::int32_t seed)
    {
        auto player = std::make_unique<Sim::SimPlayer>(std::make_shared<Sim::DefaultLevel>(), seed, nullStream);
        player->Game().InitializeGame(nullptr);
        return player;
    }

    std::vector<Coordinate> Tappable(const NumbersState& state)
    {
        std::vector<Coordinate> cells;
        for (Coordinate p : state.GetPlayableCoords())
        {
            if (state.Cells().Get(p).InGroup())
            {
                cells.push_back(p);
            }
        }
        return cells;
    }

    void RandomPolicyGame(benchmark::State& state)
    {
        auto player = NewPlayer(1);
        Random policy(2);
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(player->Apply(player->RandomAction(policy)));
        }
        state.SetItemsProcessed(state.iterations());
    }
    BENCHMARK(RandomPolicyGame)->Unit(benchmark::kMicrosecond);

    // One tap on a grouped cell with everything it sets off; the game goes on from there.
    // Reports the median tap besides the mean.
    void MergeTap(benchmark::State& state)
    {
        auto player = NewPlayer(3);
        Random policy(4);
        std::vector<double> taps;
        for (auto _ : state)
        {
            // Between taps (untimed): fire a magnet or revive until some group stands.
            auto cells = Tappable(*player->Game().State());
            while (cells.empty())
            {
                const NumbersState& board = *player->Game().State();
                bool fired = false;
                for (Coordinate p : board.GetPlayableCoords())
                {
                    const NumbersCell& cell = board.Cells().Get(p);
                    if (cell.IsMagnet() && !cell.IsFrozen())
                    {
                        fired = player->Game().ActivateMagnet(p, cell.Id).has_value();
                        break;
                    }
                }
                if (!fired)
                {
                    player->Game().ShuffleGrid(true);
                }
                cells = Tappable(*player->Game().State());
            }
            const Coordinate tap =
                cells[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(cells.size())))];
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(player->Game().ShrinkGroup(tap));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            taps.push_back(took.count());
        }
        if (!taps.empty())
        {
            std::nth_element(taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(taps.size() / 2), taps.end());
            state.counters["median_us"] = taps[taps.size() / 2] * 1e6;
        }
    }
    BENCHMARK(MergeTap)->UseManualTime()->Unit(benchmark::kMicrosecond);

    void Shuffle(benchmark::State& state)
    {
        auto player = NewPlayer(5);
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(player->Game().ShuffleGrid(false));
        }
    }
    BENCHMARK(Shuffle)->Unit(benchmark::kMicrosecond);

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
