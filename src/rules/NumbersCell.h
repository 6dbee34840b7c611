#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "utilities/EnumExtensions.h"
#include "utilities/KeyValue.h"

namespace Korvane::Puzzles::Numbers
{
    // What a cell does besides carrying a level.
    enum class Conduct : std::int16_t
    {
        Normal = 0,
        Magnet = 1,
        Bomb = 2,
    };

    // How a cell scores.
    enum class Scoring : std::int16_t
    {
        Zero = 0,
        PowerOfTwo = 1,
        Addition = 2,
    };

    namespace DefaultCells
    {
        // A hole in the board's shape: never filled, moved or drawn.
        inline constexpr std::int32_t VoidCell = -2;
        // A free place that falls and spawning fill.
        inline constexpr std::int32_t EmptyCell = -1;
    }

    // One place of the board. Id is the level (-2 Void, -1 Empty); Group 0 is no group;
    // FreezeLevel above 0 is ice.
    struct NumbersCell
    {
        static constexpr std::int16_t EmptyGroupId = 0;

        std::int16_t Id = DefaultCells::EmptyCell;
        Numbers::Conduct Conduct = Numbers::Conduct::Normal;
        Numbers::Scoring Scoring = Numbers::Scoring::Zero;
        std::int16_t Group = EmptyGroupId;
        std::int16_t FreezeLevel = 0;

        constexpr NumbersCell() = default;
        // Note the argument order: scoring before conduct.
        constexpr NumbersCell(std::int16_t id, Numbers::Scoring scoring, Numbers::Conduct conduct, std::int16_t group,
                              std::int16_t freezeLevel)
            : Id(id), Conduct(conduct), Scoring(scoring), Group(group), FreezeLevel(freezeLevel)
        {
        }

        static const NumbersCell Void;
        static const NumbersCell Empty;

        constexpr bool IsSpecial() const { return Id == DefaultCells::EmptyCell || Id == DefaultCells::VoidCell; }
        constexpr bool IsVoid() const { return Id == DefaultCells::VoidCell; }
        constexpr bool IsEmpty() const { return Id == DefaultCells::EmptyCell; }
        constexpr bool IsRegular() const
        {
            return !IsSpecial() && (Conduct == Numbers::Conduct::Normal || Conduct == Numbers::Conduct::Magnet ||
                                    Conduct == Numbers::Conduct::Bomb);
        }
        constexpr bool IsNormal() const { return !IsSpecial() && Conduct == Numbers::Conduct::Normal; }
        constexpr bool IsMagnet() const { return !IsSpecial() && Conduct == Numbers::Conduct::Magnet; }
        constexpr bool IsBomb() const { return !IsSpecial() && Conduct == Numbers::Conduct::Bomb; }
        constexpr bool IsBooster() const { return !IsSpecial() && Conduct != Numbers::Conduct::Normal; }
        constexpr bool IsFrozen() const { return IsRegular() && FreezeLevel > 0; }
        constexpr bool InGroup() const { return IsRegular() && Group != EmptyGroupId; }

        // Zero: 0; Addition: the level (at least 0); PowerOfTwo: 2 to the level (at least 0,
        // the shift taken modulo 64). Another scoring value is an ArgumentOutOfRangeException.
        std::uint64_t Score() const;

        // Scoring is not compared.
        friend constexpr bool operator==(const NumbersCell& a, const NumbersCell& b)
        {
            return a.Id == b.Id && a.Conduct == b.Conduct && a.Group == b.Group && a.FreezeLevel == b.FreezeLevel;
        }

        Utilities::KeyValueRecord ToRecord() const;
        // Needs all five keys as 16-bit integers; otherwise a SerializationException.
        static NumbersCell FromRecord(const Utilities::KeyValueRecord& record);
    };

    inline constexpr NumbersCell NumbersCell::Void{DefaultCells::VoidCell, Numbers::Scoring::Zero,
                                                   Numbers::Conduct::Normal, 0, 0};
    inline constexpr NumbersCell NumbersCell::Empty{DefaultCells::EmptyCell, Numbers::Scoring::Zero,
                                                    Numbers::Conduct::Normal, 0, 0};

    namespace BehaviourExtensions
    {
        // The first letter of the conduct's name: N, M or B.
        std::string ToShortString(Conduct conduct);
    }
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Puzzles::Numbers::Conduct>
{
    using E = Korvane::Puzzles::Numbers::Conduct;
    static constexpr EnumMember<E> Members[] = {{E::Normal, "Normal"}, {E::Magnet, "Magnet"}, {E::Bomb, "Bomb"}};
};

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Puzzles::Numbers::Scoring>
{
    using E = Korvane::Puzzles::Numbers::Scoring;
    static constexpr EnumMember<E> Members[] = {
        {E::Zero, "Zero"}, {E::PowerOfTwo, "PowerOfTwo"}, {E::Addition, "Addition"}};
};

template <>
struct Korvane::Utilities::KeyValueTraits<Korvane::Puzzles::Numbers::NumbersCell>
{
    static KeyValue Write(const Korvane::Puzzles::Numbers::NumbersCell& cell) { return KeyValue(cell.ToRecord()); }
    static Korvane::Puzzles::Numbers::NumbersCell Read(const KeyValue& value)
    {
        return Korvane::Puzzles::Numbers::NumbersCell::FromRecord(value.AsRecord());
    }
};

// Derived from Id alone.
template <>
struct std::hash<Korvane::Puzzles::Numbers::NumbersCell>
{
    std::size_t operator()(const Korvane::Puzzles::Numbers::NumbersCell& cell) const noexcept
    {
        return std::hash<std::int16_t>{}(cell.Id);
    }
};
