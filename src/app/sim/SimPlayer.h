#pragma once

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

    // Parses "tap X Y; shuffle; switch X1 Y1 X2 Y2; bomb X Y; magnet X Y [LEVEL]; unfreeze;
    // revive; undo"; none on any malformed action.
    std::optional<std::vector<SimAction>> ParseActions(std::string_view script);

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
