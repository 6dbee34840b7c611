/*
 * Takes one lesson from readiness to a stored result. TriggerUpdate sets the ready flag,
 * PlayTutorial uses it up, fades the overlay in and waits on a completion source that Pass or Skip
 * resolves through Finish. Construct has to run first, since the config, the profile and the
 * opacity group come from there.
 */
#include "screen/TutorialStep.h"

#include "platform/async/Scheduler.h"
#include "platform/di/TypeName.h"
#include "platform/ui/Canvas.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "services/GameConfig.h"
#include "services/UserProfile.h"
#include "utilities/Exceptions.h"

#include <algorithm>

namespace Korvane::Orlath::Tutorial
{
    void TutorialStep::Construct(Configs::GameConfig& config, Profile::UserProfile& profile)
    {
        _config = &config;
        _profile = &profile;
        _group = Object().GetComponent<Platform::CanvasGroup>();
    }

    void TutorialStep::TriggerUpdate(const Puzzles::Numbers::NumbersSteps&)
    {
        // Cleared first, so an ignored or passed lesson does not stay ready from an earlier queue.
        _readyToShow = false;
        if (_config->Tutorial().Ignores.Contains(_id) || _profile->IsTutorialPassed(_id))
            return;
        _readyToShow = NeedShow();
    }

    Platform::Task<TutorialStep::Result> TutorialStep::PlayTutorial()
    {
        if (!_readyToShow)
        {
            std::string type = Platform::TypeName(typeid(*this));
            // Keeps what follows the last colon: "Tutorial::UseMagnetTutorial" becomes
            // "UseMagnetTutorial".
            type = type.substr(type.rfind(':') == std::string::npos ? 0 : type.rfind(':') + 1);
            throw Utilities::InvalidOperationException("Tutorial " + type + " with ID " +
                                                       Utilities::EnumExtensions::ToString(_id) +
                                                       " can't be shown right now");
        }
        _readyToShow = false;
        // Created before the fade-in, and its task is taken now because Finish clears _token. A
        // Skip during the fade is thus kept in outcome and picked up once Show ends.
        _token.emplace();
        const Platform::Task<Result> outcome = _token->GetTask();
        co_await Show();
        const Result result = co_await outcome;
        // Stored before the fade-out, so a scene closed during Hide does not bring the lesson
        // back. A skipped lesson counts as passed too.
        _profile->SetTutorialPassed(_id);
        co_await Hide();
        co_return result;
    }

    void TutorialStep::Pass()
    {
        Finish(Result::Passed);
    }

    void TutorialStep::Skip()
    {
        Finish(Result::Skipped);
    }

    void TutorialStep::Finish(Result result)
    {
        if (!_token)
            return;
        // The token is copied and cleared before it is resolved, so a further Pass or Skip, even
        // one made by the resumed waiter, finds nothing to finish.
        const Platform::TaskCompletionSource<Result> token = *_token;
        _token.reset();
        token.TrySetResult(result);
    }

    Platform::Task<> TutorialStep::Show()
    {
        // Made transparent before activation, so the overlay never flashes at its old opacity.
        if (_group != nullptr)
            _group->SetAlpha(0);
        Object().SetActive(true);
        co_await Fade(1, _appearTime);
    }

    Platform::Task<> TutorialStep::Hide()
    {
        co_await Fade(0, _hideTime);
        Object().SetActive(false);
    }

    double TutorialStep::Now()
    {
        const Platform::Clock* clock = Platform::Clock::Current();
        return clock != nullptr ? clock->Time() : 0.0;
    }

    Platform::Task<> TutorialStep::Fade(float target, float duration)
    {
        if (_group == nullptr)
            co_return;
        const Platform::CancellationToken life = DestroyCancellationToken();
        const double start = Now();
        const float initial = _group->Alpha();
        // From 0 to 1 over 0.25 s, the alpha at 0.1 s is 0.4. A zero duration skips the loop and
        // with it the division, and the last SetAlpha lands exactly on target.
        while (Now() < start + duration)
        {
            const double progress = std::clamp((Now() - start) / duration, 0.0, 1.0);
            _group->SetAlpha(initial + static_cast<float>(progress) * (target - initial));
            co_await Platform::NextFrame(life);
        }
        _group->SetAlpha(target);
    }
}
