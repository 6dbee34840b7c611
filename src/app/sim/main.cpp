// numbers-sim: plays the rules engine headless.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/sim/DefaultLevel.h"
#include "app/sim/SimPlayer.h"
#include "platform/engine/AtomicFile.h"
#include "services/GameConfig.h"
#include "utilities/Random.h"

namespace
{
    using namespace Korvane::Puzzles::Numbers::Sim;

    constexpr std::string_view Usage =
        "usage: numbers-sim [--seed N] [--config FILE] (--actions \"ACTIONS\" | --random K)\n"
        "  --config FILE plays the first level of that game configuration\n"
        "  ACTIONS: tap X Y; shuffle; switch X1 Y1 X2 Y2; bomb X Y; magnet X Y [LEVEL];\n"
        "           unfreeze; revive; undo   (separated by ';')\n"
        "  --random K plays K random legal actions drawn from the seed\n";

    int Fail(std::string_view why)
    {
        std::cerr << "numbers-sim: " << why << "\n" << Usage;
        return 2;
    }

    template <typename T>
    std::optional<T> Number(std::string_view text)
    {
        T value{};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        {
            return std::nullopt;
        }
        return value;
    }
}

int main(int argc, char** argv)
{
    std::int32_t seed = 0;
    std::optional<std::string> script;
    std::optional<std::int32_t> randomCount;
    std::optional<std::string> configFile;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            std::cout << Usage;
            return 0;
        }
        if (i + 1 >= argc)
        {
            return Fail("missing value after " + std::string(arg));
        }
        const std::string_view value = argv[++i];
        if (arg == "--seed")
        {
            const auto n = Number<std::int32_t>(value);
            if (!n)
            {
                return Fail("--seed needs a 32-bit integer");
            }
            seed = *n;
        }
        else if (arg == "--actions")
        {
            script = std::string(value);
        }
        else if (arg == "--config")
        {
            configFile = std::string(value);
        }
        else if (arg == "--random")
        {
            const auto n = Number<std::int32_t>(value);
            if (!n || *n < 0)
            {
                return Fail("--random needs a count of 0 or more");
            }
            randomCount = *n;
        }
        else
        {
            return Fail("unknown option " + std::string(arg));
        }
    }
    if (script.has_value() == randomCount.has_value())
    {
        return Fail("give either --actions or --random");
    }
    std::optional<std::vector<SimAction>> actions;
    if (script)
    {
        actions = ParseActions(*script);
        if (!actions)
        {
            return Fail("cannot read the actions");
        }
    }

    std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> level = std::make_shared<DefaultLevel>();
    if (configFile)
    {
        const auto text = Platform::AtomicFile::Read(*configFile);
        if (!text)
        {
            return Fail("cannot read " + *configFile);
        }
        try
        {
            level = Korvane::Orlath::Configs::GameConfig::FromJson(*text)->Levels().front();
        }
        catch (const std::exception& error)
        {
            return Fail(*configFile + ": " + error.what());
        }
    }

    SimPlayer player(level, seed, std::cout);
    player.Start();
    if (actions)
    {
        for (const SimAction& action : *actions)
        {
            player.Play(action);
        }
    }
    else
    {
        Korvane::Utilities::Random policy(seed);
        for (std::int32_t i = 0; i < *randomCount; ++i)
        {
            player.Play(player.RandomAction(policy));
        }
    }
    player.Finish();
    return 0;
}
