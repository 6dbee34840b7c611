#pragma once

namespace Korvane::Orlath::Profile::Sections
{
    // What the profile keeps for this run only; never saved.
    struct RuntimeSection
    {
        // The player tapped the no-ads offer in this run.
        bool NoAdsTapped = false;
    };
}
