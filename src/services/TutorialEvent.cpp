/*
 * Builds the tutorial event, with the tutorial's name as its stage and the result, or else the
 * status, as its status.
 */
#include "services/TutorialEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    using Korvane::Utilities::EnumExtensions::ToString;

    TutorialEvent::TutorialEvent(Korvane::Orlath::Tutorial::TutorialID id, StatusType status)
        : TutorialEvent(id, status, std::nullopt)
    {
    }

    TutorialEvent::TutorialEvent(Korvane::Orlath::Tutorial::TutorialID id, StatusType status,
                                 std::optional<std::string> result)
        : _id(id), _status(status), _result(std::move(result))
    {
        NameAs<TutorialEvent>();
        AddParam(StageParam, ToString(_id));
        // ShrinkGroup finished with Passed sends Passed, not Finished; without a result, Opened
        // sends Opened.
        AddParam(StatusParam, _result ? *_result : ToString(_status));
    }
}
