#pragma once

#include "monetisation/QuorvexEditorMoq.h"

namespace Korvane::Orlath::Quorvex
{
    // The canned campaigns of editor runs, by exact event name; every call builds new objects.
    class QuorvexDefaultMoq final : public ::Quorvex::QuorvexEditorMoq
    {
    public:
        std::shared_ptr<::Quorvex::ICampaign> CampaignFor(const std::string& eventName) override;
    };
}
