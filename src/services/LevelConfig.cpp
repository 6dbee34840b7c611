/*
 * Fills a level's rules from JSON, hands them to the rules engine and checks that they can be
 * played. The table from Fields ties each JSON key to a plain member or to one of the reader
 * functions, which handle the scoring type and the lists. FindProblem then tests the values
 * together, since they may equally come from the setters, and takes the board limits from that
 * same table. The engine's view of the number ranges is a cache of pointers into the range list,
 * compared with that list on each read.
 */
#include "services/LevelConfig.h"

#include "utilities/EnumExtensions.h"

#include <algorithm>
#include <unordered_set>

namespace Korvane::Orlath::Configs
{
    using Korvane::Puzzles::Numbers::MagnetSchema;
    using Korvane::Puzzles::Numbers::Scoring;
    using Korvane::Utilities::Coordinate;
    using Json = nlohmann::json;

    namespace
    {
        // {"Item1": x, "Item2": y}; an absent part is 0.
        Coordinate ReadCoordinate(const Json& value, ConfigReader& reader)
        {
            if (!value.is_object())
                reader.Fail("expected a coordinate {\"Item1\": x, \"Item2\": y}, found " +
                            std::string(value.type_name()));
            Coordinate p;
            if (auto it = value.find("Item1"); it != value.end())
            {
                ConfigReader::Scope scope(reader, "Item1");
                p.x = reader.Integer<std::int32_t>(*it);
            }
            if (auto it = value.find("Item2"); it != value.end())
            {
                ConfigReader::Scope scope(reader, "Item2");
                p.y = reader.Integer<std::int32_t>(*it);
            }
            return p;
        }

        // FindProblem repeats this membership test because SetScoringType takes any enum value,
        // even one cast from a number. Testing here as well ties the failure to the JSON value
        // being read.
        void ReadScoring(LevelConfig& level, const Json& value, ConfigReader& reader)
        {
            const auto scoring = reader.Enum<Scoring>(value);
            // Another value cannot score a cell.
            if (Korvane::Utilities::EnumExtensions::FindMember(scoring) == nullptr)
                reader.Fail(ConfigReader::Describe(value) + " is no scoring type");
            level.SetScoringType(scoring);
        }

        void ReadVoidCells(LevelConfig& level, const Json& value, ConfigReader& reader)
        {
            // The level must stay a non-const reference: that selects the accessor returning the
            // list itself. The const overload returns a copy, and the cells pushed into it would
            // be lost.
            reader.ReadArray(value,
                             [&](const Json& item) { level.VoidCells().push_back(ReadCoordinate(item, reader)); });
        }

        void ReadInitialValues(LevelConfig& level, const Json& value, ConfigReader& reader)
        {
            reader.ReadArray(value, [&](const Json& item) {
                if (!item.is_object())
                    reader.Fail("expected {\"Key\": coordinate, \"Value\": level}, found " +
                                std::string(item.type_name()));
                // Both parts are optional. {"Value": 2} presets level 2 at the default coordinate,
                // and an item without "Value" presets level 0.
                InitialValue entry;
                if (auto it = item.find("Key"); it != item.end())
                {
                    ConfigReader::Scope scope(reader, "Key");
                    entry.Key = ReadCoordinate(*it, reader);
                }
                if (auto it = item.find("Value"); it != item.end())
                {
                    ConfigReader::Scope scope(reader, "Value");
                    entry.Value = reader.Integer<std::int16_t>(*it);
                }
                // Repeated coordinates are kept in the list, so that FindProblem can report the
                // second one by its index; the map built for the engine would hide it.
                level.InitialValues().push_back(entry);
            });
        }

        void ReadMagnetSchemas(LevelConfig& level, const Json& value, ConfigReader& reader)
        {
            reader.ReadArray(value, [&](const Json& item) {
                if (!item.is_object())
                    reader.Fail("expected {\"Coords\": [...], \"Id\": text}, found " + std::string(item.type_name()));
                // A new schema for each item, so a missing "Coords" or "Id" keeps its default and
                // takes nothing from the item before.
                MagnetSchema schema;
                if (auto it = item.find("Coords"); it != item.end())
                {
                    ConfigReader::Scope scope(reader, "Coords");
                    reader.ReadArray(*it, [&](const Json& p) { schema.Coords.Add(ReadCoordinate(p, reader)); });
                }
                if (auto it = item.find("Id"); it != item.end())
                {
                    ConfigReader::Scope scope(reader, "Id");
                    schema.Id = reader.Text(*it);
                }
                level.MagnetSchemas().push_back(std::move(schema));
            });
        }

        void ReadRanges(LevelConfig& level, const Json& value, ConfigReader& reader)
        {
            reader.ReadArray(value, [&](const Json& item) {
                NumbersRangeParamsConfig range;
                reader.ReadObject(range, item);
                // Growing the list may move the ranges and leave the pointers cached by
                // NumbersRangeParams stale; its next read rebuilds them.
                level.NumbersRangeParamsConfigs().push_back(range);
            });
        }

        // Takes the widest signed type so that the 16-bit and 32-bit settings share one helper for
        // messages.
        std::string Number(std::int64_t value)
        {
            return std::to_string(value);
        }
    }

    // When a coordinate occurs twice the first entry wins, because emplace leaves an existing key
    // alone. FindProblem refuses such a level.
    std::unordered_map<Coordinate, std::int16_t> LevelConfig::InitialValues() const
    {
        std::unordered_map<Coordinate, std::int16_t> map;
        for (const auto& entry : _initialValues)
            map.emplace(entry.Key, entry.Value);
        return map;
    }

    // Although const, this may rewrite the mutable cache, so callers on several threads need their
    // own locking. The returned pointers hold only until the range list is next resized or moved.
    const std::vector<const Korvane::Puzzles::Numbers::INumbersRangeParams*>& LevelConfig::NumbersRangeParams() const
    {
        const auto& configs = _numbersRangeParamsConfigs;
        // Compares addresses, not contents: editing a range in place keeps the cache, while
        // adding, removing or reallocating renews it. A copied level also fails this test, since
        // its copied pointers still lead into the source's list, and so it builds its own.
        const bool current =
            std::equal(_numbersRangeParams.begin(), _numbersRangeParams.end(), configs.begin(), configs.end(),
                       [](const auto* pointer, const auto& range) { return pointer == &range; });
        if (!current)
        {
            _numbersRangeParams.clear();
            for (const auto& range : configs)
                _numbersRangeParams.push_back(&range);
        }
        return _numbersRangeParams;
    }

    // Stops at the first problem, so the order matters: later checks rely on earlier ones, such as
    // the window check on a limit that is not negative. A result of nothing means that every check
    // passed.
    std::optional<LevelConfig::Problem> LevelConfig::FindProblem() const
    {
        for (const auto& [key, value] : {std::pair<const char*, std::int16_t>{"Columns", _columns},
                                         std::pair<const char*, std::int16_t>{"Rows", _rows}})
        {
            // Both keys must stay in Fields with a range attached, since neither the lookup nor
            // the range is tested before use. With the present 4 to 10, a board of 3 columns is
            // refused.
            const auto range = FindField<LevelConfig>(key)->Range;
            if (!range->Contains(value))
                return Problem{key, "a board of " + Number(value) + " is outside " +
                                        Number(std::int64_t(range->MinValue)) + " to " +
                                        Number(std::int64_t(range->MaxValue))};
        }
        if (_minCellsInGroup < 2)
            return Problem{"MinCellsInGroup", "a group needs at least 2 cells, not " + Number(_minCellsInGroup)};
        if (_potInitial < 0)
            return Problem{"PotInitial", "the first level can't be below 0, found " + Number(_potInitial)};
        if (_potRange < 1)
            return Problem{"PotRange", "the spawn window of width " + Number(_potRange) + " is empty"};
        if (_potLimit < 0)
            return Problem{"PotLimit", "the highest level can't be below 0, found " + Number(_potLimit)};
        // 0 stands for the highest level there is.
        const std::int32_t limit = _potLimit == 0 ? 32766 : _potLimit;
        // The window's last level is the initial one plus the width minus 1: the defaults 1 and 3
        // give 1 to 3, within the limit of 10. An initial level of 9 would reach 11 and be
        // refused. The sum is taken in 32 bits, so large 16-bit settings can't wrap past the
        // check.
        if (std::int32_t{_potInitial} + _potRange - 1 > limit)
            return Problem{"PotRange", "the spawn window " + Number(_potInitial) + " to " +
                                           Number(std::int32_t{_potInitial} + _potRange - 1) +
                                           " reaches above the highest level " + Number(limit)};
        if (_potDifference < 0)
            return Problem{"PotDifference",
                           "the spawn window can't lead the highest level made, found " + Number(_potDifference)};
        if (_recordedStepsLimit < 0)
            return Problem{"RecordedStepsLimit",
                           "the undo limit can't be below 0, found " + Number(_recordedStepsLimit)};
        if (Korvane::Utilities::EnumExtensions::FindMember(_scoringType) == nullptr)
            return Problem{"ScoringType", Number(static_cast<std::int16_t>(_scoringType)) + " is no scoring type"};

        // Holds the coordinates met so far. The insertion below fails on a repeat, so the key in
        // the message points at the later entry.
        std::unordered_set<Coordinate> presets;
        for (std::size_t i = 0; i < _initialValues.size(); ++i)
        {
            const auto& entry = _initialValues[i];
            const std::string key = "InitialValues[" + std::to_string(i) + "]";
            if (entry.Value < 0)
                return Problem{key, "a preset level can't be below 0, found " + Number(entry.Value)};
            if (!presets.insert(entry.Key).second)
                return Problem{key, "(" + Number(entry.Key.x) + ", " + Number(entry.Key.y) + ") is preset twice"};
        }

        // Tested on its own because the loop below would pass an empty list without finding
        // anything.
        if (_numbersRangeParamsConfigs.empty())
            return Problem{"NumbersRangeParamsConfigs", "a level needs at least one number range"};
        for (std::size_t i = 0; i < _numbersRangeParamsConfigs.size(); ++i)
        {
            const auto& range = _numbersRangeParamsConfigs[i];
            const std::string key = "NumbersRangeParamsConfigs[" + std::to_string(i) + "]";
            // Equal ends are accepted, here and for the freeze count below: 3 to 3 passes, 5 to 3
            // does not.
            if (range.LowestPot() > range.HightestPot())
                return Problem{key + ".HightestPot", "the range " + Number(range.LowestPot()) + " to " +
                                                         Number(range.HightestPot()) + " is reversed"};
            if (range.RequiredFreezeCountMin() > range.RequiredFreezeCountMax())
                return Problem{key + ".RequiredFreezeCountMax",
                               "the freeze count " + Number(range.RequiredFreezeCountMin()) + " to " +
                                   Number(range.RequiredFreezeCountMax()) + " is reversed"};
            if (range.MaxFreezeLevel() < 1)
                return Problem{key + ".MaxFreezeLevel",
                               "ice needs a level of at least 1, not " + Number(range.MaxFreezeLevel())};
            // The step must be valid by itself before the corrector is added. A step of 3 with a
            // corrector of -3 gives 0 and passes the next check; with -4 it gives -1 and is
            // refused.
            if (range.FreezeIncStep() < 0)
                return Problem{key + ".FreezeIncStep",
                               "the moves between freezes can't be below 0, found " + Number(range.FreezeIncStep())};
            // A corrected step of 0 falls back to the step itself.
            if (std::int32_t{range.FreezeIncStep()} + range.FreezeIncCorrector() < 0)
                return Problem{key + ".FreezeIncCorrector", "the corrected moves between freezes " +
                                                                Number(range.FreezeIncStep()) + " + " +
                                                                Number(range.FreezeIncCorrector()) + " fall below 0"};
        }
        return std::nullopt;
    }

    const std::vector<ConfigField<LevelConfig>>& LevelConfig::Fields()
    {
        using C = LevelConfig;
        using Utils::ValueRangeAttribute;
        // Built once, on the first call, and shared by all levels, since the entries hold member
        // pointers and functions rather than values. A renamed key changes which JSON is accepted,
        // and "Columns" and "Rows" are also looked up by FindProblem.
        static const std::vector<ConfigField<C>> fields = {
            {"Columns", &C::_columns, ValueRangeAttribute(4, 10)},
            {"Rows", &C::_rows, ValueRangeAttribute(4, 10)},
            {"MinCellsInGroup", &C::_minCellsInGroup, ValueRangeAttribute(2, 10)},
            {"PotInitial", &C::_potInitial},
            {"PotLimit", &C::_potLimit, ValueRangeAttribute(1, 50)},
            {"PotRange", &C::_potRange},
            {"PotDifference", &C::_potDifference},
            {"ExplodeRadius", &C::_explodeRadius},
            {"MovableFrozenCell", &C::_movableFrozenCell},
            {"MagnetSimpleMode", &C::_magnetSimpleMode},
            {"NeighborUnfreeze", &C::_neighborUnfreeze},
            {"ScoringType", &ReadScoring},
            {"ScoreMultiplier", &C::_scoreMultiplier, ValueRangeAttribute(1, 10000000)},
            {"RecordedStepsLimit", &C::_recordedStepsLimit, ValueRangeAttribute(0, 1000)},
            {"VoidCells", &ReadVoidCells},
            {"InitialValues", &ReadInitialValues},
            {"MagnetSchemas", &ReadMagnetSchemas},
            {"NumbersRangeParamsConfigs", &ReadRanges},
        };
        return fields;
    }
}
