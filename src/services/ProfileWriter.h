#pragma once

#include "services/ProfileSection.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Korvane::Orlath::Profile
{
    // Writes the section files of one profile folder: a section is written only when its text
    // differs from what its file holds, atomically, and the text of a revision already on disk
    // is not built again; a failed write is logged and tried again
    // at the next write. Writes may also go to a thread of its own, so that the game's frame
    // does not wait for the text and the disk: they are done in the order they came, and a
    // write still waiting when a newer one comes is replaced by it.
    class ProfileWriter
    {
    public:
        using Sections = std::vector<std::pair<std::string, std::shared_ptr<const ProfileSection>>>;

        explicit ProfileWriter(std::filesystem::path directory) : _directory(std::move(directory)) {}
        // Finishes what is waiting.
        ~ProfileWriter();
        ProfileWriter(const ProfileWriter&) = delete;
        ProfileWriter& operator=(const ProfileWriter&) = delete;

        // Writes now, after what is waiting. `indent` as for the JSON text (-1: compact).
        void Write(std::string_view name, const ProfileSection& section, int indent);
        // Writes the copies on the writing thread.
        void WriteInBackground(Sections sections, int indent);
        // Returns when nothing waits and nothing is being written: true when every section
        // written so far is on disk as last asked, false while a write has failed (or is held
        // back by a file set aside).
        bool Flush();

        // Whether the section's revision is on disk as written with `indent`.
        bool IsWritten(std::string_view name, std::uint64_t revision, int indent);

        // What a file holds as read, so that the same text is not written again.
        void Remember(std::string_view name, std::string text);
        bool Knows(std::string_view name);
        // A file that could not be read and could not be moved aside: its section is not
        // written over it until it has been moved.
        void HoldAside(std::string_view name, std::string reason);
        bool IsHeldAside(std::string_view name);

    private:
        struct Job
        {
            Sections Parts;
            int Indent = -1;
        };

        void WriteNow(std::string_view name, const ProfileSection& section, int indent);
        void Run();

        std::filesystem::path _directory;
        // Held while a file is compared and written.
        std::mutex _files;
        std::map<std::string, std::string, std::less<>> _written;
        // The revision and indent of each section whose file holds its text.
        std::map<std::string, std::pair<std::uint64_t, int>, std::less<>> _writtenRevision;
        std::map<std::string, std::string, std::less<>> _heldAside;
        // Sections whose last write did not reach the disk.
        std::set<std::string, std::less<>> _failed;

        std::mutex _queue;
        std::condition_variable _wake;
        std::condition_variable _idle;
        std::optional<Job> _pending;
        bool _busy = false;
        bool _stop = false;
        std::thread _thread;
    };
}
