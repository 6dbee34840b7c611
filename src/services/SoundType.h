/*
 * Gives the sounds explicit 32-bit numbers and pairs each with its name as text. The enum is what
 * SoundInfo stores beside a clip, and the EnumTraits table supplies the names for the enum
 * helpers.
 */
#pragma once

#include "utilities/EnumExtensions.h"

#include <cstdint>

namespace Korvane::Orlath::Audio
{
    // The sounds any view may ask AudioManager for.
    enum class SoundType : std::int32_t
    {
        // Lies below the run of real sounds, 0 to 18, and is the type a SoundInfo has until one is
        // set.
        None = -1,
        Shuffle = 0,
        SwitchActivated = 1,
        SwitchDeactivated = 2,
        SwitchFirstCellPicked = 3,
        SwitchAction = 4,
        BombActivated = 5,
        BombDeactivated = 6,
        BombExplosion = 7,
        CellsMove = 8,
        MergeSmall = 9,
        MergeMiddle = 10,
        MergeLarge = 11,
        Freeze = 12,
        Unfreeze = 13,
        MagnetCreation = 14,
        MagnetAction = 15,
        ButtonClick = 16,
        ZarnMainMusic = 17,
        Result = 18,
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Audio::SoundType>
{
    using E = Korvane::Orlath::Audio::SoundType;
    // Holds one row per enumerator, None included; a new sound needs a row here as well, since the
    // compiler does not report a missing one.
    static constexpr EnumMember<E> Members[] = {
        {E::None, "None"},
        {E::Shuffle, "Shuffle"},
        {E::SwitchActivated, "SwitchActivated"},
        {E::SwitchDeactivated, "SwitchDeactivated"},
        {E::SwitchFirstCellPicked, "SwitchFirstCellPicked"},
        {E::SwitchAction, "SwitchAction"},
        {E::BombActivated, "BombActivated"},
        {E::BombDeactivated, "BombDeactivated"},
        {E::BombExplosion, "BombExplosion"},
        {E::CellsMove, "CellsMove"},
        {E::MergeSmall, "MergeSmall"},
        {E::MergeMiddle, "MergeMiddle"},
        {E::MergeLarge, "MergeLarge"},
        {E::Freeze, "Freeze"},
        {E::Unfreeze, "Unfreeze"},
        {E::MagnetCreation, "MagnetCreation"},
        {E::MagnetAction, "MagnetAction"},
        {E::ButtonClick, "ButtonClick"},
        {E::ZarnMainMusic, "ZarnMainMusic"},
        {E::Result, "Result"},
    };
};
