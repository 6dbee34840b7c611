/*
 * Checks the synthesised sounds by looking at their samples: level, silence at the ends, and the
 * seam of the looping theme. Clips are fetched by name from SoundSynth, and an AudioClip built by
 * hand with a counting generator shows when samples are really made.
 */
#include "platform/audio/SoundSynth.h"

#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Platform;

TEST(SoundSynth, EverySoundOfTheCatalogueIsAnAudibleCleanClip)
{
    const char* catalogue[] = {"Shuffle",
                               "SwitchActivated",
                               "SwitchDeactivated",
                               "SwitchFirstCellPicked",
                               "SwitchAction",
                               "BombActivated",
                               "BombDeactivated",
                               "BombExplosion",
                               "CellsMove",
                               "MergeSmall",
                               "MergeMiddle",
                               "MergeLarge",
                               "Freeze",
                               "Unfreeze",
                               "MagnetCreation",
                               "MagnetAction",
                               "ButtonClick",
                               "ZarnMainMusic",
                               "Result"};
    // Equal counts, together with the Has check for each name below, mean that a sound added to
    // the synth must be added to this list too.
    EXPECT_EQ(SoundSynth::Names().size(), std::size(catalogue));
    for (const char* name : catalogue)
    {
        ASSERT_TRUE(SoundSynth::Has(name)) << name;
        const auto clip = SoundSynth::Get(name);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->frequency(), SoundSynth::SampleRate);
        const std::vector<float>& data = clip->data();
        ASSERT_EQ(static_cast<int>(data.size()), clip->samples()) << name;
        // A fiftieth of the sample rate is 20 milliseconds of samples.
        ASSERT_GT(clip->samples(), SoundSynth::SampleRate / 50) << name;
        double energy = 0;
        for (const float s : data)
        {
            ASSERT_TRUE(std::isfinite(s)) << name;
            ASSERT_LE(std::abs(s), 1.0f) << name;
            energy += s * s;
        }
        // This is the mean of the squared samples; 1e-4 corresponds to an RMS level of 0.01.
        EXPECT_GT(energy / data.size(), 1e-4) << name << " is audible";
        // The theme is left out because it loops: its ends have to meet each other, not silence,
        // which the next test checks.
        if (std::string_view(name) != "ZarnMainMusic")
        {
            // One-shots start and end at silence: no click when they start or are cut.
            EXPECT_NEAR(data.front(), 0.0f, 1e-3f) << name;
            EXPECT_NEAR(data.back(), 0.0f, 1e-3f) << name;
        }
    }
}

TEST(SoundSynth, TheThemeLoopsWithoutASeam)
{
    const auto theme = SoundSynth::Get("ZarnMainMusic");
    const std::vector<float>& data = theme->data();
    EXPECT_GT(theme->length(), 8.0f);
    // The step from the last sample back to the first is no bigger than the steps inside.
    float largestStep = 0;
    // Starts at 1 because each sample is compared with the one before it. The largest jump inside
    // the clip sets the limit for the jump at the seam.
    for (std::size_t i = 1; i < data.size(); ++i)
    {
        largestStep = std::max(largestStep, std::abs(data[i] - data[i - 1]));
    }
    EXPECT_LE(std::abs(data.front() - data.back()), largestStep);
}

TEST(SoundSynth, LengthIsKnownBeforeTheSamplesAreMade)
{
    int made = 0;
    // The length comes from the declared count and rate, 3 / 100 = 0.03 seconds, so asking for it
    // must not run the generator. The count has to match what the generator returns.
    const AudioClip clip("lazy", 100, 3, [&] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f};
    });
    EXPECT_EQ(clip.samples(), 3);
    EXPECT_FLOAT_EQ(clip.length(), 0.03f);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip.data().size(), 3u);
    // The second call must reuse the samples of the first, so the generator has run once in all.
    EXPECT_EQ(clip.data().size(), 3u);
    EXPECT_EQ(made, 1);
}

TEST(SoundSynth, UnknownNameIsAKeyError)
{
    EXPECT_THROW(SoundSynth::Get("None"), Korvane::Utilities::KeyNotFoundException);
    EXPECT_FALSE(SoundSynth::Has("None"));
}
