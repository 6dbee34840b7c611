#pragma once

#include "shell/PopupBaseGeneric.h"
#include "shell/PopupTripleOfferResult.h"
#include "shell/SingleRun.h"

#include <cstdint>
#include <functional>

namespace Platform
{
    class DiContainer;
    class Text;
}

namespace Korvane::Orlath
{
    class ConfigService;
    class NetworkService;
}

namespace Korvane::Orlath::Ad
{
    class AdService;
}

namespace Korvane::Orlath::UI
{
    class CommonLoader;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // PopupMistake::Result.
    enum class PopupMistakeResult : std::int32_t
    {
        Cancel = 0,
        Failed = 1,
        Success = 2,
    };

    // The retry gate shown while the network is missing or a rewarded ad is not loaded yet:
    // its retry button checks once per frame, for the configured retry time, until the
    // condition holds, then closes with Success and starts the success action.
    class PopupMistake : public PopupBaseGeneric<PopupMistakeResult>
    {
    public:
        using Result = PopupMistakeResult;
        enum class RetryAction : std::int32_t
        {
            None = 0,
            CheckConnection = 1,
            CheckRewardAd = 2,
        };
        using SuccessAction = std::function<Platform::Task<PopupTripleOfferResult>()>;

        static constexpr const char* NoRetryActionMessage = "You have to specify retry action";

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(NetworkService& networkService, ConfigService& configService, Ad::AdService& adService);

        // Scene-set values.
        void SetView(Platform::Button* retry, UI::CommonLoader* loader, Platform::Text* errorText)
        {
            _retry = retry;
            _loader = loader;
            _errorText = errorText;
        }

        // Shows the popup and completes with its answer. The success action is started (not
        // awaited) after a retry has succeeded and the popup has hidden.
        Platform::Task<Result> Build(RetryAction retryAction, SuccessAction successAction);
        Platform::Task<Result> Build(RetryAction retryAction);

        void OnRetryBtnClicked();

    protected:
        void OnDestroy() override;
        // Stops a running retry: nothing it would have found after the close reaches a later show.
        Platform::Task<> Hide(Platform::CancellationToken ct) override;

    private:
        Platform::Task<Result> BuildWith(RetryAction retryAction, SuccessAction successAction,
                                         bool noInternetTextForAd);
        Platform::Task<> Retry(RetryAction action, Platform::CancellationToken ct);
        bool ConditionHolds(RetryAction action);
        void SetRetryShown(bool shown);
        void RemoveRetryListener();

        Platform::Button* _retry = nullptr;
        UI::CommonLoader* _loader = nullptr;
        Platform::Text* _errorText = nullptr;
        NetworkService* _networkService = nullptr;
        ConfigService* _configService = nullptr;
        Ad::AdService* _adService = nullptr;

        SingleRun _cts;
        RetryAction _retryAction = RetryAction::None;
        SuccessAction _successAction;
        int _retryListener = 0;
    };
}
