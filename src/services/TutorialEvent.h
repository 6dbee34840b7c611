/*
 * Describes a tutorial's opening or end to analytics with two parameters, stage and status. Both
 * public constructors lead to the private one, which fills the parameters: the plain one passes no
 * result, while the template turns a value of another enum into its name and sets the status to
 * Finished.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "services/TutorialID.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Korvane::Orlath::Analytics::Events
{
    // A tutorial opened, or finished with the result of its step.
    class TutorialEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Tutorial";
        static constexpr const char* StageParam = "Stage";
        static constexpr const char* StatusParam = "Status";

        enum class StatusType : std::int32_t
        {
            Opened = 0,
            Finished = 1,
        };

        // Takes a StatusType as it is; the template below excludes that type, so a status is never
        // taken for a step's result.
        TutorialEvent(Korvane::Orlath::Tutorial::TutorialID id, StatusType status);

        // Finished, with the name of the tutorial step's result (Passed, Skipped) as the status.
        template <class TResult>
        requires(std::is_enum_v<TResult> && !std::is_same_v<TResult, StatusType>)
            TutorialEvent(Korvane::Orlath::Tutorial::TutorialID id, TResult result)
            : TutorialEvent(id, StatusType::Finished, Korvane::Utilities::EnumExtensions::ToString(result))
        {
        }

        Korvane::Orlath::Tutorial::TutorialID ID() const { return _id; }
        StatusType Status() const { return _status; }
        // The step's result by name; none for the first constructor.
        const std::optional<std::string>& Result() const { return _result; }

    private:
        // Takes the result already as text, so one body serves every result enum.
        TutorialEvent(Korvane::Orlath::Tutorial::TutorialID id, StatusType status, std::optional<std::string> result);

        Korvane::Orlath::Tutorial::TutorialID _id;
        StatusType _status;
        std::optional<std::string> _result;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::TutorialEvent::StatusType>
{
    using E = Korvane::Orlath::Analytics::Events::TutorialEvent::StatusType;
    // These names are what the status parameter carries when an event has no result.
    static constexpr EnumMember<E> Members[] = {{E::Opened, "Opened"}, {E::Finished, "Finished"}};
};
