/*
 * Finds a text by name in up to two folders. The name is checked first, so no path is built from a
 * refused one, and the first candidate that exists decides the result, even if reading it fails.
 */
#include "platform/storage/ResourceStore.h"

#include "platform/storage/AtomicFile.h"

namespace Platform
{
    bool ResourceStore::IsSafeName(std::string_view name)
    {
        if (name.empty() || name.front() == '/' || name.back() == '/')
            return false;
        for (char c : name)
        {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == '/';
            if (!ok)
                return false;
        }
        // Each part between slashes is judged by itself: "a/../b" yields "a", then "..", and is
        // refused, while "a..b" is a single part and passes.
        std::size_t start = 0;
        while (start <= name.size())
        {
            std::size_t end = name.find('/', start);
            if (end == std::string_view::npos)
                end = name.size();
            auto part = name.substr(start, end - start);
            if (part.empty() || part == "." || part == "..")
                return false;
            // After the last part, end is the name's size, so start passes it and the loop stops.
            start = end + 1;
        }
        return true;
    }

    std::optional<std::string> ResourceStore::LoadText(std::string_view name) const
    {
        if (!IsSafeName(name))
            return std::nullopt;
        // The folder is the outer loop, so a bare name in the first folder wins over a ".json" in
        // the second.
        for (const std::filesystem::path* folder : {&_folder, &_generated})
        {
            if (folder->empty())
                continue;
            for (const char* extension : {".json", ".txt", ""})
            {
                auto path = *folder / (std::string(name) + extension);
                // Anything by that name is read, so that a folder or a device in its place is
                // refused with a log line rather than taken for a missing resource.
                std::error_code error;
                if (std::filesystem::exists(path, error))
                    return AtomicFile::Read(path);
            }
        }
        return std::nullopt;
    }
}
