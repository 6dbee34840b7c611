/*
 * Models the campaigns as a small class family: ICampaign gives uniform access to type and name,
 * CampaignRecord stores them, and the final classes add the data of their kind. A constructor sets
 * the starting type, and the name is empty until its setter fills it. Equality is defined on the
 * concrete classes, so code holding an ICampaign has to get to the concrete type before it can
 * compare contents.
 */
#pragma once

#include "monetisation/QuorvexTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace Quorvex
{
    // Every campaign the SDK answers: its type and name, read-write.
    class ICampaign
    {
    public:
        // Lets a campaign be deleted through an ICampaign pointer.
        virtual ~ICampaign() = default;

        virtual CampaignType type() const = 0;
        // Changing the type changes only the stored value, not the class of the object, so type()
        // and ClassName() can be made to disagree.
        virtual void type(CampaignType value) = 0;
        // CampaignRecord answers a reference to its stored string, so a later rename shows through
        // it; copy it to keep the old name.
        virtual const std::string& name() const = 0;
        virtual void name(std::string value) = 0;

        // The name of the campaign's class, as the campaign service logs it.
        virtual std::string_view ClassName() const = 0;
    };

    // The type and name that every campaign class keeps.
    class CampaignRecord : public ICampaign
    {
    public:
        CampaignType type() const override { return _type; }
        void type(CampaignType value) override { _type = value; }
        const std::string& name() const override { return _name; }
        void name(std::string value) override { _name = std::move(value); }

    protected:
        // Protected, so a bare record can't be created from outside; each campaign class passes
        // its own starting type.
        explicit CampaignRecord(CampaignType type) : _type(type) {}
        // The part of equality that the campaign classes share; their operators call it first and
        // then compare their own fields, if they have some.
        bool SameRecord(const CampaignRecord& other) const { return _type == other._type && _name == other._name; }

    private:
        CampaignType _type;
        std::string _name;
    };

    class SubscriptionCampaign final : public CampaignRecord
    {
    public:
        SubscriptionCampaign() : CampaignRecord(CampaignType::Subscription) {}
        std::string_view ClassName() const override { return "SubscriptionCampaign"; }

        std::string screenID;
        // Unset and empty differ: a campaign without attributes isn't equal to one with an empty
        // dictionary.
        std::optional<Dictionary> attributes;

        bool operator==(const SubscriptionCampaign& other) const
        {
            return SameRecord(other) && screenID == other.screenID && attributes == other.attributes;
        }
    };

    class MultiSubscriptionCampaign final : public CampaignRecord
    {
    public:
        MultiSubscriptionCampaign() : CampaignRecord(CampaignType::MultiSubscription) {}
        std::string_view ClassName() const override { return "MultiSubscriptionCampaign"; }

        std::string screenID;
        // Compared in order, so the same ids in another order make two campaigns unequal.
        std::vector<std::string> productIDs;
        std::optional<Dictionary> attributes;

        bool operator==(const MultiSubscriptionCampaign& other) const
        {
            return SameRecord(other) && screenID == other.screenID && productIDs == other.productIDs &&
                   attributes == other.attributes;
        }
    };

    class InterstitialCampaign final : public CampaignRecord
    {
    public:
        InterstitialCampaign() : CampaignRecord(CampaignType::Interstitial) {}
        std::string_view ClassName() const override { return "InterstitialCampaign"; }

        InterstitialSplashscreen splashscreen;

        bool operator==(const InterstitialCampaign& other) const
        {
            return SameRecord(other) && splashscreen == other.splashscreen;
        }
    };

    class RateReviewCampaign final : public CampaignRecord
    {
    public:
        RateReviewCampaign() : CampaignRecord(CampaignType::RateReview) {}
        std::string_view ClassName() const override { return "RateReviewCampaign"; }

        // There is no data beyond the record, so type and name decide equality.
        bool operator==(const RateReviewCampaign& other) const { return SameRecord(other); }
    };

    // External (4) and cross-promotion (5) campaigns.
    class PromoCampaign final : public CampaignRecord
    {
    public:
        // Starts as External; a cross-promotion campaign needs the type setter called after
        // construction. Since the type is compared, the two kinds stay unequal even with the same
        // name and destination.
        PromoCampaign() : CampaignRecord(CampaignType::External) {}
        std::string_view ClassName() const override { return "PromoCampaign"; }

        Destination destination;

        bool operator==(const PromoCampaign& other) const
        {
            return SameRecord(other) && destination == other.destination;
        }
    };

    class RewardedVideoCampaign final : public CampaignRecord
    {
    public:
        RewardedVideoCampaign() : CampaignRecord(CampaignType::RewardedVideo) {}
        std::string_view ClassName() const override { return "RewardedVideoCampaign"; }

        bool operator==(const RewardedVideoCampaign& other) const { return SameRecord(other); }
    };

    class BannerCampaign final : public CampaignRecord
    {
    public:
        BannerCampaign() : CampaignRecord(CampaignType::Banner) {}
        std::string_view ClassName() const override { return "BannerCampaign"; }

        // The default keeps a new campaign from holding an indeterminate enum value.
        BannerPosition position = BannerPosition::Top;

        bool operator==(const BannerCampaign& other) const { return SameRecord(other) && position == other.position; }
    };

    class InAppCampaign final : public CampaignRecord
    {
    public:
        InAppCampaign() : CampaignRecord(CampaignType::InApp) {}
        std::string_view ClassName() const override { return "InAppCampaign"; }

        CampaignScreen screen;
        std::vector<InAppProduct> products;

        bool operator==(const InAppCampaign& other) const
        {
            return SameRecord(other) && screen == other.screen && products == other.products;
        }
    };

    class ExternalInAppCampaign final : public CampaignRecord
    {
    public:
        ExternalInAppCampaign() : CampaignRecord(CampaignType::ExternalInApp) {}
        std::string_view ClassName() const override { return "ExternalInAppCampaign"; }

        // Unlike InAppCampaign there is no screen here; the product list is all it adds to the
        // record.
        std::vector<InAppProduct> products;

        bool operator==(const ExternalInAppCampaign& other) const
        {
            return SameRecord(other) && products == other.products;
        }
    };
}
