/*
 * Numbers the actions that undo records carry and pairs each with a text name; a new action needs
 * an entry in both the enum and the EnumTraits table.
 */
#pragma once

#include <cstdint>

#include "utilities/EnumExtensions.h"

namespace Korvane::Puzzles::Numbers
{
    // The label of an undo record; saved in the profile as its number.
    enum class NumbersAction : std::int32_t
    {
        // Saved profiles hold these numbers, so existing values must stay as they are and new
        // actions take unused ones.
        Initialize = 0,
        Shrink = 1,
        Shuffle = 2,
        Revive = 3,
        Switch = 4,
        Explode = 5,
        Magnet = 6,
        Undo = 7,
        Unfreeze = 8,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Puzzles::Numbers::NumbersAction>
{
    using E = Korvane::Puzzles::Numbers::NumbersAction;
    static constexpr EnumMember<E> Members[] = {
        {E::Initialize, "Initialize"}, {E::Shrink, "Shrink"}, {E::Shuffle, "Shuffle"},
        {E::Revive, "Revive"},         {E::Switch, "Switch"}, {E::Explode, "Explode"},
        {E::Magnet, "Magnet"},         {E::Undo, "Undo"},     {E::Unfreeze, "Unfreeze"},
    };
};
