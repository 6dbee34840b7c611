/*
 * Turns a text script into actions and plays actions, scripted or random, on a NumbersGame while
 * writing a log to a stream. ParseActions cuts the script at semicolons and ParseAction checks
 * each piece against the verb table. Start sets up the game and must come before the other steps;
 * Play then sends an action through Apply to the matching game call and prints the returned steps,
 * and Finish prints the final state. RandomAction only reads the game and chooses an action, which
 * the caller hands to Play.
 */
#include "app/sim/SimPlayer.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <variant>

#include "utilities/GridExtensions.h"

namespace Korvane::Puzzles::Numbers::Sim
{
    using Utilities::Coordinate;

    namespace
    {
        // Each verb, the count of numbers it takes and the form the usage shows.
        struct VerbForm
        {
            std::string_view verb;
            SimAction::Kind kind;
            // Both bounds are inclusive, so equal values demand an exact count and 0, 0 forbids
            // numbers altogether.
            std::size_t least;
            std::size_t most;
            // Ends the sentence "VERB needs ..." in the error for a wrong count, so it has to read
            // on from there.
            std::string_view needs;
        };

        constexpr VerbForm Verbs[] = {
            {"tap", SimAction::Kind::Tap, 2, 2, "two coordinates (tap X Y)"},
            {"bomb", SimAction::Kind::Bomb, 2, 2, "two coordinates (bomb X Y)"},
            {"switch", SimAction::Kind::Switch, 4, 4, "four coordinates (switch X1 Y1 X2 Y2)"},
            {"magnet", SimAction::Kind::Magnet, 2, 3, "two coordinates and maybe a level (magnet X Y [LEVEL])"},
            {"shuffle", SimAction::Kind::Shuffle, 0, 0, "nothing after it"},
            {"unfreeze", SimAction::Kind::Unfreeze, 0, 0, "nothing after it"},
            {"revive", SimAction::Kind::Revive, 0, 0, "nothing after it"},
            {"undo", SimAction::Kind::Undo, 0, 0, "nothing after it"},
        };

        // What separates words: the blanks the stream's word reading skips.
        constexpr const char* Blanks = " \t\n\v\f\r";

        // The action, or why it cannot be read.
        std::variant<SimAction, std::string> ParseAction(const std::string& text)
        {
            std::istringstream in(text);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
            {
                words.push_back(w);
            }
            if (words.empty())
            {
                return "an empty action";
            }
            // There is at least one word here, so both searches find a character. Only the outer
            // blanks are cut: " tap 2  3 " is quoted as 'tap 2  3' with its inner blanks kept.
            const std::size_t first = text.find_first_not_of(Blanks);
            const std::string quoted = "'" + text.substr(first, text.find_last_not_of(Blanks) + 1 - first) + "'";
            const VerbForm* form = nullptr;
            for (const VerbForm& f : Verbs)
            {
                // The match is exact and case-sensitive, so "Tap" is unknown. The pointer goes
                // into the static table and stays valid after the loop.
                if (f.verb == words[0])
                {
                    form = &f;
                }
            }
            if (!form)
            {
                return "unknown action '" + words[0] + "' in " + quoted;
            }
            std::vector<std::int32_t> numbers;
            for (std::size_t i = 1; i < words.size(); ++i)
            {
                // The whole word must be a number: "3x" is refused, and so is "+3", because
                // from_chars takes no plus sign. Numbers are read before they are counted, so "tap
                // 1 x" complains about x and not about the count.
                const NumberRead<std::int32_t> n = ReadNumber<std::int32_t>(words[i]);
                if (!n.value)
                {
                    return "'" + words[i] + "' " + (n.outOfRange ? "is out of range" : "is not a whole number") +
                           " in " + quoted;
                }
                numbers.push_back(*n.value);
            }
            // Has to pass before numbers is indexed below: it guarantees two entries for a tap and
            // four for a switch.
            if (numbers.size() < form->least || numbers.size() > form->most)
            {
                return std::string(form->verb) + " needs " + std::string(form->needs) + ", not " + quoted;
            }
            SimAction action;
            action.kind = form->kind;
            if (numbers.size() >= 2)
            {
                action.first = {numbers[0], numbers[1]};
            }
            if (action.kind == SimAction::Kind::Switch)
            {
                action.second = {numbers[2], numbers[3]};
            }
            if (action.kind == SimAction::Kind::Magnet && numbers.size() == 3)
            {
                // The number was read as 32 bits but a level holds 16. 40000 fits the first and
                // not the second (at most 32767), so without this check the cast would change its
                // value. The level is words[3] because words[0] is the verb.
                if (numbers[2] < std::numeric_limits<std::int16_t>::min() ||
                    numbers[2] > std::numeric_limits<std::int16_t>::max())
                {
                    return "'" + words[3] + "' is out of range for a level in " + quoted;
                }
                action.level = static_cast<std::int16_t>(numbers[2]);
            }
            return action;
        }
    }

    // Writes the action in the form ParseAction reads, so a label from the log can be used in a
    // script again. A magnet at 2, 4 with level 3 gives "magnet 2 4 3"; without a level the third
    // number is left out, which keeps "no level given" apart from level 0.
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
        case Kind::Tap:
            text = "tap";
            at(first);
            break;
        case Kind::Shuffle:
            text = "shuffle";
            break;
        case Kind::Switch:
            text = "switch";
            at(first);
            at(second);
            break;
        case Kind::Bomb:
            text = "bomb";
            at(first);
            break;
        case Kind::Magnet:
            text = "magnet";
            at(first);
            if (level)
            {
                text += ' ';
                text += std::to_string(*level);
            }
            break;
        case Kind::Unfreeze:
            text = "unfreeze";
            break;
        case Kind::Revive:
            text = "revive";
            break;
        case Kind::Undo:
            text = "undo";
            break;
        }
        return text;
    }

    ParsedActions ParseActions(std::string_view script)
    {
        ParsedActions parsed;
        std::size_t begin = 0;
        // The bound includes script.size(), so an empty script or one that ends in ';' gets a last
        // pass over an empty piece, which is skipped. For "tap 1 2;undo" (12 characters) the
        // pieces end at 7 and 12, then begin becomes 13 and the loop stops.
        while (begin <= script.size() && parsed.error.empty())
        {
            // When no ';' is left, find returns npos, the largest size_t, and min turns it into
            // the end of the script.
            const std::size_t end = std::min(script.find(';', begin), script.size());
            const std::string current(script.substr(begin, end - begin));
            begin = end + 1;
            if (current.find_first_not_of(Blanks) == std::string::npos)
            {
                continue;
            }
            auto action = ParseAction(current);
            if (auto* error = std::get_if<std::string>(&action))
            {
                // A filled error ends the loop. Actions read before it stay in the result, so a
                // caller has to look at error before using the list.
                parsed.error = std::move(*error);
            }
            else
            {
                parsed.actions.push_back(std::get<SimAction>(action));
            }
        }
        return parsed;
    }

    // Nothing is set up or printed until Start. The stream is kept by reference and must outlive
    // the player.
    SimPlayer::SimPlayer(std::shared_ptr<const INumbersConfig> config, std::int32_t seed, std::ostream& out)
        : _game(std::move(config), seed), _out(out)
    {
    }

    void SimPlayer::PrintSteps(const std::string& label, const std::optional<NumbersSteps>& steps)
    {
        _out << label << ":";
        // An action that changes nothing (a tap outside the board) applies no more than one
        // that is refused.
        if (!steps || steps->empty())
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
        _out << "boards: each line is a row of the board, row 0 (the bottom) last, column 0 on the left;\n"
                "        its four blocks are [numbers] -- [groups] -- [ice] -- [kind]\n";
        PrintSteps("start", _game.InitializeGame(nullptr));
        // Play prints only step names, so the board itself is written here and in Finish.
        _out << _game.State()->ToDiagnosticString() << "\n";
    }

    void SimPlayer::Play(const SimAction& action)
    {
        // The action runs while the arguments are evaluated, so its line is written only after the
        // game has changed.
        PrintSteps(action.ToString(), Apply(action));
    }

    std::optional<NumbersSteps> SimPlayer::Apply(const SimAction& action)
    {
        std::optional<NumbersSteps> steps;
        switch (action.kind)
        {
        case SimAction::Kind::Tap:
            steps = _game.ShrinkGroup(action.first);
            break;
        case SimAction::Kind::Shuffle:
            steps = _game.ShuffleGrid(false);
            break;
        case SimAction::Kind::Revive:
            // Reviving is the same game call as a shuffle, told apart only by the flag.
            steps = _game.ShuffleGrid(true);
            break;
        case SimAction::Kind::Switch:
            steps = _game.SwitchCells(action.first, action.second);
            break;
        case SimAction::Kind::Bomb:
            steps = _game.ExplodeCell(action.first);
            break;
        case SimAction::Kind::Unfreeze:
            steps = _game.UnfreezeGrid();
            break;
        case SimAction::Kind::Undo:
            steps = _game.UndoGrid();
            break;
        case SimAction::Kind::Magnet:
        {
            // Without a level the magnet fires at its own one.
            std::int16_t level = action.level.value_or(0);
            // The coordinate may come straight from a script, so the cell is looked up only when
            // it is playable. Otherwise the game gets level 0 and decides what to do with the
            // request.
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
        // The list must not be empty, as there would be no element to return. The tappable and
        // magnet lists are tested before use; playable is covered by the early return below.
        auto pick = [&](const std::vector<Coordinate>& from) {
            return from[static_cast<std::size_t>(policy.Next(0, static_cast<std::int32_t>(from.size())))];
        };
        SimAction action;
        // Returns before any draw, so a revive leaves the policy generator where it was.
        if (!state.HasMoves() || playable.empty())
        {
            action.kind = SimAction::Kind::Revive;
            return action;
        }
        // The limits below are cumulative, and a branch whose cells are missing passes the roll on
        // to the next one that accepts it. A roll of 5 without a free magnet becomes a tap, and
        // without a tappable cell either it becomes a shuffle.
        const std::int32_t roll = policy.Next(100);
        if (roll < 10 && !magnets.empty())
        {
            action.kind = SimAction::Kind::Magnet;
            action.first = pick(magnets);
            // A second cell supplies the level to fire at: a target with Id 4 gives level 4. A
            // special target leaves the level unset, and Apply then uses the magnet's own.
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
            // Last resort when there is nothing to undo, so the caller gets an action for every
            // roll.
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
