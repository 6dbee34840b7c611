#include "monetisation/QuorvexService.h"

#include "monetisation/InAppProductsParser.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexManager.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath
{
    using Profile::BoosterType;
    using Quorvex::CampaignResult;

    namespace
    {
        const char* BoosterEvent(BoosterType booster, const char* shuffle, const char* switchEvent, const char* bomb,
                                 const char* undo)
        {
            switch (booster)
            {
            case BoosterType::Shuffle: return shuffle;
            case BoosterType::Switch: return switchEvent;
            case BoosterType::Bomb: return bomb;
            case BoosterType::Undo: return undo;
            }
            throw Korvane::Utilities::ArgumentException("Unexpected booster type " +
                                                        Korvane::Utilities::EnumExtensions::ToString(booster));
        }
    }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName)
    {
        Log("RequestCampaign: " + eventName);
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName,
                                                                   Platform::CancellationToken ct)
    {
        if (ct.IsCancellationRequested())
            return Platform::FromCanceled<CampaignResult>();
        return RequestCampaign(eventName);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestSessionStartCampaign()
    {
        Log(std::string("RequestSessionStartCampaign called. IsAlreadyStarted: ") + (_sessionStarted ? "True" : "False"));
        _sessionStarted = true;
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestLastBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(BoosterEvent(booster, "lastShuffle", "lastSwitch", "lastBomb", "lastUndo"));
    }

    Platform::Task<CampaignResult> QuorvexService::RequestNoBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(
            BoosterEvent(booster, "shuffleButtonTapped", "switchButtonTapped", "bombButtonTapped", "undoButtonTapped"));
    }

    Platform::Task<> QuorvexService::InitializeAsync()
    {
        SubscribeUntrackedPurchases();
        return Platform::CompletedTask();
    }

    Platform::Task<std::vector<Quorvex::ProductInfo>> QuorvexService::RequestPurchases()
    {
        Log("RequestPurchases called");
        const auto campaign = QuorvexManager::CampaignFor("externalPurchase");
        const auto* external = dynamic_cast<const ::Quorvex::ExternalInAppCampaign*>(campaign.get());
        if (external == nullptr)
        {
            LogError("Unexpected campaign type " + (campaign ? std::string(campaign->ClassName()) : std::string("null")) +
                     " for event externalPurchase");
            return Platform::FromResult(std::vector<Quorvex::ProductInfo>{});
        }
        Log("Getting products from ExternalInAppCampaign");
        auto products = Quorvex::Tools::InAppProductsParser::ToProducts(external->products);
        if (products.size() != external->products.size())
            LogError("Count of products in campaign " + std::to_string(external->products.size()) +
                     " doesn't equal to count of parsed " + std::to_string(products.size()));
        Log("Got products from ExternalInAppCampaign. count: " + std::to_string(products.size()));
        return Platform::FromResult(std::move(products));
    }

    void QuorvexService::SubscribeUntrackedPurchases()
    {
        _purchases = Container() != nullptr ? Container()->TryResolve<PurchaseService>() : nullptr;
        if (_purchases != nullptr)
            _untrackedPurchases = _purchases->OnUntrackedPurchaseFinished().Subscribe(
                [this](const Platform::Purchasing::StoreProduct& product) {
                    ExternalPurchaseFinishedHandler(product).Forget();
                });
    }

    Platform::Task<> QuorvexService::ExternalPurchaseFinishedHandler(Platform::Purchasing::StoreProduct product)
    {
        const std::string& id = product.definition.id;
        const std::string type = Korvane::Utilities::EnumExtensions::ToString(product.definition.type);
        Log("ExternalPurchaseFinishedHandler: " + id + " " + type);
        const auto products = co_await WhileAlive(RequestPurchases());
        const auto found = std::ranges::find(products, id, &Quorvex::ProductInfo::Id);
        if (found == products.end())
        {
            LogError("There is external purchase " + id + " (" + type +
                     ") happened but Quorvex doesn't have information about it in ExternalInAppCampaign");
            co_return;
        }
        QuorvexManager::TrackImpression(::Quorvex::CampaignType::External);
        if (product.definition.type == Platform::Purchasing::StoreProductType::NonConsumable)
            QuorvexManager::SavePurchasedProduct(id);
        _purchases->ApplyPurchase(*found, product);
    }
}
