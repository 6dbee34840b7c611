/*
 * Loads the player's saved sections from one file each, changes them in memory and writes them
 * back through ProfileWriter. An update edits its section and then calls Changed, which raises the
 * section's Revision and the event; the disk is touched only by loading, by a save or by a grant.
 * Save writes at once, or just notes the request while a hold is open, and EndHold then makes the
 * one save. Background saving picks sections by Revision, so a change that bypasses Changed has to
 * raise it by hand.
 */
#include "services/UserProfile.h"

#include "platform/storage/AtomicFile.h"
#include "platform/log/Log.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Korvane::Orlath::Profile
{
    using Korvane::Puzzles::Numbers::NumbersState;
    using Platform::AtomicFile;

    namespace
    {
        // Whether the file's object holds any key the section writes.
        bool HoldsAKeyOf(const ProfileSection& section, const SectionJson& object)
        {
            // Writing the section as it stands, before anything is read into it, yields its key
            // names without a separate list.
            const SectionJson keys = section.Write();
            for (auto it = keys.begin(); it != keys.end(); ++it)
                if (object.contains(it.key()))
                    return true;
            return false;
        }

        std::string Join(const std::vector<std::string>& parts)
        {
            // Two parts "a" and "b" become "a; b"; a single part gets no separator.
            std::string text;
            for (const auto& part : parts)
                text += (text.empty() ? "" : "; ") + part;
            return text;
        }
    }

    // The directory is copied before it is moved into the writer, because _directory is declared
    // ahead of _writer; swapping the two members would copy an emptied path.
    UserProfile::UserProfile(std::filesystem::path directory) : _directory(directory), _writer(std::move(directory))
    {
    }

    std::filesystem::path UserProfile::GetSectionPath(const std::filesystem::path& rootFolder, std::string_view section)
    {
        return rootFolder / (std::string(section) + ".json");
    }

    // Three outcomes: no file gives a section from the configuration, an unusable file is set
    // aside and replaced the same way, and a usable one is read, with the values that fail
    // reported.
    template <class T>
    void UserProfile::LoadSection(T& section, const Configs::ProfileConfig& config)
    {
        const auto path = GetSectionPath(_directory, T::Name);
        // With an error code the check does not throw.
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        std::string problem;
        const auto text = exists ? AtomicFile::Read(path, SectionReadLimit, &problem) : std::nullopt;
        const auto parsed = text ? Korvane::Utilities::JsonRead::ParseOrdered(*text) : std::nullopt;

        if (!exists)
        {
            section.LoadFromConfig(config);
        }
        else if (!parsed || !parsed->is_object() || !HoldsAKeyOf(section, *parsed))
        {
            // The reason is that of the first step that failed, tested in the order of the steps:
            // reading, parsing, being an object, having a known key.
            SetAside(T::Name, path,
                     !text                  ? (problem.empty() ? std::string("it can't be read") : problem)
                     : !parsed              ? std::string("it is not JSON")
                     : !parsed->is_object() ? std::string("it holds no section")
                                            : std::string("it holds none of the section's keys"));
            section.LoadFromConfig(config);
        }
        else
        {
            SectionReader reader(*parsed);
            section.Read(reader);
            // A file read without problems is remembered as the text on disk, so saving the same
            // content again needs no write.
            if (reader.Problems().empty())
                _writer.Remember(T::Name, *text);
            else
                // What could be read is kept and written again at once; the file as it was
                // stays aside.
                SetAside(T::Name, path, "some of it can't be read (" + Join(reader.Problems()) + ")");
        }
        // Runs on every path and before the write below, so that what it changes is part of the
        // text written.
        section.SectionLoaded(config);
        // Replaces a file that was moved aside. A section that had no file waits for the next
        // save, and one whose damaged file could not be moved is left alone.
        if (exists && !_writer.Knows(T::Name) && !_writer.IsHeldAside(T::Name))
            WriteSection(T::Name, section);
    }

    void UserProfile::SetAside(std::string_view name, const std::filesystem::path& path, std::string reason)
    {
        // The reason is still needed if the move fails, so it is given away only in the second
        // call.
        if (!AtomicFile::KeepAside(path, reason))
            _writer.HoldAside(name, std::move(reason));
    }

    std::unique_ptr<UserProfile> UserProfile::LoadUser(const Configs::ProfileConfig& config,
                                                       const std::filesystem::path& folder, bool indentedFiles)
    {
        auto profile = std::make_unique<UserProfile>(folder);
        // Has to come before the sections load, since loading may already write one back.
        profile->SetIndentedFiles(indentedFiles);
        profile->LoadSection(profile->_general, config);
        profile->LoadSection(profile->_settings, config);
        profile->LoadSection(profile->_puzzle, config);
        profile->LoadSection(profile->_tutorial, config);
        return profile;
    }

    void UserProfile::WriteSection(std::string_view name, const ProfileSection& section)
    {
        _writer.Write(name, section, _indented ? 2 : -1);
    }

    void UserProfile::Save()
    {
        if (_holdSaves > 0)
        {
            // However many saves are asked for during a hold, this one flag stands for them all.
            _saveHeld = true;
            return;
        }
        SaveNow();
    }

    void UserProfile::SaveNow()
    {
        const int indent = _indented ? 2 : -1;
        if (_background)
        {
            // Only the sections whose revision is not on disk yet are copied and written.
            ProfileWriter::Sections changed;
            // A template so that each section is copied as its own type and not as the base; the
            // writer works on that copy while the game goes on changing the original.
            auto add = [&]<class T>(const T& section) {
                if (!_writer.IsWritten(T::Name, section.Revision, indent))
                    changed.emplace_back(T::Name, std::make_shared<const T>(section));
            };
            add(_general);
            add(_settings);
            add(_puzzle);
            add(_tutorial);
            if (!changed.empty())
                _writer.WriteInBackground(std::move(changed), indent);
            return;
        }
        // Without background saving all four go to the writer, which compares their text itself.
        _writer.Write(Sections::GeneralSection::Name, _general, indent);
        _writer.Write(Sections::SettingsSection::Name, _settings, indent);
        _writer.Write(Sections::PuzzleSection::Name, _puzzle, indent);
        _writer.Write(Sections::TutorialSection::Name, _tutorial, indent);
    }

    void UserProfile::SetBackgroundSaving(bool enabled)
    {
        _background = enabled;
        // Waits for the queued writes, so that none is still under way when saves go directly to
        // disk again.
        if (!enabled)
            _writer.Flush();
    }

    bool UserProfile::Flush()
    {
        return _writer.Flush();
    }

    bool UserProfile::IsTransactionGranted(std::string_view transactionId) const
    {
        // Matches the whole id, case included, by a linear search.
        return std::ranges::find(_general.GrantedTransactions, transactionId) != _general.GrantedTransactions.end();
    }

    void UserProfile::ChangeTogether(const std::function<void()>& changes)
    {
        // A count and not a flag, so that calls can nest: an inner call goes from 2 to 1 and saves
        // nothing, and the outer one reaches 0 and saves.
        ++_holdSaves;
        try
        {
            changes();
        }
        catch (...)
        {
            // Without this a throw would leave the count above 0 and hold back every later Save.
            // Changes made before the throw stay in memory.
            EndHold();
            throw;
        }
        EndHold();
    }

    void UserProfile::EndHold()
    {
        // The flag is read and cleared only at 0, so a hold during which no save was asked for
        // ends without one.
        if (--_holdSaves == 0 && std::exchange(_saveHeld, false))
            SaveNow();
    }

    // Does not ask IsTransactionGranted, so that check is left to the caller.
    bool UserProfile::GrantTransaction(const std::string& transactionId, const std::function<void()>& grant)
    {
        // The grant's own saves are dropped: its changes are saved by the write below, which
        // is made even inside ChangeTogether.
        auto endHold = [this] {
            // Inside ChangeTogether the count only drops from 2 to 1, so the flag stays and the
            // outer hold still makes its save.
            if (--_holdSaves == 0)
                _saveHeld = false;
        };
        ++_holdSaves;
        try
        {
            grant();
        }
        catch (...)
        {
            endHold();
            throw;
        }
        endHold();
        // Recorded only once grant has returned, so a grant that threw can be tried again.
        _general.RecordGranted(transactionId);
        // Raised by hand because Changed is not called here; background saving would otherwise
        // have no new revision to go by.
        ++_general.Revision;
        // Calls SaveNow and not Save, which would only note the request while an outer hold is
        // open.
        SaveNow();
        return Flush();
    }

    void UserProfile::Changed(ProfileSection& section)
    {
        // Raised before the event, so that a listener that saves already finds the section
        // changed.
        ++section.Revision;
        _onProfileChanged.Raise(*this);
    }

    // Leaves out the revision, since the run-only section is not among those SaveNow writes.
    void UserProfile::Changed(Sections::RuntimeSection&)
    {
        _onProfileChanged.Raise(*this);
    }

    std::chrono::sys_time<UserProfile::Ticks> UserProfile::LastPurchase() const
    {
        // The stored value counts from the year 1, the result from 1970: a stored
        // 621355968000000000 gives 1970-01-01, and 864000000000 ticks more give the day after.
        return std::chrono::sys_time<Ticks>(Ticks(_general.LastPurchase - UnixEpochTicks));
    }

    std::int32_t UserProfile::GetBoosterCount(BoosterType type) const
    {
        const std::int32_t* count = _general.Boosters.Find(type);
        return count ? *count : 0;
    }

    // Changes memory and raises the event but does not call Save, like the other Update
    // operations.
    void UserProfile::UpdateSoundState(bool enabled)
    {
        _settings.IsSoundEnabled = enabled;
        Changed(_settings);
    }

    void UserProfile::UpdateMusicState(bool enabled)
    {
        _settings.IsMusicEnabled = enabled;
        Changed(_settings);
    }

    void UserProfile::UpdateVibrationState(bool enabled)
    {
        _settings.IsVibrationEnabled = enabled;
        Changed(_settings);
    }

    void UserProfile::UpdateEnvironment(Quorvex::Environment environment)
    {
        _settings.Environment = environment;
        Changed(_settings);
    }

    void UserProfile::UpdateNoAdsTapped(bool tapped)
    {
        _runtime.NoAdsTapped = tapped;
        Changed(_runtime);
    }

    void UserProfile::IncreaseCurrentLevel()
    {
        // At 2147483647 the level stays put, since one more would overflow; the event is raised
        // all the same.
        if (_general.CurrentLevel < std::numeric_limits<std::int32_t>::max())
            ++_general.CurrentLevel;
        Changed(_general);
    }

    void UserProfile::ConsumeBooster(BoosterType type)
    {
        // Points at the stored count, so the decrement below changes the entry in place. A type
        // without an entry is treated like a count of 0.
        std::int32_t* count = _general.Boosters.Find(type);
        if (count == nullptr || *count <= 0)
            throw Korvane::Utilities::InvalidOperationException(
                "Player doesn't have booster '" + Korvane::Utilities::EnumExtensions::ToString(type) + "' to use");
        --*count;
        Changed(_general);
    }

    void UserProfile::AddBooster(BoosterType type, std::int32_t count)
    {
        // Added in 64 bits so that the sum can't overflow before it is clamped: 2147483647 + 1
        // stays 2147483647, and 2 + (-5) becomes 0.
        const std::int64_t sum = std::int64_t{GetBoosterCount(type)} + count;
        _general.Boosters.Set(type, static_cast<std::int32_t>(
                                        std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max())));
        Changed(_general);
    }

    void UserProfile::UpdateNoAds(bool noAds)
    {
        _general.NoAds = noAds;
        Changed(_general);
    }

    void UserProfile::UpdateInAppStatus(Quorvex::InAppStatus status)
    {
        _general.InAppStatus = status;
        Changed(_general);
    }

    void UserProfile::UpdatePuzzleSate(std::shared_ptr<const NumbersState> state, std::optional<History> history)
    {
        // Compared before the state is moved away below; without a state the best score is left
        // alone.
        if (state && state->Score() > _general.BestScore)
        {
            _general.BestScore = state->Score();
            // The best score lives in the general section, while Changed below raises only the
            // puzzle's revision. One event covers both.
            ++_general.Revision;
        }
        _puzzle.State = std::move(state);
        _puzzle.History = std::move(history);
        Changed(_puzzle);
    }

    void UserProfile::UpdateLastMaxTile(std::int32_t maxCreatedId)
    {
        _puzzle.LastMaxCreatedId = maxCreatedId;
        Changed(_puzzle);
    }

    void UserProfile::SetTutorialPassed(Tutorial::TutorialID id)
    {
        _tutorial.FinishedTutorials.Add(id);
        Changed(_tutorial);
    }

    void UserProfile::ResetTutorial()
    {
        _tutorial.FinishedTutorials.Clear();
        Changed(_tutorial);
    }

    void UserProfile::UpdateLastPurchase()
    {
        // Cuts the clock's time to whole 100 ns ticks; adding the epoch offset then reverses what
        // LastPurchase subtracts.
        const auto now = std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
        _general.LastPurchase = now.time_since_epoch().count() + UnixEpochTicks;
        Changed(_general);
    }
}
