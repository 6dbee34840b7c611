/*
 * Replaces, reads and sets aside whole files through POSIX calls, reporting failures by return
 * value and log. A write goes through a temporary file in a strict order: write, sync, close,
 * rename, then sync of the folder; a failure up to the rename removes the temporary file and
 * leaves the old one as it was. Reading checks the kind and size on the open descriptor, so the
 * checks and the bytes belong to the same file. No state is kept between calls.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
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
            // One write may take only part of the data, so the loop goes on from where it stopped;
            // a call interrupted by a signal is simply repeated.
            while (left > 0)
            {
                ssize_t written = ::write(fd, data, left);
                if (written < 0)
                {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                data += written;
                left -= static_cast<std::size_t>(written);
            }
            return true;
        }

        // A rename is a change to the folder, so the folder needs its own flush to survive a power
        // cut. Failure is ignored because the new file is already in place by then.
        void SyncFolder(const fs::path& folder)
        {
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
        // Not looked at afterwards: a folder that could not be created makes mkostemp fail below,
        // and that is what gets reported.
        std::error_code error;
        if (path.has_parent_path())
            fs::create_directories(path.parent_path(), error);
        const auto fail = [&path](const char* stage, int number) {
            Log::Error("Can't write " + path.string() + " (" + stage + "): " + std::strerror(number));
            return false;
        };
        // A name of its own ("name.a1B2c3"), so that two writers of one file never share a
        // temporary file; no longer than the ".corrupt" name of a file kept aside.
        std::string temporary = path.string() + ".XXXXXX";
        // Replaces the X's inside the string, so temporary holds the real name from here on.
        // Staying in the target's folder keeps the later rename within one file system, which it
        // needs to be atomic.
        int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return fail("create", errno);
        const auto discard = [&](const char* stage, int number) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return fail(stage, number);
        };
        // mkostemp creates the file readable by its owner only; the mode is widened before the
        // file takes the final name.
        if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, contents))
        {
            // Saved first, since close may overwrite errno.
            const int number = errno;
            ::close(fd);
            return discard("write", number);
        }
        // Must come before the rename, or a crash could leave the final name pointing at data that
        // never reached the disk.
        if (::fsync(fd) != 0)
        {
            const int number = errno;
            ::close(fd);
            return discard("sync", number);
        }
        if (::close(fd) != 0)
            return discard("close", errno);
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            return discard("rename", errno);
        SyncFolder(path.parent_path());
        return true;
    }

    std::optional<std::string> AtomicFile::Read(const fs::path& path, std::size_t limit, std::string* problem)
    {
        // Not blocking: a pipe in place of the file is refused below rather than waited on.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            return std::nullopt;
        // The only place that fills problem. A missing file returned earlier without touching it,
        // which lets a caller tell "absent" from "unreadable".
        const auto refuse = [&](std::string why) -> std::optional<std::string> {
            if (fd >= 0)
                ::close(fd);
            Log::Error("Can't read " + path.string() + ": " + why);
            if (problem)
                *problem = std::move(why);
            return std::nullopt;
        };
        if (fd < 0)
            return refuse(std::strerror(errno));
        struct stat info
        {
        };
        // The error text is built before refuse closes the descriptor, so the close can't change
        // the cause.
        if (::fstat(fd, &info) != 0)
            return refuse(std::strerror(errno));
        if (S_ISDIR(info.st_mode))
            return refuse("it is a folder");
        if (!S_ISREG(info.st_mode))
            return refuse("it is not a regular file");
        const auto tooLarge = "it is larger than " + std::to_string(limit) + " bytes";
        if (static_cast<std::uintmax_t>(info.st_size) > limit)
            return refuse(tooLarge);
        std::string text;
        // The reported size is only a first guess; the end is reached when read returns 0. For a
        // 10-byte file, the first read fills the buffer, it grows to 4096, the next read gives 0,
        // and the text is cut back to 10.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t used = 0;
        while (true)
        {
            // One byte more than the limit shows a file that grew while it was read.
            if (used == text.size())
                text.resize(std::min(limit + 1, std::max<std::size_t>(used * 2, 4096)));
            const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return refuse(std::strerror(errno));
            if (got == 0)
                break;
            used += static_cast<std::size_t>(got);
            if (used > limit)
                return refuse(tooLarge);
        }
        ::close(fd);
        text.resize(used);
        return text;
    }

    std::optional<fs::path> AtomicFile::KeepAside(const fs::path& path, std::string_view reason)
    {
        fs::path aside = path;
        aside += ".corrupt";
        std::error_code error;
        // Looks for the first free name, because rename would silently replace an earlier kept
        // file. With ".corrupt" and ".corrupt1" taken, the result is ".corrupt2".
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
