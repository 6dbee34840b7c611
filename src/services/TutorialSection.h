/*
 * Keeps the set of finished tutorials as a profile section; its name is also the file name, and
 * the set is open to UserProfile.
 */
#pragma once

#include "services/ProfileSection.h"
#include "services/TutorialID.h"
#include "utilities/OrderedSet.h"

namespace Korvane::Orlath::Profile::Sections
{
    class TutorialSection final : public ProfileSection
    {
    public:
        static constexpr const char* Name = "TutorialSection";

        Korvane::Utilities::OrderedSet<Tutorial::TutorialID> FinishedTutorials;

        SectionJson Write() const override;
        void Read(SectionReader& reader) override;
    };
}
