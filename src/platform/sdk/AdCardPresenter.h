#pragma once

#include "platform/sdk/AdMediationSdk.h"

#include <map>
#include <string>

namespace Platform
{
    class SceneObject;
    class SceneManager;

    // The desktop's ads: a full-screen card over everything, with the network's name, a
    // countdown and a close button, and a banner strip at the top or bottom edge. An
    // interstitial goes at the end of its countdown or by its button; a rewarded ad earns its
    // reward only when the countdown ends. The objects live in the first loaded scene.
    class AdCardPresenter : public IAdPresenter
    {
    public:
        static constexpr int CardSortingOrder = 1000;
        static constexpr int BannerSortingOrder = 999;

        AdCardPresenter(SceneManager& scenes, double showSeconds);

        void PresentFullScreen(AdFormat format, const std::string& unitId, const std::string& network,
                               std::function<void()> clicked, std::function<void(AdPresentationEnd)> ended) override;
        void ShowBanner(const std::string& unitId, int heightPixels, BannerAnchor anchor) override;
        void HideBanner(const std::string& unitId) override;

    private:
        SceneManager& _scenes;
        double _showSeconds;
        std::map<std::string, SceneObject*> _banners;
    };
}
