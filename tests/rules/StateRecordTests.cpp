/*
 * Turns a game state into a key/value record, reads it back and compares the two. Sample supplies
 * the state for every test but the last, which starts from an empty one. The damage cases copy the
 * good record and spoil one part of it. They show two outcomes: an unreadable number falls back to
 * 0 on its own, while an unreadable grid makes the state invalid yet leaves score and moves
 * readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "rules/PuzzleStateUtils.h"
#include "rules/PuzzleUtilities.h"

using namespace RulesTest;
using Korvane::Utilities::KeyValue;
using Korvane::Utilities::KeyValueRecord;

namespace
{
    NumbersState Sample()
    {
        NumbersState state = Board({
            "1  2g1 #",
            "3f2 4m .",
        });
        // This is 2^64 - 16, above the signed 64-bit maximum, so a record that kept scores as
        // signed numbers would fail the round trip.
        state.SetScore(0xFFFF'FFFF'FFFF'FFF0ull);
        state.SetMoves(7);
        state.SetCurrentRangeMoves(6);
        state.SetMovesForNextFreeze(5);
        state.SetMinPossibleId(2);
        state.SetMaxPossibleId(5);
        state.SetMaxCreatedId(6);
        state.SetFreezeCounter(3);
        return state;
    }

    // The record is taken by value, so the caller's copy stays as it was. The cases replace keys
    // that already exist and count on the added value being the one read back.
    KeyValueRecord With(KeyValueRecord record, const std::string& key, KeyValue value)
    {
        record.Add(key, std::move(value));
        return record;
    }
}

TEST(StateRecord, KeysFollowTheSavedPropertyOrder)
{
    const KeyValueRecord record = Sample().ToRecord();
    const std::vector<std::string> expected{"Score",         "Moves",         "CurrentRangeMoves", "MovesForNextFreeze",
                                            "MinPossibleId", "MaxPossibleId", "MaxCreatedId",      "FreezeCounter",
                                            "Cells"};
    ASSERT_EQ(record.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(record.KeyAt(i), expected[i]);
        EXPECT_EQ(Korvane::Puzzles::PuzzleStateUtils::GetProperties<NumbersState>()[i].Name, expected[i]);
    }
    // The outer "Cells" is a record of its own, whose "Cells" entry is an array of arrays of cell
    // records.
    const auto& cell = record.At("Cells").AsRecord().At("Cells").AsArray()[1].AsArray()[0].AsRecord();
    EXPECT_EQ(cell.KeyAt(0), "Id");
    EXPECT_EQ(cell.KeyAt(4), "FreezeLevel");
    EXPECT_EQ(cell.At("Conduct").As<int>(), 1);
}

TEST(StateRecord, RoundTripAndDeepCopyKeepEveryPropertyAndCell)
{
    const NumbersState original = Sample();
    const NumbersState read(original.ToRecord());
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read, original);
    // Comparing the records checks each saved key, so the result does not depend on which fields
    // the state's own comparison looks at.
    EXPECT_EQ(read.ToRecord(), original.ToRecord()) << "scoring survives too";

    const auto copy = Korvane::Puzzles::PuzzleUtilities::DeepClone(original);
    EXPECT_EQ(*copy, original);
    // If the clone shared its grid with the original, the original's corner would now read 9
    // instead of 3.
    copy->Cells()(0, 0).Id = 9;
    copy->SetScore(1);
    EXPECT_EQ(original(0, 0).Id, 3);
    EXPECT_EQ(original.Score(), 0xFFFF'FFFF'FFFF'FFF0ull);
}

TEST(StateRecord, DamagedRecordsReadWhatTheyCan)
{
    const KeyValueRecord good = Sample().ToRecord();
    KeyValueRecord noCells;
    // Stopping one short leaves out the last key, which is "Cells" in the saved order.
    for (std::size_t i = 0; i + 1 < good.Count(); ++i)
    {
        noCells.Add(good.KeyAt(i), good.ValueAt(i));
    }
    KeyValueRecord badCell = good.At("Cells").AsRecord();
    badCell.Find("Cells")->AsArray()[0].AsArray()[0].AsRecord().Add("Group", "one");
    KeyValueRecord missingCellKey = good.At("Cells").AsRecord();
    KeyValueRecord& firstCell = missingCellKey.Find("Cells")->AsArray()[0].AsArray()[0].AsRecord();
    KeyValueRecord trimmed;
    for (std::size_t i = 0; i + 1 < firstCell.Count(); ++i)
    {
        trimmed.Add(firstCell.KeyAt(i), firstCell.ValueAt(i));
    }
    // firstCell refers into missingCellKey, so this assignment puts the shortened cell inside that
    // grid.
    firstCell = trimmed;

    struct Case
    {
        const char* name;
        KeyValueRecord record;
        bool valid;
        std::uint64_t score;
        std::int32_t moves;
    };
    // A score of -1 has to read as 0 and not wrap to 2^64 - 1. One bad cell is enough to make the
    // whole state invalid.
    const Case cases[] = {
        {"no Cells", noCells, false, Sample().Score(), 7},
        {"null Cells", With(good, "Cells", nullptr), false, Sample().Score(), 7},
        {"a cell's group is text", With(good, "Cells", badCell), false, Sample().Score(), 7},
        {"a cell lacks a key", With(good, "Cells", missingCellKey), false, Sample().Score(), 7},
        {"Score is text", With(good, "Score", "lots"), true, 0, 7},
        {"Score is negative", With(good, "Score", -1), true, 0, 7},
        {"Moves beyond 32 bits", With(good, "Moves", std::int64_t{1} << 40), true, Sample().Score(), 0},
        {"empty record", KeyValueRecord(), false, 0, 0},
    };
    for (const auto& c : cases)
    {
        const NumbersState state(c.record);
        EXPECT_EQ(state.IsValid(), c.valid) << c.name;
        EXPECT_EQ(state.Score(), c.score) << c.name;
        EXPECT_EQ(state.Moves(), c.moves) << c.name;
        // A bad number must not disturb its neighbours, so the grid and a later property are
        // checked too.
        if (c.valid)
        {
            EXPECT_EQ(state.Cells(), Sample().Cells()) << c.name;
            EXPECT_EQ(state.MaxCreatedId(), 6) << c.name;
        }
    }
}

// A state without a grid writes an explicit null rather than leaving the key out, and reading that
// null gives an invalid state again.
TEST(StateRecord, StateWithoutGridWritesNullCellsAndStaysInvalid)
{
    const NumbersState empty;
    const KeyValueRecord record = empty.ToRecord();
    EXPECT_TRUE(record.At("Cells").IsNull());
    EXPECT_FALSE(NumbersState(record).IsValid());
}
