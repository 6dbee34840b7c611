/*
 * Drives a UserProfile that saves in the background and compares what reaches the disk with what
 * saving at once leaves there. The files may lag behind Save, so a test calls Flush, or lets the
 * profile go, before it looks at them. What was written is then judged by the files' text or by a
 * second UserProfile loaded from the same folder, which knows nothing but those files.
 */
#include "ProfileTestSupport.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

using namespace ProfileTest;
using Korvane::Orlath::Profile::BoosterType;

namespace
{
    const char* const Names[] = {"GeneralSection", "SettingsSection", "PuzzleSection", "TutorialSection"};

    // Two profile folders, one saved at once and one in the background, given the same changes.
    struct BackgroundSaving : ::testing::Test
    {
        fs::path root = fs::temp_directory_path() / ("numbers-background-saving-" + std::to_string(::getpid()));
        Platform::LogCapture log;

        void TearDown() override { fs::remove_all(root); }

        std::unique_ptr<UserProfile> Load(const char* name, bool background)
        {
            auto profile = UserProfile::LoadUser({}, root / name);
            profile->SetBackgroundSaving(background);
            return profile;
        }
    };
}

TEST_F(BackgroundSaving, WritesTheSameFilesAsSavingAtOnceWhateverTheBurst)
{
    const NumbersGame game = PlayedGame(12);
    auto atOnce = Load("at-once", false);
    auto later = Load("later", true);
    for (UserProfile* profile : {atOnce.get(), later.get()})
    {
        // A burst like the board's at the start of a queue, among other changes.
        for (int round = 0; round < 20; ++round)
        {
            // Odd rounds give the current state and even ones the oldest record. Round 19 comes
            // last, so both folders must end on the current state and a last tile of 19.
            profile->UpdatePuzzleSate(round % 2 ? game.State() : game.RecordedStates().front().State,
                                      game.RecordedStates());
            profile->Save();
            profile->UpdateLastMaxTile(round);
            profile->Save();
            profile->AddBooster(BoosterType::Bomb, 1);
            profile->Save();
        }
    }
    later->Flush();
    for (const char* name : Names)
    {
        EXPECT_EQ(ReadFile(UserProfile::GetSectionPath(root / "later", name)),
                  ReadFile(UserProfile::GetSectionPath(root / "at-once", name)))
            << name;
    }
    EXPECT_EQ(UserProfile::LoadUser({}, root / "later")->LastMaxCreatedId(), 19);
}

TEST_F(BackgroundSaving, ThePendingSaveIsWrittenBeforeTheProfileGoes)
{
    {
        auto profile = Load("gone", true);
        profile->UpdateMusicState(false);
        // Nothing flushes here: leaving the block destroys the profile, which has to finish the
        // write before the folder is loaded again.
        profile->Save();
    }
    EXPECT_FALSE(UserProfile::LoadUser({}, root / "gone")->IsMusicEnabled());
}

TEST_F(BackgroundSaving, AFailedWriteIsReportedAndDoneAtTheNextSave)
{
    auto profile = Load("blocked", true);
    profile->Save();
    profile->Flush();
    // A folder in place of the file: the rename over it fails.
    const fs::path blocker = UserProfile::GetSectionPath(root / "blocked", "SettingsSection");
    fs::remove(blocker);
    fs::create_directories(blocker / "inside");
    profile->UpdateSoundState(false);
    profile->Save();
    profile->Flush();
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "SettingsSection.json"));
    // The second profile finds a folder where the settings should be, so it falls back to sound
    // on.
    EXPECT_TRUE(UserProfile::LoadUser({}, root / "blocked")->IsSoundEnabled());

    fs::remove_all(blocker);
    // Nothing has changed since the failure, so this writes only if the section is still held as
    // unsaved.
    profile->Save();
    profile->Flush();
    EXPECT_FALSE(UserProfile::LoadUser({}, root / "blocked")->IsSoundEnabled());
}
