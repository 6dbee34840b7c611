/*
 * Writes profile sections to their files, on the caller's thread or on a thread started at the
 * first background write; both ways end in WriteNow. Two locks split the work: _queue guards the
 * pending job and the busy and stop flags, _files guards the record of what each file holds. Run
 * releases _queue before it takes _files, so new work can be queued while the disk is busy. _idle
 * tells Flush when no job is waiting or being written.
 */
#include "services/ProfileWriter.h"

#include "platform/storage/AtomicFile.h"
#include "services/UserProfile.h"

namespace Korvane::Orlath::Profile
{
    ProfileWriter::~ProfileWriter()
    {
        // Flushing first leaves nothing pending when _stop is set. The flag changes under _queue,
        // so a thread about to wait cannot miss the wake-up.
        Flush();
        {
            std::lock_guard lock(_queue);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable())
        {
            _thread.join();
        }
    }

    void ProfileWriter::Remember(std::string_view name, std::string text)
    {
        std::lock_guard lock(_files);
        _written.insert_or_assign(std::string(name), std::move(text));
    }

    bool ProfileWriter::Knows(std::string_view name)
    {
        std::lock_guard lock(_files);
        return _written.contains(name);
    }

    void ProfileWriter::HoldAside(std::string_view name, std::string reason)
    {
        std::lock_guard lock(_files);
        _heldAside.insert_or_assign(std::string(name), std::move(reason));
        // With the old revision still on record, WriteNow would return early for an unchanged
        // section and not try to move the file.
        if (const auto written = _writtenRevision.find(name); written != _writtenRevision.end())
            _writtenRevision.erase(written);
    }

    bool ProfileWriter::IsWritten(std::string_view name, std::uint64_t revision, int indent)
    {
        std::lock_guard lock(_files);
        const auto written = _writtenRevision.find(name);
        // The indent counts too: revision 7 written compact (-1) does not answer for revision 7
        // with indent 2.
        return written != _writtenRevision.end() && written->second == std::pair{revision, indent};
    }

    bool ProfileWriter::IsHeldAside(std::string_view name)
    {
        std::lock_guard lock(_files);
        return _heldAside.contains(name);
    }

    void ProfileWriter::Write(std::string_view name, const ProfileSection& section, int indent)
    {
        // Must come before the lock: the writing thread needs _files to finish, so waiting while
        // holding it would deadlock.
        Flush();
        std::lock_guard lock(_files);
        WriteNow(name, section, indent);
    }

    // The caller holds _files.
    void ProfileWriter::WriteNow(std::string_view name, const ProfileSection& section, int indent)
    {
        // What the file holds is known by its revision: that text is not built again.
        const std::pair revision{section.Revision, indent};
        if (const auto known = _writtenRevision.find(name);
            known != _writtenRevision.end() && known->second == revision)
            return;

        std::string text = section.Text(indent);
        const auto written = _written.find(name);
        // A new revision can give the old text, as when a value is changed and changed back; then
        // only the revision is noted.
        if (written != _written.end() && written->second == text)
        {
            _failed.erase(std::string(name));
            _writtenRevision.insert_or_assign(std::string(name), revision);
            return;
        }
        const auto path = UserProfile::GetSectionPath(_directory, name);
        // A file that could not be read is never written over: it goes aside first.
        if (const auto held = _heldAside.find(name); held != _heldAside.end())
        {
            std::error_code error;
            // An error while asking counts as present, so the file is not overwritten on a guess.
            const bool present = std::filesystem::exists(path, error) || error;
            if (present && !Platform::AtomicFile::KeepAside(path, held->second))
            {
                // The hold stays in place, so the next write tries to move the file again.
                _failed.insert(std::string(name));
                return;
            }
            _heldAside.erase(held);
        }
        // A failed write is logged by the file layer and tried again at the next write.
        if (Platform::AtomicFile::Write(path, text))
        {
            _written.insert_or_assign(std::string(name), std::move(text));
            _failed.erase(std::string(name));
            _writtenRevision.insert_or_assign(std::string(name), revision);
        }
        else
        {
            _failed.insert(std::string(name));
        }
    }

    void ProfileWriter::WriteInBackground(Sections sections, int indent)
    {
        {
            std::lock_guard lock(_queue);
            // Replaces a waiting job whole, without merging: a section found only in the old job
            // is dropped with it, so each call has to pass everything still unwritten.
            _pending = Job{std::move(sections), indent};
            if (!_thread.joinable())
            {
                _thread = std::thread([this] { Run(); });
            }
        }
        _wake.notify_one();
    }

    bool ProfileWriter::Flush()
    {
        {
            std::unique_lock lock(_queue);
            // Both tests are needed: _pending is already empty while Run writes the job it took.
            _idle.wait(lock, [this] { return !_pending && !_busy; });
        }
        std::lock_guard files(_files);
        return _failed.empty();
    }

    void ProfileWriter::Run()
    {
        std::unique_lock lock(_queue);
        while (true)
        {
            _wake.wait(lock, [this] { return _pending || _stop; });
            if (!_pending)
            {
                return;
            }
            Job job = std::move(*_pending);
            _pending.reset();
            // Set before _queue is released, so Flush cannot mistake a job just taken for an idle
            // writer.
            _busy = true;
            lock.unlock();
            {
                std::lock_guard files(_files);
                for (const auto& [name, section] : job.Parts)
                {
                    WriteNow(name, *section, job.Indent);
                }
            }
            lock.lock();
            _busy = false;
            if (!_pending)
            {
                _idle.notify_all();
            }
        }
    }
}
