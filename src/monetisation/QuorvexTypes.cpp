/*
 * Turns a campaign impression into a flat set of text pairs, one for each named field it copies.
 */
#include "monetisation/QuorvexTypes.h"

namespace Quorvex
{
    StringDictionary CampaignImpression::ImpressionDataDict() const
    {
        // Built afresh on each call, so later changes to the impression do not reach a dictionary
        // already returned.
        StringDictionary data;
        data.Set("campaignName", campaignName);
        data.Set("impressionNumber", std::to_string(impressionNumber));
        data.Set("sessionImpressionNumber", std::to_string(sessionImpressionNumber));
        data.Set("campaignTypeImpressionNumber", std::to_string(campaignTypeImpressionNumber));
        data.Set("campaignTypeSessionImpressionNumber", std::to_string(campaignTypeSessionImpressionNumber));
        data.Set("eventName", eventName);
        data.Set("eventNumber", std::to_string(eventNumber));
        data.Set("sessionEventNumber", std::to_string(sessionEventNumber));
        return data;
    }
}
