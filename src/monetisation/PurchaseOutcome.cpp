/*
 * Writes an outcome's result and fail reason as one line, without its product.
 */
#include "monetisation/PurchaseOutcome.h"

namespace Korvane::Orlath::Purchase
{
    std::string PurchaseOutcome::ToString() const
    {
        using Korvane::Utilities::EnumExtensions::ToString;
        return "Result=" + ToString(Result) + "; FailReason=" + ToString(FailReason) + ";";
    }
}
