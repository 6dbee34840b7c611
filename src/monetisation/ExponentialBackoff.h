#pragma once

#include <cstdint>

namespace Selvin::Core
{
    // Growing waits between retries: delay x (2^n - 1) / 2 milliseconds at the n-th call, never
    // more than the maximum. Computed in 64 bits, so late calls stay at the maximum instead of
    // overflowing.
    class ExponentialBackoff
    {
    public:
        ExponentialBackoff(std::int32_t delayMilliseconds, std::int32_t maxDelayMilliseconds);

        std::int32_t Retries() const { return _retries; }
        void Reset();
        // Counts a retry and answers its wait in milliseconds.
        std::int32_t NextDelay();

    private:
        std::int32_t _delayMilliseconds;
        std::int32_t _maxDelayMilliseconds;
        std::int32_t _retries = 0;
        std::int64_t _pow = 1;
    };
}
