#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    // Files that are never left half-written: the text goes to a temporary file of its own in
    // the same folder, is flushed to the disk, and then renamed over the old file, so a reader
    // finds the old contents or the new ones.
    class AtomicFile
    {
    public:
        // The bound of a read that names none.
        static constexpr std::size_t DefaultReadLimit = std::size_t{16} << 20;

        // Creates the folder when needed. Returns false (and logs the stage that failed) when
        // the disk refuses.
        static bool Write(const std::filesystem::path& path, std::string_view contents);
        // The whole file; nothing when it does not exist, and nothing (logged, with the cause in
        // problem when given) when it is no regular file, is larger than limit bytes or can't
        // be read. Nothing is read whole before its size is known to be within the limit.
        static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t limit = DefaultReadLimit,
                                               std::string* problem = nullptr);
        // Moves a file that does not parse out of the way ("name.corrupt", then ".corrupt1",
        // ...) and reports it in the log; returns the new path, or nothing (also reported) when
        // the file could not be moved.
        static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                              std::string_view reason);
    };
}
