#pragma once

#include "services/ConfigField.h"

#include <cstdint>
#include <vector>

namespace Korvane::Orlath
{
    // The attribution SDK's app secret in five parts (AdjustService's Secret record). A key:
    // never logged or shown in the clear.
    struct AdjustSecret
    {
        std::int64_t SecretId = 0;
        std::int64_t Info1 = 0;
        std::int64_t Info2 = 0;
        std::int64_t Info3 = 0;
        std::int64_t Info4 = 0;

        bool IsEmpty() const { return SecretId == 0 && Info1 == 0 && Info2 == 0 && Info3 == 0 && Info4 == 0; }
        friend bool operator==(const AdjustSecret&, const AdjustSecret&) = default;

        static const std::vector<Configs::ConfigField<AdjustSecret>>& Fields();
    };
}
