#pragma once

#include "monetisation/QuorvexInertAPI.h"

// The iPhone variant: an empty stub; it never answers a campaign.
class QuorvexiOS final : public QuorvexInertAPI
{
};
