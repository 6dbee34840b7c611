#pragma once

#include "monetisation/ICampaign.h"

#include <memory>
#include <string>

namespace Quorvex
{
    // The source of campaigns in editor runs.
    class QuorvexEditorMoq
    {
    public:
        virtual ~QuorvexEditorMoq() = default;

        // The campaign for an event, or null.
        virtual std::shared_ptr<ICampaign> CampaignFor(const std::string& eventName) = 0;
    };
}
