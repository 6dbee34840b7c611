#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/NumbersGame.h"

namespace Korvane::Puzzles::Numbers::Sim
{
    // One action of a scripted or random game.
    struct SimAction
    {
        enum class Kind
        {
            Tap,
            Shuffle,
            Switch,
            Bomb,
            Magnet,
            Unfreeze,
            Revive,
            Undo,
        };

        Kind kind = Kind::Tap;
        Utilities::Coordinate first;
        Utilities::Coordinate second;
        std::optional<std::int16_t> level;

        std::string ToString() const;
    };

    // A number read from a word: none when the word is not one, or when it does not fit T.
    template <typename T>
    struct NumberRead
    {
        std::optional<T> value;
        bool outOfRange = false;
    };

    template <typename T>
    NumberRead<T> ReadNumber(std::string_view text)
    {
        T value{};
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ptr != text.data() + text.size() || result.ec == std::errc::invalid_argument)
        {
            return {};
        }
        if (result.ec == std::errc::result_out_of_range)
        {
            return {std::nullopt, true};
        }
        return {value};
    }

    struct ParsedActions
    {
        std::vector<SimAction> actions;
        // Names the first action that cannot be read; empty when all can.
        std::string error;
    };

    // Parses "tap X Y; shuffle; switch X1 Y1 X2 Y2; bomb X Y; magnet X Y [LEVEL]; unfreeze;
    // revive; undo".
    ParsedActions ParseActions(std::string_view script);

    // Plays a seeded game headless and prints the boards and the steps of every action.
    class SimPlayer
    {
    public:
        SimPlayer(std::shared_ptr<const INumbersConfig> config, std::int32_t seed, std::ostream& out);

        void Start();
        // Runs the action and prints its steps.
        void Play(const SimAction& action);
        // Runs the action and hands back its steps; none when it does not apply.
        std::optional<NumbersSteps> Apply(const SimAction& action);
        // A legal action drawn from the policy generator.
        SimAction RandomAction(Utilities::Random& policy) const;
        void Finish();

        const NumbersGame& Game() const { return _game; }
        NumbersGame& Game() { return _game; }

    private:
        void PrintSteps(const std::string& label, const std::optional<NumbersSteps>& steps);

        NumbersGame _game;
        std::ostream& _out;
    };
}
