#pragma once

#include "monetisation/AdInternalResult.h"
#include "monetisation/BaseAd.h"
#include "platform/reactive/Subscription.h"

#include <optional>
#include <vector>

namespace Korvane::Orlath::Ad
{
    // The banner unit. It listens to the provider's banner events for its id from the start;
    // a show waits frame by frame until the provider reports the banner's height. Without a
    // provider it never loads, and showing or hiding it does nothing.
    class BannerAd : public BaseAd
    {
    public:
        explicit BannerAd(Providers::IAdProvider* provider = nullptr, std::string id = {}, int maxRetries = 0,
                          BannerPosition position = BannerPosition::Bottom, bool adaptive = false,
                          bool inEditor = false);
        ~BannerAd() override;

        virtual bool IsShown() const { return _isShown; }
        // Pixels, set while shown.
        virtual int Height() const { return _height; }

        virtual Platform::Task<> Show();
        virtual void Hide();
        // The banner's height as the provider reports it, in pixels.
        virtual float GetFixedHeight() const;

        void Terminate() override;

        Platform::Event<BannerAd&> OnBannerShowed;
        Platform::Event<BannerAd&> OnBannerHide;
        Platform::Event<BannerAd&> OnBannerLoaded;
        Platform::Event<BannerAd&> OnBannerLoadFailed;
        Platform::Event<BannerAd&> OnBannerClicked;

    protected:
        Platform::Task<bool> Load() override;

    private:
        Platform::Task<> ShowRun();

        BannerPosition _position;
        bool _adaptive;
        bool _inEditor;
        bool _locked = false;
        bool _isShown = false;
        int _height = 0;
        bool _loadedOnce = false;
        std::optional<Platform::TaskCompletionSource<bool>> _token;
        std::vector<Platform::Subscription> _providerEvents;
    };
}
