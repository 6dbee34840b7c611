#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    // Files that are never left half-written: the text goes to a temporary file in the same
    // folder, is flushed to the disk, and then renamed over the old file, so a reader finds
    // the old contents or the new ones.
    class AtomicFile
    {
    public:
        // Creates the folder when needed. Returns false (and logs) when the disk refuses.
        static bool Write(const std::filesystem::path& path, std::string_view contents);
        // The whole file, or nothing when it does not exist or cannot be read.
        static std::optional<std::string> Read(const std::filesystem::path& path);
        // Moves a file that does not parse out of the way ("name.corrupt", then ".corrupt1",
        // ...) and reports it in the log; returns the new path, or nothing (also reported) when
        // the file could not be moved.
        static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                              std::string_view reason);
    };
}
