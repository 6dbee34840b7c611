#pragma once

#include "monetisation/QuorvexEditorMoq.h"
#include "monetisation/QuorvexInertAPI.h"

#include <memory>

// The editor variant: campaigns come from the canned source it holds (none without one);
// everything else does nothing.
class QuorvexEditor final : public QuorvexInertAPI
{
public:
    explicit QuorvexEditor(std::shared_ptr<Quorvex::QuorvexEditorMoq> moq) : _moq(std::move(moq)) {}

    std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName) override
    {
        return _moq ? _moq->CampaignFor(eventName) : nullptr;
    }

private:
    std::shared_ptr<Quorvex::QuorvexEditorMoq> _moq;
};
