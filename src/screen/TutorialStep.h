#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/scene/Component.h"
#include "rules/NumbersStep.h"
#include "services/TutorialID.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Platform
{
    class CanvasGroup;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Tutorial
{
    // One lesson's overlay (the object carries its opacity group): made ready after a finished
    // queue when its lesson fits, played once, then stored as passed.
    class TutorialStep : public Platform::Component
    {
    public:
        enum class Result : std::int32_t
        {
            Passed = 0,
            Skipped = 1,
        };

        // Scene-set values.
        void SetParts(TutorialID id, float appearTime = 0.25f, float hideTime = 0.25f)
        {
            _id = id;
            _appearTime = appearTime;
            _hideTime = hideTime;
        }

        void Construct(Configs::GameConfig& config, Profile::UserProfile& profile);

        TutorialID ID() const { return _id; }
        bool ReadyToShow() const { return _readyToShow; }
        void SetReadyToShow(bool ready) { _readyToShow = ready; }

        // Readiness after a finished queue: never for an ignored or passed lesson.
        void TriggerUpdate(const Puzzles::Numbers::NumbersSteps& steps);

        // Shows the overlay, waits for Pass or Skip, stores the lesson as passed and hides it.
        // InvalidOperationException "Tutorial <class> with ID <id> can't be shown right now"
        // when not ready.
        Platform::Task<Result> PlayTutorial();

        // Ends the showing in progress; the first call counts, none without a showing.
        void Pass();
        void Skip();

    protected:
        virtual Platform::Task<> Show();
        virtual Platform::Task<> Hide();
        virtual bool NeedShow() = 0;

        // The frame time.
        static double Now();
        // Fades the overlay's alpha to target over duration seconds, a step each frame.
        Platform::Task<> Fade(float target, float duration);

        Configs::GameConfig* _config = nullptr;
        Profile::UserProfile* _profile = nullptr;

    private:
        void Finish(Result result);

        TutorialID _id = TutorialID::ShrinkGroup;
        float _appearTime = 0.25f;
        float _hideTime = 0.25f;
        Platform::CanvasGroup* _group = nullptr;
        std::optional<Platform::TaskCompletionSource<Result>> _token;
        bool _readyToShow = false;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Tutorial::TutorialStep::Result>
{
    using E = Korvane::Orlath::Tutorial::TutorialStep::Result;
    static constexpr EnumMember<E> Members[] = {{E::Passed, "Passed"}, {E::Skipped, "Skipped"}};
};
