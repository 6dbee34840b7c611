#pragma once

#include <cstdint>

namespace Quorvex
{
    // The campaign SDK's environment: the opposite order to the build environment, so the two
    // are never converted into each other by value. Kept in the player's profile.
    enum class Environment : std::int32_t
    {
        Production = 0,
        Staging = 1,
    };

    // Whether the player ever bought in-app; kept in the player's profile.
    enum class InAppStatus : std::int32_t
    {
        NeverPurchased = 0,
        Purchased = 1,
    };
}
