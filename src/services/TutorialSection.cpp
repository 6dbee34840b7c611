/*
 * Saves the finished tutorials as an array of numbers and reads them back, reporting what does not
 * fit.
 */
#include "services/TutorialSection.h"

namespace Korvane::Orlath::Profile::Sections
{
    SectionJson TutorialSection::Write() const
    {
        // Starts as an array so that an empty set is written as [] and not as null; ShrinkGroup
        // and UnfreezeCell give [1,4].
        SectionJson ids = SectionJson::array();
        for (Tutorial::TutorialID id : FinishedTutorials)
            ids.push_back(static_cast<std::int32_t>(id));
        SectionJson object = SectionJson::object();
        object["FinishedTutorials"] = std::move(ids);
        return object;
    }

    void TutorialSection::Read(SectionReader& reader)
    {
        const SectionJson* ids = reader.Find("FinishedTutorials");
        // A missing or null entry is no problem: the set stays as it was.
        if (ids == nullptr || ids->is_null())
            return;
        if (!ids->is_array())
        {
            reader.Problem("FinishedTutorials", "not an array");
            return;
        }
        for (std::size_t i = 0; i < ids->size(); ++i)
        {
            // A bad entry is reported by its index and skipped, so the ids around it are kept.
            if (auto id = Korvane::Utilities::JsonRead::ToInteger<std::int32_t>((*ids)[i]))
                FinishedTutorials.Add(static_cast<Tutorial::TutorialID>(*id));
            else
                reader.Problem("FinishedTutorials[" + std::to_string(i) + "]", "not a tutorial id");
        }
    }
}
