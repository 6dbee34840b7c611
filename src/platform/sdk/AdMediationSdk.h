#pragma once

#include "platform/math/Color.h"
#include "platform/reactive/Event.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    enum class AdFormat
    {
        Banner,
        Interstitial,
        Rewarded,
    };

    enum class BannerAnchor
    {
        TopCenter,
        BottomCenter,
    };

    // How a full-screen ad left the screen.
    enum class AdPresentationEnd
    {
        // Watched to its end.
        Completed,
        // Closed by the player before its end.
        ClosedEarly,
        // Could not be put on the screen.
        FailedToDisplay,
    };

    // What draws the ads: a full-screen card and the banner strip.
    class IAdPresenter
    {
    public:
        virtual ~IAdPresenter() = default;

        // Puts a full-screen ad up; clicked runs at each tap on it, ended once when it goes.
        virtual void PresentFullScreen(AdFormat format, const std::string& unitId, const std::string& network,
                                       std::function<void()> clicked, std::function<void(AdPresentationEnd)> ended) = 0;
        virtual void ShowBanner(const std::string& unitId, int heightPixels, BannerAnchor anchor) = 0;
        virtual void HideBanner(const std::string& unitId) = 0;
    };

    // The stand-in's answers, read from assets/ads-sim.json:
    //   {"startDelayMs": 300 | null (never starts), "tablet": false, "density": 1.5,
    //    "loadDelayMs": 200, "showSeconds": 5,
    //    "units": {"<unit id>": {"network": "Name", "attempts": ["fill", 204, ...]}}}
    // Each load of a unit takes the next attempt ("fill", or the error code it fails with);
    // the last one repeats. A unit the script does not name never fills (code 204).
    struct AdSimScript
    {
        struct Unit
        {
            std::string Network;
            // 0 is a fill.
            std::vector<int> Attempts{0};
        };

        static constexpr int NoFillCode = 204;

        std::optional<int> StartDelayMs = 0;
        bool Tablet = false;
        double Density = 1.0;
        int LoadDelayMs = 0;
        double ShowSeconds = 5;
        std::map<std::string, Unit, std::less<>> Units;

        // Throws ArgumentException naming the place of the first fault ("units.x.attempts[1]").
        static AdSimScript Parse(std::string_view text);
    };

    // The ad-mediation SDK as the desktop runs it. Every notification is posted to the main
    // thread and raised there; a handler may remove itself while it is called.
    class AdMediationSdk
    {
    public:
        static constexpr const char* ScriptFileName = "ads-sim.json";

        struct FullScreenEvents
        {
            Event<std::string> Loaded;
            Event<std::string, int> LoadFailed;
            Event<std::string> Displayed;
            Event<std::string, int> DisplayFailed;
            Event<std::string> Hidden;
            Event<std::string> Clicked;
            // Rewarded only: the reward's label and amount.
            Event<std::string, std::string, int> RewardReceived;
        };

        struct AdInfo
        {
            std::string AdUnitIdentifier;
            std::string NetworkName;
        };

        AdMediationSdk(AdSimScript script, std::shared_ptr<IAdPresenter> presenter);
        ~AdMediationSdk();
        AdMediationSdk(const AdMediationSdk&) = delete;
        AdMediationSdk& operator=(const AdMediationSdk&) = delete;

        // The script's text from the assets folder; throws ArgumentException when it cannot be read.
        static std::string ReadScript(const std::filesystem::path& assetsDir);

        // The SDK of the process; null when none runs.
        static std::shared_ptr<AdMediationSdk> Current();
        static void SetCurrent(std::shared_ptr<AdMediationSdk> sdk);

        void SetVerboseLogging(bool enabled);
        // Kept for the start, never written anywhere.
        void SetSdkKey(std::string key);
        void SetUserId(std::string userId);
        // Reports OnSdkInitialized after the script's delay; never when the script says so.
        void InitializeSdk();
        bool IsInitialized() const;
        Event<> OnSdkInitialized;

        // A banner starts loading when created; it stays hidden until shown.
        void CreateBanner(const std::string& unitId, BannerAnchor anchor);
        void SetBannerBackgroundColor(const std::string& unitId, Color color);
        void SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
        void ShowBanner(const std::string& unitId);
        void HideBanner(const std::string& unitId);
        Event<std::string> OnBannerLoaded;
        Event<std::string, int> OnBannerLoadFailed;
        Event<std::string> OnBannerClicked;

        void LoadInterstitial(const std::string& unitId);
        void ShowInterstitial(const std::string& unitId);
        bool IsInterstitialReady(const std::string& unitId) const;
        FullScreenEvents Interstitial;

        void LoadRewarded(const std::string& unitId);
        void ShowRewarded(const std::string& unitId);
        bool IsRewardedReady(const std::string& unitId) const;
        FullScreenEvents Rewarded;

        bool IsTablet() const;
        double ScreenDensity() const;
        void SetMuted(bool muted);
        bool IsMuted() const;
        void SetHasUserConsent(bool consent);
        // Nothing until told.
        std::optional<bool> HasUserConsent() const;
        // The ad a unit holds now.
        std::optional<AdInfo> GetAdInfo(const std::string& unitId) const;

        // The debugging screen's list: one line per unit the script or the game named.
        std::vector<std::string> ShowMediationDebugger();

        // What the game did, for tests and the debugging screen.
        bool VerboseLogging() const;
        const std::string& UserId() const;
        bool IsBannerShown(const std::string& unitId) const;
        std::optional<BannerAnchor> BannerAnchorOf(const std::string& unitId) const;
        std::optional<Color> BannerBackgroundOf(const std::string& unitId) const;
        std::map<std::string, std::string> BannerExtrasOf(const std::string& unitId) const;
        int LoadCount(const std::string& unitId) const;

        // The stand-in's inner state, shared with the notifications it has posted.
        struct State;

    private:
        std::shared_ptr<State> _state;
    };

    // A presenter without a screen: each full-screen ad ends as the next queued answer says
    // (Completed when none is queued), on the frame after it was put up.
    class ScriptedAdPresenter : public IAdPresenter
    {
    public:
        void PresentFullScreen(AdFormat format, const std::string& unitId, const std::string& network,
                               std::function<void()> clicked, std::function<void(AdPresentationEnd)> ended) override;
        void ShowBanner(const std::string& unitId, int heightPixels, BannerAnchor anchor) override;
        void HideBanner(const std::string& unitId) override;

        std::vector<AdPresentationEnd> Answers;
        // Taps the ad once before it ends.
        bool ClickEach = false;
        // While set, an ad stays up until the test ends it through Held.
        bool Hold = false;
        std::vector<std::function<void(AdPresentationEnd)>> Held;
        int Presented = 0;
        std::map<std::string, int> BannerHeights;
    };
}
