#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    // Text resources by name from the assets folder, then from the folder of generated
    // resources when there is one: "BuildInfo" is "BuildInfo.json" (or ".txt", or the bare
    // name). Names are paths inside the folder made of letters, digits, '_', '-', '.' and '/';
    // anything else, and "..", finds nothing.
    class ResourceStore
    {
    public:
        explicit ResourceStore(std::filesystem::path folder, std::filesystem::path generated = {})
            : _folder(std::move(folder)), _generated(std::move(generated))
        {
        }

        std::optional<std::string> LoadText(std::string_view name) const;
        const std::filesystem::path& Folder() const { return _folder; }

        static bool IsSafeName(std::string_view name);

    private:
        std::filesystem::path _folder;
        std::filesystem::path _generated;
    };
}
