// Reading the campaign SDK's payloads: an object of many keys reads in time linear in its size.
#include "monetisation/QuorvexJson.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
    std::string ObjectOfKeys(std::int64_t keys)
    {
        std::string text = "{";
        for (std::int64_t i = 0; i < keys; ++i)
            text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
        return text + "}";
    }

    void ReadObjectOfKeys(benchmark::State& state)
    {
        const std::string text = ObjectOfKeys(state.range(0));
        for (auto _ : state)
            benchmark::DoNotOptimize(Quorvex::Json::Deserialize(text));
        state.SetComplexityN(state.range(0));
    }
}

BENCHMARK(ReadObjectOfKeys)->RangeMultiplier(4)->Range(625, 40000)->Complexity();
BENCHMARK_MAIN();
