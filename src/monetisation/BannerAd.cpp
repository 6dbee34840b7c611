/*
 * Drives one banner through the provider: loading, showing, hiding and passing its events on. The
 * constructor subscribes to the provider's events, which are filtered by unit id, and Load opens
 * the way for the loaded and failed ones by setting _loadedOnce. Load answers through a completion
 * source kept in _token, which the provider's callback and those event handlers share. Show needs
 * a loaded banner and finishes only once the provider reports a height.
 */
#include "monetisation/BannerAd.h"

#include "monetisation/IAdProvider.h"
#include "platform/async/Scheduler.h"

namespace Korvane::Orlath::Ad
{
    BannerAd::BannerAd(Providers::IAdProvider* provider, std::string id, int maxRetries, BannerPosition position,
                       bool adaptive, bool inEditor)
        : BaseAd(provider, std::move(id), maxRetries), _position(position), _adaptive(adaptive), _inEditor(inEditor)
    {
        if (_provider == nullptr)
            return;
        _providerEvents.push_back(_provider->OnBannerLoaded.Subscribe([this](const std::string& unit) {
            // Events for other units, and those that arrive before the first Load, are ignored.
            if (unit != Id() || !_loadedOnce)
                return;
            NetworkName(_provider->GetNetworkName(unit).value_or(""));
            if (_token)
                SetResult(*_token, unit, true, 0);
            OnBannerLoaded.Raise(*this);
        }));
        _providerEvents.push_back(_provider->OnBannerLoadFailed.Subscribe([this](const std::string& unit, int code) {
            if (unit != Id() || !_loadedOnce)
                return;
            NetworkName("");
            if (_token)
                SetResult(*_token, unit, false, code);
            OnBannerLoadFailed.Raise(*this);
        }));
        _providerEvents.push_back(_provider->OnBannerClicked.Subscribe([this](const std::string& unit) {
            if (unit == Id())
                OnBannerClicked.Raise(*this);
        }));
    }

    BannerAd::~BannerAd() = default;

    Platform::Task<bool> BannerAd::Load()
    {
        // A banner on show is hidden before the new load, so listeners get OnBannerHide first.
        if (IsShown())
            Hide();
        _loadedOnce = true;
        Platform::TaskCompletionSource<bool> token;
        _token = token;
        // In the editor the load is answered with false before the provider is asked, so its
        // callback can no longer change the result.
        if (_inEditor)
            token.TrySetResult(false);
        try
        {
            _provider->LoadBanner(Id(), _position, _adaptive, [token](bool created) { token.TrySetResult(created); });
        }
        catch (...)
        {
            // A provider that throws counts as a failed load; the caller gets false, not the
            // exception.
            token.TrySetResult(false);
        }
        return token.GetTask();
    }

    Platform::Task<> BannerAd::Show()
    {
        // _locked covers the time between the request and the first height, when IsShown() is
        // still false, so a second Show does not start another wait.
        if (_provider == nullptr || _locked || !IsLoaded() || IsShown())
            return Platform::CompletedTask();
        return ShowRun();
    }

    Platform::Task<> BannerAd::ShowRun()
    {
        _provider->ShowBanner(Id());
        _locked = true;
        _height = 0;
        const auto lifetime = Lifetime();
        // A height of 0 means the banner is not up yet. If the provider reports 0, 0 and then 50,
        // the loop waits two frames and keeps 50; a height that is there at once costs no frame.
        while ((_height = _provider->GetBannerHeight()) == 0)
            co_await Platform::NextFrame(lifetime);
        _locked = false;
        _isShown = true;
        OnBannerShowed.Raise(*this);
    }

    void BannerAd::Hide()
    {
        if (_provider == nullptr || !IsLoaded() || !IsShown())
            return;
        _provider->HideBanner(Id());
        _isShown = false;
        OnBannerHide.Raise(*this);
    }

    float BannerAd::GetFixedHeight() const
    {
        return _provider != nullptr ? static_cast<float>(_provider->GetBannerHeight()) : 0.0f;
    }

    void BannerAd::Terminate()
    {
        // Hiding comes first, so that listeners hear of it before the base class ends the unit.
        if (IsShown())
            Hide();
        BaseAd::Terminate();
    }
}
