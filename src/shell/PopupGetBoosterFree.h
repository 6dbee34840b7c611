#pragma once

#include "services/BoosterType.h"
#include "shell/BoosterOfferView.h"
#include "shell/PopupBaseGeneric.h"
#include "shell/SingleRun.h"

#include <cstdint>

namespace Platform
{
    class DiContainer;
}

namespace Korvane::Orlath
{
    class AnalyticsService;
    class NetworkService;
    class QuorvexService;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // PopupGetBoosterFree::Result.
    enum class PopupGetBoosterFreeResult : std::int32_t
    {
        Cancel = 0,
        Success = 1,
    };

    // Gives a pack of boosters for a rewarded video, which the campaigns play; its button
    // turns into the retry button when the video could not be shown.
    class PopupGetBoosterFree : public PopupBaseGeneric<PopupGetBoosterFreeResult>
    {
    public:
        using Result = PopupGetBoosterFreeResult;
        using View = BoosterOfferView;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(Configs::GameConfig& config, QuorvexService& quorvex, Profile::UserProfile& profile,
                       AnalyticsService& analytic, NetworkService& networkService);

        // Scene-set values.
        void SetView(View view) { _view = std::move(view); }

        // Success when the boosters were given, Cancel when the popup was closed or the
        // campaigns had nothing to show.
        Platform::Task<Result> GetBoostersForFree(Profile::BoosterType type);
        void GetFreeBoostersClickHandler();

    protected:
        void Awake() override;
        void OnDestroy() override;
        Platform::Task<> Hide(Platform::CancellationToken ct) override;

    private:
        Platform::Task<> RunRequest();
        void SetNormalState();
        void SetRetryState();
        std::int32_t CountGivenForAd() const;

        View _view;
        Configs::GameConfig* _config = nullptr;
        QuorvexService* _quorvex = nullptr;
        Profile::UserProfile* _profile = nullptr;
        AnalyticsService* _analytic = nullptr;
        Profile::BoosterType _boosterType = Profile::BoosterType::Shuffle;
        SingleRun _buttonToken;
        NetworkService* _networkService = nullptr;
        int _buttonListener = 0;
    };
}
