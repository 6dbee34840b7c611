// numbers-sim: plays the rules engine headless.
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/sim/DefaultLevel.h"
#include "app/sim/SimPlayer.h"
#include "platform/storage/AtomicFile.h"
#include "services/GameConfig.h"
#include "utilities/Random.h"

namespace
{
    using namespace Korvane::Puzzles::Numbers::Sim;

    // Goes to standard output for --help and to standard error after a failure.
    constexpr std::string_view Usage =
        "usage: numbers-sim [--seed N] [--config FILE] (--actions \"ACTIONS\" | --random K)\n"
        "  --seed N       the game's seed, a 32-bit integer (0 by default)\n"
        "  --config FILE  plays the first level of that game configuration;\n"
        "                 --config assets/game-config.json plays the game's own level.\n"
        "                 Without it the level is the configuration's built-in defaults\n"
        "                 (5 x 7, groups of 3, numbers up to level 10)\n"
        "  --actions      ACTIONS: tap X Y; shuffle; switch X1 Y1 X2 Y2; bomb X Y;\n"
        "                 magnet X Y [LEVEL]; unfreeze; revive; undo   (separated by ';')\n"
        "  --random K     plays K random legal actions drawn from the seed\n"
        "Coordinates count from 0: column X from the left, row Y from the bottom.\n";

    // Returns the exit status, so main can report and leave in one statement. main calls it only
    // before the game starts, which keeps error text apart from a game log.
    int Fail(std::string_view why)
    {
        std::cerr << "numbers-sim: " << why << "\n" << Usage;
        return 2;
    }

    // Why a word is not a number of the kind an option needs; empty when it is.
    template <typename T>
    std::string Refusal(std::string_view option, std::string_view word, const NumberRead<T>& read,
                        std::string_view needs)
    {
        // A number that fits T but not the option takes the second message: "--random -5" is read
        // as -5 and reported as not being a count from 0, while 4294967296 is reported as out of
        // range.
        if (read.outOfRange)
        {
            return std::string(option) + " " + std::string(word) + " is out of range (" + std::string(needs) + ")";
        }
        return std::string(option) + " needs " + std::string(needs) + ", not '" + std::string(word) + "'";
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
        // Names are checked before values, so a mistyped option is reported as unknown, and the
        // final else below can only mean --random.
        if (arg != "--seed" && arg != "--actions" && arg != "--config" && arg != "--random")
        {
            return Fail("unknown option '" + std::string(arg) + "'");
        }
        // An option in the place of the value means the value was left out.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
        {
            return Fail(std::string(arg) + " needs a value");
        }
        // Moves i onto the value, so the loop goes on with the next option. A single dash passes
        // the test above, which lets "--seed -5" through. When an option is repeated, its last
        // value counts.
        const std::string_view value = argv[++i];
        if (arg == "--seed")
        {
            const auto n = ReadNumber<std::int32_t>(value);
            if (!n.value)
            {
                return Fail(Refusal(arg, value, n, "a 32-bit integer"));
            }
            seed = *n.value;
        }
        else if (arg == "--actions")
        {
            script = std::string(value);
        }
        else if (arg == "--config")
        {
            configFile = std::string(value);
        }
        else // --random
        {
            const auto n = ReadNumber<std::int32_t>(value);
            if (!n.value || *n.value < 0)
            {
                return Fail(Refusal(arg, value, n, "a count from 0 to 2147483647"));
            }
            randomCount = *n.value;
        }
    }
    // Equal means both or neither was given, and a set script then tells which. Being optional,
    // randomCount keeps "--random 0" apart from no --random at all.
    if (script.has_value() == randomCount.has_value())
    {
        return Fail(script ? "give --actions or --random, not both" : "give --actions or --random");
    }
    std::optional<std::vector<SimAction>> actions;
    if (script)
    {
        // The whole script is parsed before a game exists, so a mistake in the last action stops
        // the run before the first one is played.
        ParsedActions parsed = ParseActions(*script);
        if (!parsed.error.empty())
        {
            return Fail(parsed.error);
        }
        actions = std::move(parsed.actions);
    }

    std::shared_ptr<const Korvane::Puzzles::Numbers::INumbersConfig> level = std::make_shared<DefaultLevel>();
    if (configFile)
    {
        const auto text = Platform::AtomicFile::Read(*configFile);
        if (!text)
        {
            return Fail("cannot read " + *configFile);
        }
        // A configuration that fails with a standard exception ends as a message naming the file
        // and exit status 2.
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
    // An empty script still sets actions, so it prints the start and the final state with nothing
    // between. In the else branch randomCount is set, because exactly one of the two options got
    // past the check above.
    if (actions)
    {
        for (const SimAction& action : *actions)
        {
            player.Play(action);
        }
    }
    else
    {
        // A generator apart from the game, which receives only the seed, so choosing actions draws
        // no numbers from the game's side.
        Korvane::Utilities::Random policy(seed);
        for (std::int32_t i = 0; i < *randomCount; ++i)
        {
            // Each action is drawn after the one before it has been played, because RandomAction
            // chooses from the current board; the list could not be drawn up in advance.
            player.Play(player.RandomAction(policy));
        }
    }
    player.Finish();
    return 0;
}
