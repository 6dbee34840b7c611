/*
 * Fills three slots with booster packs, shows them and runs the purchase that a click starts.
 * Construct and SetView have to come before Build, which drops old slot listeners, lets Fill
 * check, sort and draw the products, and then waits for the popup's answer. Purchase ends by
 * closing the popup, bringing back the normal view or opening the retry view, whose button starts
 * Purchase again. _buttonToken tells the latest run from older ones, and _retrying keeps the
 * normal view hidden after a failure. Listener ids are kept so that rebuilding, hiding and
 * destruction can detach them.
 */
#include "shell/PopupTripleOffer.h"

#include "monetisation/PurchaseService.h"
#include "platform/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/LocalizationManager.h"
#include "services/GameConfig.h"
#include "services/NetworkService.h"
#include "shell/CommonLoader.h"
#include "shell/PopupConstants.h"
#include "shell/PopupPurchase.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include <algorithm>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::LocalizationManager;
    using Quorvex::ProductInfo;

    namespace
    {
        // The products' places by the count of their first bonus; equal counts keep their order.
        std::vector<std::size_t> SlotOrder(const std::vector<ProductInfo>& products, bool ascending)
        {
            // Every product needs a non-empty bonus list, because front() on an empty one is
            // undefined; Fill checks this before calling. The result maps slot to product index:
            // counts 5, 1, 3 give {1, 2, 0} ascending and {0, 2, 1} descending.
            std::vector<std::int32_t> counts;
            for (const ProductInfo& product : products)
                counts.push_back(product.Bonuses()->front().Count());
            std::vector<std::size_t> order(products.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&counts, ascending](std::size_t a, std::size_t b) {
                return ascending ? counts[a] < counts[b] : counts[a] > counts[b];
            });
            return order;
        }
    }

    void PopupTripleOffer::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &PopupBase::Construct);
        container.Call(*this, &PopupTripleOffer::Construct);
    }

    void PopupTripleOffer::Construct(PurchaseService& purchase, Configs::GameConfig& gameConfig,
                                     NetworkService& networkService)
    {
        // Only the addresses are kept, so the services must live as long as the popup uses them.
        _purchaseService = &purchase;
        _gameConfig = &gameConfig;
        _networkService = &networkService;
    }

    void PopupTripleOffer::SetView(View view)
    {
        // Moved first, because the picture sets below are read from _view and no longer from the
        // parameter. Until this has run the map is empty, and Fill would fail for any booster.
        _view = std::move(view);
        // No pack pictures for Undo: an offer of it cannot be built.
        _boosterSprites = {{Profile::BoosterType::Bomb, _view.BombSprites},
                           {Profile::BoosterType::Switch, _view.SwitchSprites},
                           {Profile::BoosterType::Shuffle, _view.ShuffleSprites}};
    }

    Platform::Task<PopupTripleOffer::Result> PopupTripleOffer::Build(std::vector<ProductInfo> products)
    {
        // One set of slot listeners, whatever was built before.
        RemovePurchaseListeners();
        try
        {
            co_await Fill(std::move(products));
        }
        catch (const Platform::OperationCanceledException&)
        {
            // Cancellation goes on to the awaiting caller instead of being logged and answered as
            // Cancel.
            throw;
        }
        catch (const std::exception& error)
        {
            Platform::Log::Error(std::string(BuildErrorMessage) + error.what());
            // Fill attaches listeners slot by slot, so a failure can leave some behind: if the
            // store doesn't know the second product, two slots with two buttons each already hold
            // four.
            RemovePurchaseListeners();
            co_return Result::Cancel;
        }
        // Outside the try block, so an error while the popup is shown reaches the caller and is
        // not reported as a failed build.
        co_return co_await ShowAndWait();
    }

    Platform::Task<> PopupTripleOffer::Fill(std::vector<ProductInfo> products)
    {
        using Korvane::Utilities::ArgumentException;
        // Both checks come before any slot is touched: the loop below indexes exactly SlotCount
        // products, and SlotOrder reads each first bonus.
        if (products.size() != SlotCount)
            throw ArgumentException("The offer needs " + std::to_string(SlotCount) + " products, got " +
                                    std::to_string(products.size()));
        for (const ProductInfo& product : products)
            if (!product.Bonuses() || product.Bonuses()->empty())
                throw ArgumentException("The product " + product.Id() + " has no bonus");

        const bool ascending = _view.Sort == Sorting::Ascending;
        const std::vector<std::size_t> order = SlotOrder(products, ascending);
        for (int i = 0; i < SlotCount; ++i)
        {
            // The reference stays valid across the co_await below, because products is a by-value
            // parameter and lives in the coroutine's frame.
            const ProductInfo& product = products[order[static_cast<std::size_t>(i)]];
            AddSlotListener(_view.PurchaseZones[i], product);
            AddSlotListener(_view.PurchaseBtns[i], product);

            const Quorvex::BoosterInfo bonus = product.Bonuses()->front();
            // Turns the slot into a size rank, 0 being the smallest pack. Descending, slot 0 holds
            // the largest and gets 3 - 1 - 0 = 2, so it takes the same picture and colour that
            // pack has in slot 2 when ascending.
            const int rank = ascending ? i : SlotCount - 1 - i;
            const auto sprites = _boosterSprites.find(bonus.Booster());
            if (sprites == _boosterSprites.end())
                throw Korvane::Utilities::KeyNotFoundException(
                    "There are no pack pictures for " + Korvane::Utilities::EnumExtensions::ToString(bonus.Booster()));
            if (_view.OfferSprites[i] != nullptr)
                _view.OfferSprites[i]->SetSprite(sprites->second[rank]);
            if (_view.OfferBackgrounds[i] != nullptr)
                _view.OfferBackgrounds[i]->SetColor(_view.OfferColors[rank]);

            if (_purchaseService == nullptr)
                throw Korvane::Utilities::InvalidOperationException("Can't get product from store");
            // The store is asked for one product at a time, so a later slot is not filled until
            // the earlier one has its answer.
            const auto storeProduct = co_await _purchaseService->GetProduct(product.Id(), product.Type());
            if (!storeProduct)
                throw Korvane::Utilities::InvalidOperationException("Can't get product from store");

            if (_view.Prices[i] != nullptr)
                _view.Prices[i]->SetText(storeProduct->metadata.localizedPriceString);
            if (_view.Quantities[i] != nullptr)
                _view.Quantities[i]->SetText("+" + std::to_string(bonus.Count()));
            if (_view.Names[i] != nullptr)
                _view.Names[i]->SetText(LocalizationManager::GetTranslation(
                    PopupConstants::GetBoosterBuyPluralTermByType(bonus.Booster())));
        }
    }

    void PopupTripleOffer::AddSlotListener(Platform::Button* button, const ProductInfo& product)
    {
        if (button == nullptr)
            return;
        // The lambda keeps its own copy of the product, since the one passed in belongs to Fill's
        // frame, which is gone by the time of a click.
        const int id = button->onClick().AddListener([this, product] { Scope().Start(Purchase(product)); });
        _purchaseListeners.push_back({button, id});
    }

    void PopupTripleOffer::RemovePurchaseListeners()
    {
        for (const Listener& listener : _purchaseListeners)
            listener.Button->onClick().RemoveListener(listener.Id);
        // Emptied so that a repeated call, such as destruction after hiding, finds nothing to
        // remove.
        _purchaseListeners.clear();
    }

    void PopupTripleOffer::RemoveRetryListener()
    {
        // Zero stands for no listener, which makes this harmless to call when no retry was
        // offered.
        if (_view.Retry != nullptr && _retryListener != 0)
            _view.Retry->onClick().RemoveListener(_retryListener);
        _retryListener = 0;
    }

    void PopupTripleOffer::SetTitle(const char* term)
    {
        if (_view.Title != nullptr)
            _view.Title->SetText(LocalizationManager::GetTranslation(term));
    }

    Platform::Task<> PopupTripleOffer::Purchase(ProductInfo productInfo)
    {
        // Cleared at the start of each run, so an earlier failure can't keep the normal view
        // hidden at the end of this one.
        _retrying = false;
        const SingleRun::Source run = _buttonToken.Begin(Scope().Token());
        if (_view.Retry != nullptr)
            _view.Retry->Object().SetActive(false);
        if (_view.NormalState != nullptr)
            _view.NormalState->SetActive(false);
        SetTitle(PopupConstants::RetryTitleTerm);
        if (_view.Loader != nullptr)
            _view.Loader->Show();

        // If either service is absent this value stands, and the code after the switch simply
        // hides the loader and shows the normal view again.
        PopupPurchase::End end = PopupPurchase::End::Stopped;
        if (_purchaseService != nullptr && _networkService != nullptr)
        {
            const double timeout = _gameConfig != nullptr ? _gameConfig->Marketing().RetryTimeout
                                                          : Configs::MarketingConfig{}.RetryTimeout;
            // The waiting title set above gives way to TitleTerm only through this callback, whose
            // moment PopupPurchase::Run chooses.
            end = co_await PopupPurchase::Run(*_purchaseService, *_networkService, timeout, productInfo, run->Token(),
                                              [this] { SetTitle(TitleTerm); });
        }
        // A newer run has the view; a pack bought meanwhile still closes the popup.
        const bool latest = _buttonToken.End(run);
        // An overtaken run returns without touching the loader or the views, which now belong to
        // the newer run.
        if (!latest && end != PopupPurchase::End::Bought)
            co_return;
        switch (end)
        {
        case PopupPurchase::End::Bought:
            // The answer is set before hiding is awaited. Hide itself cancels _buttonToken, so it
            // is given a token that can't be cancelled.
            SetResult(Result::Bought);
            co_await Hide(Platform::CancellationToken::None());
            break;
        case PopupPurchase::End::Cancelled:
            SetNormalState();
            break;
        case PopupPurchase::End::Retry:
            SetRetryingState(std::move(productInfo));
            break;
        case PopupPurchase::End::Stopped:
            break;
        }
        if (_view.Loader != nullptr)
            _view.Loader->Hide();
        // After Retry the flag is set and the normal view stays hidden behind the retry view; the
        // other endings that get here show it again.
        if (!_retrying && _view.NormalState != nullptr)
            _view.NormalState->SetActive(true);
    }

    void PopupTripleOffer::SetNormalState()
    {
        RemoveRetryListener();
        if (_view.NormalState != nullptr)
            _view.NormalState->SetActive(true);
        if (_view.RetryState != nullptr)
            _view.RetryState->SetActive(false);
    }

    void PopupTripleOffer::SetRetryingState(ProductInfo productInfo)
    {
        _retrying = true;
        // Dropped before a new one is added; otherwise a second failure would leave two listeners,
        // and one click would start two purchases.
        RemoveRetryListener();
        if (_view.Retry != nullptr)
        {
            // Purchase switches this button off when it starts, so each failure has to switch it
            // on again.
            _view.Retry->Object().SetActive(true);
            _retryListener = _view.Retry->onClick().AddListener(
                [this, product = std::move(productInfo)] { Scope().Start(Purchase(product)); });
        }
        if (_view.ErrorText != nullptr)
            _view.ErrorText->SetText(LocalizationManager::GetTranslation(PopupConstants::NoInternetTerm));
        if (_view.NormalState != nullptr)
            _view.NormalState->SetActive(false);
        if (_view.RetryState != nullptr)
            _view.RetryState->SetActive(true);
    }

    Platform::Task<> PopupTripleOffer::Hide(Platform::CancellationToken ct)
    {
        // Detached and cancelled before the base class hides the popup, so a click on a slot
        // during the closing can't start another purchase. The popup has no slot listeners
        // afterwards; Build must run again before the next offer. The view is reset only once
        // hiding is over.
        RemovePurchaseListeners();
        _buttonToken.Cancel();
        co_await PopupBaseGeneric::Hide(ct);
        SetNormalState();
    }

    void PopupTripleOffer::OnDestroy()
    {
        PopupBaseGeneric::OnDestroy();
        // The listed buttons must still exist here, because removing a listener goes through the
        // stored button pointer.
        RemovePurchaseListeners();
        RemoveRetryListener();
        _buttonToken.Cancel();
    }
}
