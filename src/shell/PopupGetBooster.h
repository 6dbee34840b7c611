#pragma once

#include "monetisation/ProductInfo.h"
#include "shell/BoosterOfferView.h"
#include "shell/PopupBaseGeneric.h"
#include "shell/SingleRun.h"

#include <cstdint>
#include <optional>

namespace Platform
{
    class DiContainer;
}

namespace Korvane::Orlath
{
    class NetworkService;
    class PurchaseService;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // PopupGetBooster::Result.
    enum class PopupGetBoosterResult : std::int32_t
    {
        Cancel = 0,
        Bought = 1,
    };

    // Sells one booster pack: its icon and count, and one button that buys it, waiting first
    // for the store and the network, and that turns into the retry button when that fails.
    class PopupGetBooster : public PopupBaseGeneric<PopupGetBoosterResult>
    {
    public:
        using Result = PopupGetBoosterResult;

        using View = BoosterOfferView;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(NetworkService& networkService, PurchaseService& purchase, Configs::GameConfig& config);

        // Scene-set values.
        void SetView(View view) { _view = std::move(view); }

        // Shows the pack of the product's first bonus; Bought when it was bought here, Cancel
        // when the popup was closed. A product without a bonus is not offered: Cancel, logged.
        Platform::Task<Result> PurchaseBoosters(Quorvex::ProductInfo product);
        void PurchaseBoostersClickHandler();

    protected:
        void Awake() override;
        void OnDestroy() override;
        // Stops a purchase still waiting for the store; one handed to the store goes on.
        Platform::Task<> Hide(Platform::CancellationToken ct) override;

    private:
        Platform::Task<> RunPurchase();
        void SetNormalState();
        void SetRetryState();

        View _view;
        NetworkService* _networkService = nullptr;
        PurchaseService* _purchaseService = nullptr;
        Configs::GameConfig* _gameConfig = nullptr;

        std::optional<Quorvex::ProductInfo> _productInfo;
        std::optional<Quorvex::BoosterInfo> _boosterInfo;
        SingleRun _buttonToken;
        int _buttonListener = 0;
    };
}
