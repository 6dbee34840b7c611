#include "app/sim/SimPlayer.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers::Sim
{
    using Utilities::Coordinate;

    namespace
    {
        template <typename T>
        std::optional<T> ParseNumber(const std::string& text)
        {
            T value{};
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            {
                return std::nullopt;
            }
            return value;
        }

        std::optional<SimAction> ParseAction(const std::string& text)
        {
            std::istringstream in(text);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
            {
                words.push_back(w);
            }
            if (words.empty())
            {
                return std::nullopt;
            }
            std::vector<std::int32_t> numbers;
            for (std::size_t i = 1; i < words.size(); ++i)
            {
                const auto n = ParseNumber<std::int32_t>(words[i]);
                if (!n)
                {
                    return std::nullopt;
                }
                numbers.push_back(*n);
            }
            SimAction action;
            const std::string& verb = words[0];
            auto expect = [&](std::size_t count) { return numbers.size() == count; };
            if (verb == "tap" && expect(2))
            {
                action.kind = SimAction::Kind::Tap;
            }
            else if (verb == "bomb" && expect(2))
            {
                action.kind = SimAction::Kind::Bomb;
            }
            else if (verb == "switch" && expect(4))
            {
                action.kind = SimAction::Kind::Switch;
                action.second = {numbers[2], numbers[3]};
            }
            else if (verb == "magnet" && (expect(2) || expect(3)))
            {
                action.kind = SimAction::Kind::Magnet;
                if (numbers.size() == 3)
                {
                    if (numbers[2] < std::numeric_limits<std::int16_t>::min() ||
                        numbers[2] > std::numeric_limits<std::int16_t>::max())
                    {
                        return std::nullopt;
                    }
                    action.level = static_cast<std::int16_t>(numbers[2]);
                }
            }
            else if (verb == "shuffle" && expect(0))
            {
                action.kind = SimAction::Kind::Shuffle;
            }
            else if (verb == "unfreeze" && expect(0))
            {
                action.kind = SimAction::Kind::Unfreeze;
            }
            else if (verb == "revive" && expect(0))
            {
                action.kind = SimAction::Kind::Revive;
            }
            else if (verb == "undo" && expect(0))
            {
                action.kind = SimAction::Kind::Undo;
            }
            else
            {
                return std::nullopt;
            }
            if (numbers.size() >= 2)
            {
                action.first = {numbers[0], numbers[1]};
            }
            return action;
        }
    }

    std::string SimAction::ToString() const
    {
        std::string text;
        auto at = [&](Coordinate p) {
            text += ' ';
            text += std::to_string(p.x);
            text += ' ';
            text += std::to_string(p.y);
        };
        switch (kind)
        {
        case Kind::Tap: text = "tap"; at(first); break;
        case Kind::Shuffle: text = "shuffle"; break;
        case Kind::Switch: text = "switch"; at(first); at(second); break;
        case Kind::Bomb: text = "bomb"; at(first); break;
        case Kind::Magnet:
            text = "magnet";
            at(first);
            if (level)
            {
                text += ' ';
                text += std::to_string(*level);
            }
            break;
        case Kind::Unfreeze: text = "unfreeze"; break;
        case Kind::Revive: text = "revive"; break;
        case Kind::Undo: text = "undo"; break;
        }
        return text;
    }

    std::optional<std::vector<SimAction>> ParseActions(std::string_view script)
    {
        std::vector<SimAction> actions;
        std::string current;
        auto flush = [&]() -> bool {
            if (current.find_first_not_of(" \t\r\n") == std::string::npos)
            {
                current.clear();
                return true;
            }
            auto action = ParseAction(current);
            current.clear();
            if (!action)
            {
                return false;
            }
            actions.push_back(*action);
            return true;
        };
        for (char c : script)
        {
            if (c == ';')
            {
                if (!flush())
                {
                    return std::nullopt;
                }
            }
            else
            {
                current += c;
            }
        }
        if (!flush())
        {
            return std::nullopt;
        }
        return actions;
    }

    SimPlayer::SimPlayer(std::shared_ptr<const INumbersConfig> config, std::int32_t seed, std::ostream& out)
        : _game(std::move(config), seed), _out(out)
    {
    }

    void SimPlayer::PrintSteps(const std::string& label, const std::optional<NumbersSteps>& steps)
    {
        _out << label << ":";
        if (!steps)
        {
            _out << " (does not apply)";
        }
        else
        {
            for (const auto& step : *steps)
            {
                _out << " " << step->ClassName();
            }
        }
        _out << "\n";
    }

    void SimPlayer::Start()
    {
        PrintSteps("start", _game.InitializeGame(nullptr));
        _out << _game.State()->ToDiagnosticString() << "\n";
    }

    void SimPlayer::Play(const SimAction& action)
    {
        PrintSteps(action.ToString(), Apply(action));
    }

    std::optional<NumbersSteps> SimPlayer::Apply(const SimAction& action)
    {
        std::optional<NumbersSteps> steps;
        switch (action.kind)
        {
        case SimAction::Kind::Tap: steps = _game.ShrinkGroup(action.first); break;
        case SimAction::Kind::Shuffle: steps = _game.ShuffleGrid(false); break;
        case SimAction::Kind::Revive: steps = _game.ShuffleGrid(true); break;
        case SimAction::Kind::Switch: steps = _game.SwitchCells(action.first, action.second); break;
        case SimAction::Kind::Bomb: steps = _game.ExplodeCell(action.first); break;
        case SimAction::Kind::Unfreeze: steps = _game.UnfreezeGrid(); break;
        case SimAction::Kind::Undo: steps = _game.UndoGrid(); break;
        case SimAction::Kind::Magnet:
        {
            // Without a level the magnet fires at its own one.
            std::int16_t level = action.level.value_or(0);
            if (!action.level && _game.State()->IsPlayableCell(action.first))
            {
                level = _game.State()->Cells().Get(action.first).Id;
            }
            steps = _game.ActivateMagnet(action.first, level);
            break;
        }
        }
        return steps;
    }

    SimAction SimPlayer::RandomAction(Utilities::Random& policy) const
    {
        const NumbersState& state = *_game.State();
        std::vector<Coordinate> playable, tappable, magnets;
        for (Coordinate p : state.GetPlayableCoords())
        {
            const NumbersCell& cell = state.Cells().Get(p);
            playable.push_back(p);
            if (cell.InGroup())
            {
                tappable.push_back(p);
            }
            if (cell.IsMagnet() && !cell.IsFrozen())
            {
                magnets.push_back(p);
            }
        }
        auto pick = [&](const std::vector<Coordinate>& from) {
            return from[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(from.size())))];
        };
        SimAction action;
        if (!state.HasMoves() || playable.empty())
        {
            action.kind = SimAction::Kind::Revive;
            return action;
        }
        const std::int32_t roll = policy.Next(100);
        if (roll < 10 && !magnets.empty())
        {
            action.kind = SimAction::Kind::Magnet;
            action.first = pick(magnets);
            const NumbersCell target = state.Cells().Get(pick(playable));
            if (!target.IsSpecial())
            {
                action.level = target.Id;
            }
        }
        else if (roll < 80 && !tappable.empty())
        {
            action.kind = SimAction::Kind::Tap;
            action.first = pick(tappable);
        }
        else if (roll < 85)
        {
            action.kind = SimAction::Kind::Shuffle;
        }
        else if (roll < 90)
        {
            action.kind = SimAction::Kind::Switch;
            action.first = pick(playable);
            action.second = pick(playable);
        }
        else if (roll < 94)
        {
            action.kind = SimAction::Kind::Bomb;
            action.first = pick(playable);
        }
        else if (roll < 96 && state.HasFrozenCells())
        {
            action.kind = SimAction::Kind::Unfreeze;
        }
        else if (_game.CanPerformUndo())
        {
            action.kind = SimAction::Kind::Undo;
        }
        else
        {
            action.kind = SimAction::Kind::Shuffle;
        }
        return action;
    }

    void SimPlayer::Finish()
    {
        const NumbersState& state = *_game.State();
        _out << "final:\n" << state.ToDiagnosticString() << "\n";
        _out << "moves=" << state.Moves() << " score=" << state.Score() << " maxlevel=" << state.MaxCreatedId()
             << " hasmoves=" << (state.HasMoves() ? "true" : "false") << "\n";
    }
}
