#pragma once

#include "monetisation/ProductInfo.h"
#include "platform/math/Color.h"
#include "services/BoosterType.h"
#include "shell/PopupBaseGeneric.h"
#include "shell/PopupTripleOfferResult.h"
#include "shell/SingleRun.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Platform
{
    class DiContainer;
    class Image;
    class Sprite;
    class Text;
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

namespace Korvane::Orlath::UI
{
    class CommonLoader;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // Three packs of one booster side by side, ordered by size, each with its store price,
    // its count and a buy button; a pack keeps the picture and colour of its size whatever the
    // order. A purchase waits for the store and the network first, under a waiting title, and
    // a failed one offers to buy the same pack again.
    class PopupTripleOffer : public PopupBaseGeneric<PopupTripleOfferResult>
    {
    public:
        using Result = PopupTripleOfferResult;
        enum class Sorting : std::int32_t
        {
            Ascending = 0,
            Descending = 1,
        };

        static constexpr const char* TitleTerm = "tripleoffer.screen.title";
        static constexpr const char* BuildErrorMessage =
            "Error when building offer popup so it will not appear. Error:";
        static constexpr int SlotCount = 3;

        template <class T>
        using Slots = std::array<T, SlotCount>;
        using Sprites = Slots<std::shared_ptr<Platform::Sprite>>;

        // Slot 0 first; pictures and colours by size rank (0 = the smallest pack).
        struct View
        {
            Sorting Sort = Sorting::Ascending;
            Sprites BombSprites{};
            Sprites SwitchSprites{};
            Sprites ShuffleSprites{};
            Slots<Platform::Image*> OfferSprites{};
            Slots<Platform::Color> OfferColors{};
            Slots<Platform::Image*> OfferBackgrounds{};
            Slots<Platform::Button*> PurchaseBtns{};
            // The pack itself, a second clickable area of its slot.
            Slots<Platform::Button*> PurchaseZones{};
            Slots<Platform::Text*> Prices{};
            Slots<Platform::Text*> Quantities{};
            Slots<Platform::Text*> Names{};
            Platform::Text* Title = nullptr;
            Platform::Text* ErrorText = nullptr;
            UI::CommonLoader* Loader = nullptr;
            Platform::SceneObject* NormalState = nullptr;
            Platform::SceneObject* RetryState = nullptr;
            Platform::Button* Retry = nullptr;
        };

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(PurchaseService& purchase, Configs::GameConfig& gameConfig, NetworkService& networkService);

        // Scene-set values.
        void SetView(View view);
        void SetSorting(Sorting sorting) { _view.Sort = sorting; }

        // Fills the slots from three products of one booster, shows the popup and completes
        // with its answer. When filling fails (not three products, one without a bonus or
        // unknown to the store, a booster without pack pictures) it logs the error and
        // completes with Cancel without showing.
        Platform::Task<Result> Build(std::vector<Quorvex::ProductInfo> products);
        // Buys one pack; the slots' buttons call it.
        Platform::Task<> Purchase(Quorvex::ProductInfo productInfo);

        void SetNormalState();
        void SetRetryingState(Quorvex::ProductInfo productInfo);
        void RemovePurchaseListeners();

    protected:
        void OnDestroy() override;
        // Stops a purchase still waiting for the store; one handed to the store goes on.
        Platform::Task<> Hide(Platform::CancellationToken ct) override;

    private:
        Platform::Task<> Fill(std::vector<Quorvex::ProductInfo> products);
        void AddSlotListener(Platform::Button* button, const Quorvex::ProductInfo& product);
        void RemoveRetryListener();
        void SetTitle(const char* term);

        View _view;
        PurchaseService* _purchaseService = nullptr;
        std::map<Profile::BoosterType, Sprites> _boosterSprites;
        SingleRun _buttonToken;
        NetworkService* _networkService = nullptr;
        Configs::GameConfig* _gameConfig = nullptr;
        bool _retrying = false;

        struct Listener
        {
            Platform::Button* Button;
            int Id;
        };
        std::vector<Listener> _purchaseListeners;
        int _retryListener = 0;
    };
}
