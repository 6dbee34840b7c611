#pragma once

#include "platform/storage/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace Platform
{
    // The preference store of the data folder, opened (and read) on first use.
    class Preferences
    {
    public:
        explicit Preferences(std::filesystem::path dataFolder) : _folder(std::move(dataFolder)) {}

        // Throws InvalidOperationException when no data folder is set.
        PreferenceStore& Store();

    private:
        std::filesystem::path _folder;
        std::unique_ptr<PreferenceStore> _store;
    };
}
