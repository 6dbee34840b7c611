/*
 * Computes a cell's score and converts the cell to and from a record of five 16-bit numbers.
 * ToRecord and FromRecord have to agree on the key names and the number type. Both enums travel as
 * their numbers, and Scoring is stored too although cell equality ignores it.
 */
#include "rules/NumbersCell.h"

#include <algorithm>

#include "utilities/Exceptions.h"

namespace Korvane::Puzzles::Numbers
{
    using Utilities::KeyValueRecord;

    std::uint64_t NumbersCell::Score() const
    {
        const auto level = static_cast<std::uint64_t>(std::max<std::int16_t>(Id, 0));
        switch (Scoring)
        {
        case Numbers::Scoring::Zero:
            return 0;
        case Numbers::Scoring::Addition:
            return level;
        case Numbers::Scoring::PowerOfTwo:
            // The floor at 0 keeps the shift count from going negative: level 3 gives 8, level -1
            // gives 1, and level 64 wraps round to 1.
            return std::uint64_t{1} << (level % 64);
        }
        // Reached when Scoring holds a number outside the enum, which the unchecked cast in
        // FromRecord can let in.
        const auto value = static_cast<std::int64_t>(Scoring);
        throw Utilities::ArgumentOutOfRangeException("Scoring", value,
                                                     "Unexpected scoring type - " + std::to_string(value));
    }

    KeyValueRecord NumbersCell::ToRecord() const
    {
        KeyValueRecord record;
        record.Add("Id", Id);
        record.Add("Conduct", static_cast<std::int16_t>(Conduct));
        record.Add("Scoring", static_cast<std::int16_t>(Scoring));
        record.Add("Group", Group);
        record.Add("FreezeLevel", FreezeLevel);
        return record;
    }

    NumbersCell NumbersCell::FromRecord(const KeyValueRecord& record)
    {
        auto read = [&](const char* key) { return record.At(key).As<std::int16_t>(); };
        NumbersCell cell;
        cell.Id = read("Id");
        cell.Conduct = static_cast<Numbers::Conduct>(read("Conduct"));
        cell.Scoring = static_cast<Numbers::Scoring>(read("Scoring"));
        cell.Group = read("Group");
        cell.FreezeLevel = read("FreezeLevel");
        return cell;
    }

    namespace BehaviourExtensions
    {
        std::string ToShortString(Conduct conduct)
        {
            return Utilities::EnumExtensions::ToString(conduct).substr(0, 1);
        }
    }
}
