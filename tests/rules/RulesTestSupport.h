/*
 * Supplies the rules tests with an adjustable level, boards written as text and helpers that run
 * steps on them. A test sets the public fields of TestConfig, builds a board with Board, hands it
 * over through Shared, and runs it with RunStep or Settle. Rows turns the result back into text in
 * the notation that Board reads. The configuration is passed by shared pointer, so a field changed
 * between two steps counts for the next one.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/INumbersConfig.h"
#include "rules/NumbersState.h"

namespace RulesTest
{
    using namespace Korvane::Puzzles::Numbers;
    using Korvane::Utilities::Coordinate;

    // The getters read plain public fields, so a test can change a range even after the
    // configuration has handed out a pointer to it.
    class TestRange : public INumbersRangeParams
    {
    public:
        std::int32_t lowestPot = 1, hightestPot = 5;
        std::int16_t maxFreezeLevel = 2, movesLimit = 20, freezeIncCorrector = 0;
        bool canMagnetSpawn = true;
        std::int16_t requiredFreezeCountMin = 1, requiredFreezeCountMax = 2, freezeIncStep = 5;

        std::int32_t LowestPot() const override { return lowestPot; }
        std::int32_t HightestPot() const override { return hightestPot; }
        std::int16_t MaxFreezeLevel() const override { return maxFreezeLevel; }
        std::int16_t MovesLimit() const override { return movesLimit; }
        std::int16_t FreezeIncCorrector() const override { return freezeIncCorrector; }
        bool CanMagnetSpawn() const override { return canMagnetSpawn; }
        std::int16_t RequiredFreezeCountMin() const override { return requiredFreezeCountMin; }
        std::int16_t RequiredFreezeCountMax() const override { return requiredFreezeCountMax; }
        std::int16_t FreezeIncStep() const override { return freezeIncStep; }
    };

    // The default level: 5 x 7, groups of 3, window [1, 4), one default range.
    class TestConfig : public INumbersConfig
    {
    public:
        std::int16_t columns = 5, rows = 7, minCellsInGroup = 3, potInitial = 1, potLimit = 10, potRange = 3,
                     potDifference = 4, explodeRadius = 2;
        bool movableFrozenCell = false, magnetSimpleMode = false, neighborUnfreeze = false;
        Scoring scoringType = Scoring::PowerOfTwo;
        std::uint64_t scoreMultiplier = 1;
        std::int32_t recordedStepsLimit = 100;
        std::vector<Coordinate> voidCells;
        std::unordered_map<Coordinate, std::int16_t> initialValues;
        std::vector<MagnetSchema> magnetSchemas;
        // The configuration holds the ranges through shared pointers; the list given to the rules
        // has only raw pointers, which stay valid as long as their range is held here or by the
        // test.
        std::vector<std::shared_ptr<TestRange>> ranges{std::make_shared<TestRange>()};

        std::int16_t Columns() const override { return columns; }
        std::int16_t Rows() const override { return rows; }
        std::int16_t MinCellsInGroup() const override { return minCellsInGroup; }
        std::int16_t PotInitial() const override { return potInitial; }
        std::int16_t PotLimit() const override { return potLimit; }
        std::int16_t PotRange() const override { return potRange; }
        std::int16_t PotDifference() const override { return potDifference; }
        std::int16_t ExplodeRadius() const override { return explodeRadius; }
        bool MovableFrozenCell() const override { return movableFrozenCell; }
        bool MagnetSimpleMode() const override { return magnetSimpleMode; }
        bool NeighborUnfreeze() const override { return neighborUnfreeze; }
        Scoring ScoringType() const override { return scoringType; }
        std::uint64_t ScoreMultiplier() const override { return scoreMultiplier; }
        std::int32_t RecordedStepsLimit() const override { return recordedStepsLimit; }
        std::vector<Coordinate> VoidCells() const override { return voidCells; }
        std::unordered_map<Coordinate, std::int16_t> InitialValues() const override { return initialValues; }
        // Gives a reference to the field itself, while VoidCells and InitialValues return copies.
        // A change to magnetSchemas therefore shows through a reference taken earlier.
        const std::vector<MagnetSchema>& MagnetSchemas() const override { return magnetSchemas; }
        // Renewed when ranges changed since the last read, so a list being walked stays as it is.
        const std::vector<const INumbersRangeParams*>& NumbersRangeParams() const override
        {
            // With both end iterators given, std::equal also compares lengths, so an added or
            // removed range is noticed as well as a replaced one. On the first call no pointers
            // meet one default range, which counts as changed.
            const bool current = std::equal(rangePointers.begin(), rangePointers.end(), ranges.begin(), ranges.end(),
                                            [](const auto* pointer, const auto& r) { return pointer == r.get(); });
            if (!current)
            {
                // Refilled in place: a reference returned earlier now shows the new list, but
                // iterators taken from it are no longer valid.
                rangePointers.clear();
                for (const auto& r : ranges)
                {
                    rangePointers.push_back(r.get());
                }
            }
            return rangePointers;
        }

    private:
        // Mutable because the const getter refills it; the pointers stand in the order of ranges
        // and own nothing.
        mutable std::vector<const INumbersRangeParams*> rangePointers;
    };

    // Schemas built without an id share the same one, so a test that has to tell them apart passes
    // its own.
    inline MagnetSchema Schema(std::vector<Coordinate> coords, std::string id = "default_id")
    {
        MagnetSchema schema;
        schema.Id = std::move(id);
        for (Coordinate p : coords)
        {
            schema.Coords.Add(p);
        }
        return schema;
    }

    // A board from rows written top row first. Tokens: "." Empty, "#" Void, else a level
    // followed by any of gN (group N), fN (ice N), m (magnet), b (bomb): "3g1", "2f1", "4m".
    inline NumbersState Board(const std::vector<std::string>& rowsTopFirst, Scoring scoring = Scoring::PowerOfTwo)
    {
        // All rows are split first because the state needs its size before a cell can be written.
        // Splitting at white space lets a test pad its columns: ".   1   3" gives three tokens.
        std::vector<std::vector<std::string>> tokens;
        for (const auto& row : rowsTopFirst)
        {
            std::istringstream in(row);
            std::vector<std::string> line;
            for (std::string t; in >> t;)
            {
                line.push_back(t);
            }
            tokens.push_back(line);
        }
        // Only the size is set here; whatever else the state takes from a configuration comes from
        // the TestConfig defaults. The top row sets the width, and an empty list gives a 0 x 0
        // shape.
        TestConfig shape;
        shape.rows = static_cast<std::int16_t>(tokens.size());
        shape.columns = static_cast<std::int16_t>(tokens.empty() ? 0 : tokens[0].size());
        NumbersState state(shape);
        for (std::size_t r = 0; r < tokens.size(); ++r)
        {
            // A shorter row would leave cells unwritten and a longer one would write past the last
            // column.
            if (tokens[r].size() != static_cast<std::size_t>(shape.columns))
            {
                throw std::invalid_argument("ragged board");
            }
            // Text runs downwards while y grows upwards: of three rows, the first becomes y = 2
            // and the last y = 0.
            const auto y = static_cast<std::int32_t>(tokens.size() - 1 - r);
            for (std::size_t x = 0; x < tokens[r].size(); ++x)
            {
                const std::string& t = tokens[r][x];
                // A reference, so the assignments below write straight into the board.
                NumbersCell& cell = state.Cells()(static_cast<std::int32_t>(x), y);
                if (t == ".")
                {
                    cell = NumbersCell::Empty;
                    continue;
                }
                if (t == "#")
                {
                    cell = NumbersCell::Void;
                    continue;
                }
                std::size_t used = 0;
                // Reads the leading digits and stores their count in used, where the tags begin. A
                // token that doesn't start with a number makes stoi throw.
                const int level = std::stoi(t, &used);
                cell = NumbersCell(static_cast<std::int16_t>(level), scoring, Conduct::Normal, 0, 0);
                // For "2g4f1" used starts at 1; g reads 4 and moves it to 3, f reads 1 and moves
                // it to 5, the length of the token, which ends the loop.
                while (used < t.size())
                {
                    const char tag = t[used++];
                    std::size_t digits = 0;
                    int number = 0;
                    // Only these two tags carry a number, and stoi throws when it is missing. For
                    // m and b digits stays unused and the next character is taken as a new tag.
                    if (tag == 'g' || tag == 'f')
                    {
                        number = std::stoi(t.substr(used), &digits);
                        used += digits;
                    }
                    switch (tag)
                    {
                    case 'g':
                        cell.Group = static_cast<std::int16_t>(number);
                        break;
                    case 'f':
                        cell.FreezeLevel = static_cast<std::int16_t>(number);
                        break;
                    // m and b write the same field, so if a token has both, the later one counts.
                    case 'm':
                        cell.Conduct = Conduct::Magnet;
                        break;
                    case 'b':
                        cell.Conduct = Conduct::Bomb;
                        break;
                    default:
                        throw std::invalid_argument("bad token " + t);
                    }
                }
            }
        }
        return state;
    }

    // Takes the state by value, so a test that passes a named board keeps its own copy and can go
    // on changing it without touching the shared one.
    inline std::shared_ptr<const NumbersState> Shared(NumbersState state)
    {
        return std::make_shared<const NumbersState>(std::move(state));
    }

    // The board in Board()'s notation, top row first, to compare whole boards.
    inline std::vector<std::string> Rows(const NumbersState& state)
    {
        std::vector<std::string> rows;
        for (std::int32_t y = state.Rows() - 1; y >= 0; --y)
        {
            std::string line;
            for (std::int32_t x = 0; x < state.Columns(); ++x)
            {
                const NumbersCell cell = state(x, y);
                std::string t;
                // Empty and Void are tested before the level is printed, so the Id stored in such
                // a cell never reaches the text.
                if (cell.IsEmpty())
                {
                    t = ".";
                }
                else if (cell.IsVoid())
                {
                    t = "#";
                }
                else
                {
                    // The tags come out in the fixed order g, f, m, b: a cell written as "2f1g4"
                    // returns as "2g4f1", and expected rows have to use that order. The scoring of
                    // a cell is not shown, so tests check it on the cell.
                    t = std::to_string(cell.Id);
                    if (cell.Group != 0)
                        t += "g" + std::to_string(cell.Group);
                    if (cell.FreezeLevel != 0)
                        t += "f" + std::to_string(cell.FreezeLevel);
                    if (cell.Conduct == Conduct::Magnet)
                        t += "m";
                    if (cell.Conduct == Conduct::Bomb)
                        t += "b";
                }
                // Exactly one space between cells; padding used in the input doesn't come back.
                line += (x > 0 ? " " : "") + t;
            }
            rows.push_back(line);
        }
        return rows;
    }
}

#include "rules/NormalizeGridStep.h"
#include "utilities/Random.h"

namespace RulesTest
{
    // Runs one step the way a queue does.
    template <typename TStep>
    std::shared_ptr<TStep> RunStep(std::shared_ptr<TStep> step, const std::shared_ptr<const INumbersConfig>& config,
                                   const std::shared_ptr<const NumbersState>& state, std::int32_t seed = 1)
    {
        // The results stay inside the step, so it is returned for the caller to read Final, Moves
        // or Spawned from it.
        step->CalculateFinalGrid(config, state, seed);
        return step;
    }

    // Settling ticks until one changes nothing; the number of kept ticks goes to ticks.
    inline std::shared_ptr<const NumbersState> Settle(const std::shared_ptr<const INumbersConfig>& config,
                                                      std::shared_ptr<const NumbersState> state,
                                                      Korvane::Utilities::Random& seeds, int* ticks = nullptr)
    {
        int kept = 0;
        for (;;)
        {
            // Each tick is a new step with a fresh seed. The last tick, which changes nothing,
            // also draws one, so n kept ticks use n + 1 draws.
            auto tick = RunStep(std::make_shared<NormalizeGridStep>(), config, state, seeds.Next());
            // Tests whether the lists are present, not whether they hold entries: a tick that only
            // takes a cell out of its group has a Moves list that is empty.
            if (tick->Moves() && tick->Spawned())
            {
                throw std::runtime_error("a tick both moved and spawned");
            }
            if (!tick->MakeSense())
            {
                // Leaves before state is replaced, so a board that was already settled comes back
                // as the same pointer with a count of 0.
                break;
            }
            state = tick->Final();
            // Turns endless settling into a failed test instead of a hang; the 10001st kept tick
            // throws.
            if (++kept > 10000)
            {
                throw std::runtime_error("settling does not end");
            }
        }
        // Written only after settling has ended; when one of the errors above is thrown, the
        // caller's number stays as it was.
        if (ticks)
        {
            *ticks = kept;
        }
        return state;
    }
}
