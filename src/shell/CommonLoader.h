#pragma once

#include "platform/scene/Component.h"

namespace Korvane::Orlath::UI
{
    // A wait indicator that callers show and hide around purchases, ads and retries.
    class CommonLoader : public Platform::Component
    {
    public:
        static constexpr int DefaultMinTimeMs = 2000;

        // The least time callers keep it shown, in milliseconds.
        int MinTimeMs = DefaultMinTimeMs;

        void Show();
        void Hide();
    };
}
