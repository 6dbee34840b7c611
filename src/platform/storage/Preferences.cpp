/*
 * Opens the preference store on the first call and hands back that same one afterwards; an empty
 * folder throws before anything is created.
 */
#include "platform/storage/Preferences.h"

#include "utilities/Exceptions.h"

namespace Platform
{
    PreferenceStore& Preferences::Store()
    {
        if (!_store)
        {
            if (_folder.empty())
                throw Korvane::Utilities::InvalidOperationException("No persistent data folder is set");
            _store = std::make_unique<PreferenceStore>(_folder);
        }
        return *_store;
    }
}
