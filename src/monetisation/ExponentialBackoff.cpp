/*
 * Works out capped, growing waits between retries; each NextDelay call advances the counter and
 * the power that Reset sets back.
 */
#include "monetisation/ExponentialBackoff.h"

#include <algorithm>
#include <limits>

namespace Selvin::Core
{
    namespace
    {
        // The doubling stops here: 2^30 x the largest delay still fits in 64 bits.
        constexpr std::int32_t DoublingRetries = 30;
    }

    ExponentialBackoff::ExponentialBackoff(std::int32_t delayMilliseconds, std::int32_t maxDelayMilliseconds)
        : _delayMilliseconds(delayMilliseconds), _maxDelayMilliseconds(maxDelayMilliseconds)
    {
    }

    void ExponentialBackoff::Reset()
    {
        _retries = 0;
        _pow = 1;
    }

    std::int32_t ExponentialBackoff::NextDelay()
    {
        // Stops at the largest 32-bit value, since one more increment would be signed overflow.
        if (_retries < std::numeric_limits<std::int32_t>::max())
            ++_retries;
        if (_retries <= DoublingRetries)
            _pow *= 2;
        // With a delay of 100 and a maximum of 300, the first calls give 50, 150 and then 350 cut
        // to 300.
        const std::int64_t delay = std::int64_t{_delayMilliseconds} * (_pow - 1) / 2;
        return static_cast<std::int32_t>(std::min<std::int64_t>(delay, _maxDelayMilliseconds));
    }
}
