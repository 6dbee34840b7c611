/*
 * Replaces files through a temporary sibling, reads them back whole, and renames unusable ones out
 * of the way. Write reports failure as false, the other two as an empty optional.
 */
#include "platform/engine/AtomicFile.h"

#include "platform/engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform
{
    namespace fs = std::filesystem;

    namespace
    {
        bool WriteAll(int fd, std::string_view contents)
        {
            const char* data = contents.data();
            std::size_t left = contents.size();
            while (left > 0)
            {
                // A write may take fewer bytes than asked: with 10 left and 4 taken, the loop goes
                // on with the last 6.
                ssize_t written = ::write(fd, data, left);
                if (written < 0)
                {
                    // A signal interrupted the call before it wrote anything, so the same bytes
                    // are tried again.
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                data += written;
                left -= static_cast<std::size_t>(written);
            }
            return true;
        }

        void SyncFolder(const fs::path& folder)
        {
            // The new name is stored in the folder, so the folder needs its own sync for the
            // rename to survive a power cut. An empty path stands for the working directory.
            int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd >= 0)
            {
                ::fsync(fd);
                ::close(fd);
            }
        }
    }

    bool AtomicFile::Write(const fs::path& path, std::string_view contents)
    {
        std::error_code error;
        if (path.has_parent_path())
            fs::create_directories(path.parent_path(), error);
        fs::path temporary = path;
        temporary += ".tmp";
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            Log::Error("Can't write " + path.string() + ": " + std::strerror(errno));
            return false;
        }
        // The contents must reach the disk before the rename, or a crash could leave the final
        // name on incomplete data.
        bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
        int savedErrno = errno;
        // The close stands first so that the descriptor is released even when writing failed.
        ok = (::close(fd) == 0) && ok;
        if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0)
        {
            Log::Error("Can't write " + path.string() + ": " + std::strerror(ok ? errno : savedErrno));
            fs::remove(temporary, error);
            return false;
        }
        SyncFolder(path.parent_path());
        return true;
    }

    std::optional<std::string> AtomicFile::Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        // An empty file sets the fail bit on text, not on in, so it is returned as an empty
        // string.
        text << in.rdbuf();
        if (in.bad())
            return std::nullopt;
        return text.str();
    }

    std::optional<fs::path> AtomicFile::KeepAside(const fs::path& path, std::string_view reason)
    {
        fs::path aside = path;
        aside += ".corrupt";
        std::error_code error;
        // Earlier copies are kept: if "a.corrupt" exists, "a.corrupt1" is tried, then
        // "a.corrupt2".
        for (int n = 1; fs::exists(aside, error); ++n)
        {
            aside = path;
            aside += ".corrupt" + std::to_string(n);
        }
        fs::rename(path, aside, error);
        if (error)
        {
            Log::Error("Can't keep " + path.string() + " aside (" + error.message() + "): " + std::string(reason));
            return std::nullopt;
        }
        Log::Error("Kept " + path.string() + " aside as " + aside.filename().string() + ": " + std::string(reason));
        return aside;
    }
}
