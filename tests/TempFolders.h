#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace TestSupport
{
    // The folders FreshTempFolder made, removed when the test program ends. Made before main,
    // so it goes after every static made during the tests (a late write can't bring one back).
    struct MadeFolders
    {
        std::vector<std::filesystem::path> Folders;
        ~MadeFolders()
        {
            for (const auto& folder : Folders)
            {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        }
    };
    inline MadeFolders madeFolders;

    // A new, empty path in the temporary folder ("numbers-<kind>-<pid>-<n>"), removed with
    // everything in it when the test program ends, so that no run leaves folders behind.
    inline std::filesystem::path FreshTempFolder(const std::string& kind)
    {
        static int count = 0;
        auto folder = std::filesystem::temp_directory_path() /
                      ("numbers-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(folder);
        madeFolders.Folders.push_back(folder);
        return folder;
    }
}
