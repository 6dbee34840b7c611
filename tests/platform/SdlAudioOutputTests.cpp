/*
 * Plays synthesised clips through a real SdlAudioOutput, using SDL drivers that need no sound
 * card. The driver is picked by an environment variable, so the ScopedEnv has to exist before the
 * output is built. Sounds go in through the shared AudioMixer, and the tests learn that the device
 * has pulled them by polling the mixer with WaitUntil, not by sleeping for a fixed time.
 */
#include "platform/backend/SdlAudioOutput.h"
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <thread>

using namespace Platform;

namespace
{
    // Sets an environment variable for the life of the object.
    class ScopedEnv
    {
    public:
        ScopedEnv(const char* name, const std::string& value) : _name(name)
        {
            // The old value is copied into a string at once, because setenv may invalidate the
            // pointer getenv returned. A variable that was unset leaves _old empty, and the
            // destructor then unsets it again instead of setting it to an empty string.
            if (const char* old = std::getenv(name))
            {
                _old = old;
            }
            setenv(name, value.c_str(), 1);
        }
        ~ScopedEnv()
        {
            if (_old)
            {
                setenv(_name, _old->c_str(), 1);
            }
            else
            {
                unsetenv(_name);
            }
        }

    private:
        const char* _name;
        std::optional<std::string> _old;
    };

    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end)
        {
            if (condition())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last check after the limit catches a condition that came true during the final
        // sleep.
        return condition();
    }
}

TEST(SdlAudioOutput, TheDeviceConsumesTheMixInRealTime)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto mixer = std::make_shared<AudioMixer>();
    SdlAudioOutput output(mixer);
    ASSERT_TRUE(output.IsOpen());
    const auto source = mixer->CreateSource();
    mixer->SetClip(source, SoundSynth::Get("ButtonClick"));
    mixer->Play(source);
    EXPECT_TRUE(WaitUntil([&] { return !mixer->IsPlaying(source); }, std::chrono::seconds(3)))
        << "the click ends once the device has pulled it";
}

TEST(SdlAudioOutput, TheDiskDriverRecordsWhatIsPlayed)
{
    const auto file = std::filesystem::temp_directory_path() / ("numbers-audio-" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv path("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    auto mixer = std::make_shared<AudioMixer>();
    {
        // The output lives in an inner scope so that it is destroyed before the recording is read
        // back.
        SdlAudioOutput output(mixer);
        ASSERT_TRUE(output.IsOpen());
        const auto source = mixer->CreateSource();
        mixer->PlayOneShot(source, SoundSynth::Get("MergeSmall"));
        ASSERT_TRUE(WaitUntil([&] { return mixer->ActiveVoices(source) == 0; }, std::chrono::seconds(5)));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float s = 0;
    // The recording is read as raw native floats; a trailing fragment shorter than one float ends
    // the loop unused.
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
    {
        samples.push_back(s);
    }
    std::filesystem::remove(file);
    float peak = 0;
    for (const float v : samples)
    {
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(samples.size(), static_cast<std::size_t>(SoundSynth::Get("MergeSmall")->samples()));
    EXPECT_GT(peak, 0.3f) << "the merge sound reached the device";
}

TEST(SdlAudioOutput, ANonexistentDriverLeavesTheGameSilentButRunning)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto mixer = std::make_shared<AudioMixer>();
    SdlAudioOutput output(mixer);
    EXPECT_FALSE(output.IsOpen());
}
