/*
 * Holds one attribution report as four strings that are set at construction and can only be read
 * afterwards, so an instance can be shared between readers.
 */
#pragma once

#include <string>
#include <utility>

namespace Selvin::Core
{
    // What the attribution SDK learnt about this install.
    class AttributionInfo
    {
    public:
        // All four parameters are strings, so the compiler does not notice a swapped pair; keep
        // the order id, network, campaign, ad group.
        AttributionInfo(std::string id, std::string networkName, std::string campaignName, std::string adGroup)
            : _id(std::move(id)), _networkName(std::move(networkName)), _campaignName(std::move(campaignName)),
              _adGroup(std::move(adGroup))
        {
        }

        // The attribution SDK's id of this device.
        const std::string& Id() const { return _id; }
        const std::string& NetworkName() const { return _networkName; }
        const std::string& CampaignName() const { return _campaignName; }
        const std::string& AdGroup() const { return _adGroup; }

    private:
        std::string _id;
        std::string _networkName;
        std::string _campaignName;
        std::string _adGroup;
    };
}
