#pragma once

#include "platform/reactive/Event.h"
#include "services/BoosterType.h"
#include "services/GeneralSection.h"
#include "services/ProfileConfig.h"
#include "services/ProfileWriter.h"
#include "services/PuzzleSection.h"
#include "services/RuntimeSection.h"
#include "services/SettingsSection.h"
#include "services/TutorialSection.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Orlath::Profile
{
    // Everything the game remembers about the player, kept in one JSON file per saved
    // section in the player's folder. It changes only through the operations below, each of
    // which raises OnProfileChanged afterwards (also when the value did not change).
    //
    // Files are replaced atomically. A file that cannot be read is kept aside (".corrupt") and
    // reported, its section coming back new or with what could be read (a file too large, one
    // holding none of its section's keys and values that cannot be true are damage too); while such a file
    // cannot be moved, its section is not written over it. A write that fails is
    // reported and tried again at the next save; a section whose text did not change since it
    // was last written is not written again.
    class UserProfile
    {
    public:
        using History = Sections::PuzzleSection::UndoRecords;
        // Ticks of 100 ns.
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
        // The ticks from 0001-01-01 to 1970-01-01.
        static constexpr std::int64_t UnixEpochTicks = 621355968000000000;
        // A section file larger than this is damage, refused before it is read.
        static constexpr std::size_t SectionReadLimit = std::size_t{8} << 20;

        // New sections on folder.
        explicit UserProfile(std::filesystem::path directory);
        UserProfile(const UserProfile&) = delete;
        UserProfile& operator=(const UserProfile&) = delete;

        // Reads the four saved sections from folder (the run-only one starts new); what it
        // writes back is indented with indentedFiles (see SetIndentedFiles).
        static std::unique_ptr<UserProfile> LoadUser(const Configs::ProfileConfig& config,
                                                     const std::filesystem::path& folder, bool indentedFiles = false);
        // Writes General, Settings, Puzzle and Tutorial, each only when its text changed (a
        // section not changed since its last write costs nothing); the folder is made when
        // needed. With background saving the changed sections are copied and written on a
        // thread of their own, in order (states are shared, never copied). Inside
        // ChangeTogether it waits for the end of the changes.
        void Save();
        void SetBackgroundSaving(bool enabled);
        // Indented section files, easier to read (the editor's).
        void SetIndentedFiles(bool indented) { _indented = indented; }
        bool BackgroundSaving() const { return _background; }
        // Returns when every save made so far is on disk (or has failed and been reported):
        // true when the files hold the profile as last saved, false when a write failed.
        bool Flush();
        static std::filesystem::path GetSectionPath(const std::filesystem::path& rootFolder, std::string_view section);

        const std::filesystem::path& Directory() const { return _directory; }
        Platform::Event<UserProfile&>& OnProfileChanged() { return _onProfileChanged; }

        std::uint64_t BestScore() const { return _general.BestScore; }
        bool IsSoundEnabled() const { return _settings.IsSoundEnabled; }
        bool IsMusicEnabled() const { return _settings.IsMusicEnabled; }
        bool IsVibrationEnabled() const { return _settings.IsVibrationEnabled; }
        ::Quorvex::Environment Environment() const { return _settings.Environment; }
        const std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersState>& PuzzleState() const
        {
            return _puzzle.State;
        }
        const std::optional<History>& PuzzleStateHistory() const { return _puzzle.History; }
        bool NoAds() const { return _general.NoAds; }
        ::Quorvex::InAppStatus InAppStatus() const { return _general.InAppStatus; }
        std::chrono::sys_time<Ticks> LastPurchase() const;
        bool NoAdsTapped() const { return _runtime.NoAdsTapped; }
        std::int32_t CurrentLevel() const { return _general.CurrentLevel; }
        std::int32_t LastMaxCreatedId() const { return _puzzle.LastMaxCreatedId; }
        // 0 when the type has no entry.
        std::int32_t GetBoosterCount(BoosterType type) const;
        bool IsTutorialPassed(Tutorial::TutorialID id) const { return _tutorial.FinishedTutorials.Contains(id); }

        void UpdateSoundState(bool enabled);
        void UpdateMusicState(bool enabled);
        void UpdateVibrationState(bool enabled);
        void UpdateEnvironment(::Quorvex::Environment environment);
        void UpdateNoAdsTapped(bool tapped);
        // A new puzzle begins.
        void IncreaseCurrentLevel();
        // InvalidOperationException "Player doesn't have booster '{0}' to use" when the count is
        // 0 or less (nothing changes, nothing is raised).
        void ConsumeBooster(BoosterType type);
        // The count never goes below 0; count may be negative.
        void AddBooster(BoosterType type, std::int32_t count);
        void UpdateNoAds(bool noAds);
        void UpdateInAppStatus(::Quorvex::InAppStatus status);
        // Keeps both (either may be none); the history is kept as given, a copy of the list
        // of shared states. A higher score becomes the best score.
        void UpdatePuzzleSate(std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersState> state,
                              std::optional<History> history);
        void UpdateLastMaxTile(std::int32_t maxCreatedId);
        void SetTutorialPassed(Tutorial::TutorialID id);
        void ResetTutorial();
        // Now, in UTC.
        void UpdateLastPurchase();

        // Runs changes (operations of this profile), each raising OnProfileChanged as usual; the
        // saves asked for meanwhile make one save at the end, also when changes throws.
        void ChangeTogether(const std::function<void()>& changes);

        // Whether the store's transaction has been granted into this profile already.
        bool IsTransactionGranted(std::string_view transactionId) const;
        // Runs grant (operations of this profile) and records the transaction as granted, all
        // saved in one write: the saves asked for meanwhile wait for its end. True when that
        // write is on disk. An exception from grant records nothing and is passed on.
        bool GrantTransaction(const std::string& transactionId, const std::function<void()>& grant);

    private:
        template <class T>
        void LoadSection(T& section, const Configs::ProfileConfig& config);
        // Moves a file that could not be read out of the way; one that cannot be moved holds
        // its section back from being written until it has been.
        void SetAside(std::string_view name, const std::filesystem::path& path, std::string reason);
        void WriteSection(std::string_view name, const ProfileSection& section);
        void SaveNow();
        void EndHold();
        // Raises OnProfileChanged after a change of section.
        void Changed(ProfileSection& section);
        void Changed(Sections::RuntimeSection& section);

        std::filesystem::path _directory;
        Platform::Event<UserProfile&> _onProfileChanged;
        Sections::GeneralSection _general;
        Sections::SettingsSection _settings;
        Sections::PuzzleSection _puzzle;
        Sections::TutorialSection _tutorial;
        Sections::RuntimeSection _runtime;
        // Knows the text each section file holds; a section is written when its text differs.
        ProfileWriter _writer;
        bool _background = false;
        // Saves wait while above 0; one was asked for meanwhile.
        int _holdSaves = 0;
        bool _saveHeld = false;
        bool _indented = false;
    };
}
