#pragma once

#include <string_view>
#include <vector>

#include "utilities/KeyValue.h"

namespace Korvane::Puzzles
{
    // One saved property of a state type: its key in the record, how it is written, and how
    // it is read back (Read throws when the value does not convert).
    template <typename TState>
    struct SavedProperty
    {
        std::string_view Name;
        Utilities::KeyValue (*Write)(const TState& state);
        void (*Read)(TState& state, const Utilities::KeyValue& value);
    };

    namespace PuzzleStateUtils
    {
        // The saved properties of a state type in record order: its own, then the inherited
        // ones (ending with "Cells"). Each state type keeps one table for the whole process.
        template <typename TState>
        const std::vector<SavedProperty<TState>>& GetProperties()
        {
            return TState::SavedProperties();
        }
    }
}
