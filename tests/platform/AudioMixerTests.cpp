/*
 * Tests the mixer by its output: clips with known samples are played on sources, a few frames are
 * mixed and the numbers compared. Mixing or advancing moves the voices on, so successive calls in
 * a test hear successive parts of a clip. Source state, such as volume, pitch, loop, mute and
 * position, is set between those calls.
 */
#include "platform/audio/AudioMixer.h"

#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace
{
    // A clip whose samples count 0.1, 0.2, ... so the order they come out in shows.
    std::shared_ptr<const AudioClip> Ramp(int samples, int frequency = 100)
    {
        std::vector<float> data(static_cast<std::size_t>(samples));
        for (int i = 0; i < samples; ++i)
        {
            data[i] = 0.1f * (i + 1);
        }
        return std::make_shared<const AudioClip>("ramp", frequency, std::move(data));
    }

    // The left channel of `frames` mixed frames.
    std::vector<float> Left(AudioMixer& mixer, int frames)
    {
        // Mixed sound is interleaved, left then right, so a frame takes two floats and the left
        // channel sits at the even places.
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        mixer.Mix(stereo.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i)
        {
            EXPECT_FLOAT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "mono clips sound on both sides";
            left.push_back(stereo[2 * i]);
        }
        return left;
    }

    void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // The loop below indexes both lists, so unequal lengths must stop here.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
        }
    }

    struct MixerTest : ::testing::Test
    {
        // The output runs at 100 Hz like the default Ramp, which makes one frame one sample. The
        // mixer comes first because the source is created from it.
        AudioMixer Mixer{100};
        AudioMixer::SourceId Source = Mixer.CreateSource();
    };
}

TEST_F(MixerTest, PlayRunsTheClipOnceAtTheSourceVolume)
{
    Mixer.SetClip(Source, Ramp(3));
    Mixer.SetVolume(Source, 0.5f);
    Mixer.Play(Source);
    EXPECT_TRUE(Mixer.IsPlaying(Source));
    // Three samples at half volume, then silence for the two frames past the end; the position is
    // back at 0 afterwards.
    ExpectSamples(Left(Mixer, 5), {0.05f, 0.1f, 0.15f, 0, 0});
    EXPECT_FALSE(Mixer.IsPlaying(Source));
    EXPECT_EQ(Mixer.TimeSamples(Source), 0);
}

TEST_F(MixerTest, LoopingWrapsToTheStart)
{
    Mixer.SetClip(Source, Ramp(2));
    Mixer.SetLoop(Source, true);
    Mixer.Play(Source);
    ExpectSamples(Left(Mixer, 5), {0.1f, 0.2f, 0.1f, 0.2f, 0.1f});
    EXPECT_TRUE(Mixer.IsPlaying(Source));
}

// The undo sound: a source with pitch -1 whose position is put on the clip's last sample plays
// the clip from its end to its start and stops.
TEST_F(MixerTest, NegativePitchPlaysBackwardsFromThePositionGiven)
{
    Mixer.SetPitch(Source, -1);
    Mixer.SetClip(Source, Ramp(3));
    // Set after the clip, since a new clip puts the position back to 0. Index 2 is the last of
    // three samples.
    Mixer.SetTimeSamples(Source, 2);
    Mixer.Play(Source);
    ExpectSamples(Left(Mixer, 4), {0.3f, 0.2f, 0.1f, 0});
    EXPECT_FALSE(Mixer.IsPlaying(Source));
}

TEST_F(MixerTest, OneShotsOverlapAndTheSumIsClamped)
{
    const auto clip = Ramp(3);
    Mixer.PlayOneShot(Source, clip, 1);
    ExpectSamples(Left(Mixer, 1), {0.1f});
    Mixer.PlayOneShot(Source, clip, 2);
    EXPECT_EQ(Mixer.ActiveVoices(Source), 2);
    // 0.2 + 2 * 0.1, then 0.3 + 2 * 0.2, then 2 * 0.3 = 0.6; a second source adds up to a clamp.
    ExpectSamples(Left(Mixer, 3), {0.4f, 0.7f, 0.6f});
    // The first shot had two samples left and the second three, so both have run out.
    EXPECT_EQ(Mixer.ActiveVoices(Source), 0);

    // Two sources at 0.9 add up to 1.8, which is held at 1.
    const auto loud = std::make_shared<const AudioClip>("loud", 100, std::vector<float>{0.9f});
    const auto other = Mixer.CreateSource();
    Mixer.PlayOneShot(Source, loud);
    Mixer.PlayOneShot(other, loud);
    ExpectSamples(Left(Mixer, 1), {1.0f});
}

TEST_F(MixerTest, AMutedSourceKeepsPlayingSilently)
{
    Mixer.SetClip(Source, Ramp(4));
    Mixer.Play(Source);
    Mixer.SetMute(Source, true);
    ExpectSamples(Left(Mixer, 2), {0, 0});
    EXPECT_TRUE(Mixer.IsPlaying(Source));
    Mixer.SetMute(Source, false);
    // The position moved on during the two muted frames, so sound returns with the third sample.
    ExpectSamples(Left(Mixer, 2), {0.3f, 0.4f});
}

TEST_F(MixerTest, ANewClipStopsTheOldOneAndStopSilencesEverything)
{
    Mixer.SetClip(Source, Ramp(4));
    Mixer.Play(Source);
    // Mixed for its effect alone: the clip has to be two samples in for the reset of the position
    // to show.
    Left(Mixer, 2);
    Mixer.SetClip(Source, Ramp(2));
    EXPECT_FALSE(Mixer.IsPlaying(Source));
    EXPECT_EQ(Mixer.TimeSamples(Source), 0);

    Mixer.Play(Source);
    Mixer.PlayOneShot(Source, Ramp(5));
    // Ends the source's clip and its one-shot together.
    Mixer.Stop(Source);
    EXPECT_EQ(Mixer.ActiveVoices(Source), 0);
    ExpectSamples(Left(Mixer, 2), {0, 0});
}

TEST_F(MixerTest, AdvanceMovesVoicesOnWithoutSound)
{
    Mixer.SetClip(Source, Ramp(10));
    Mixer.Play(Source);
    Mixer.Advance(4);
    EXPECT_EQ(Mixer.TimeSamples(Source), 4);
    // Position 4 plus 10 passes the end of the ten samples, so the source stops.
    Mixer.Advance(10);
    EXPECT_FALSE(Mixer.IsPlaying(Source));
}

TEST_F(MixerTest, AClipAtAnotherRateIsStretchedToTheOutput)
{
    // A 50 Hz clip on a 100 Hz output: each sample lasts two frames.
    Mixer.SetClip(Source, Ramp(2, 50));
    Mixer.Play(Source);
    // A frame moves 50 / 100 = 0.5 samples. Positions 0, 0.5, 1 and 1.5 give samples 0, 0, 1 and 1
    // with no blending between them, and position 2 is past the end.
    ExpectSamples(Left(Mixer, 5), {0.1f, 0.1f, 0.2f, 0.2f, 0});
}

TEST_F(MixerTest, PositionsStayOnTheClipAndUnknownSourcesAreErrors)
{
    Mixer.SetClip(Source, Ramp(3));
    // Three samples allow positions 0 to 2; 99 and -5 are pulled to the nearer end.
    Mixer.SetTimeSamples(Source, 99);
    EXPECT_EQ(Mixer.TimeSamples(Source), 2);
    Mixer.SetTimeSamples(Source, -5);
    EXPECT_EQ(Mixer.TimeSamples(Source), 0);
    Mixer.DestroySource(Source);
    EXPECT_THROW(Mixer.Play(Source), Korvane::Utilities::KeyNotFoundException);
}
