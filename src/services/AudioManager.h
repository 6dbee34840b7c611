#pragma once

#include "platform/audio/ClipPreparer.h"
#include "platform/scene/Component.h"
#include "services/SoundInfo.h"

#include <map>
#include <memory>
#include <vector>

namespace Korvane::Orlath
{
    class AudioService;
    class ConfigService;
}

namespace Korvane::Orlath::Audio
{
    // The catalogue of game sounds: plays a sound type at its configured volume.
    class AudioManager : public Platform::Component
    {
    public:
        void Construct(AudioService& audioService, ConfigService& configService);

        // Editor-set: each sound type at most once (a later entry of a type replaces the first).
        void SetSounds(std::vector<SoundInfo> sounds) { _sounds = std::move(sounds); }
        // The synthesised clip of every sound type but None.
        static std::vector<SoundInfo> SynthesisedSounds();

        // None plays nothing; a type without a clip throws "No sound added for {type} type".
        void Play(SoundType type, bool backward = false);
        // Throws "No sound added for main theme" when the theme has no clip.
        void PlayMainTheme();

        // Every clip's samples are made (they are made off the main thread from Awake on, the
        // theme first).
        bool SoundsPrepared() const { return !_preparer || _preparer->Done(); }

    protected:
        void Awake() override;

    private:
        float VolumeOf(SoundType type) const;

        std::vector<SoundInfo> _sounds;
        std::map<SoundType, std::shared_ptr<const Platform::AudioClip>> _dict;
        AudioService* _audioService = nullptr;
        ConfigService* _configService = nullptr;
        // Last, so that it stops before the clips it works on are let go.
        std::unique_ptr<Platform::ClipPreparer> _preparer;
    };
}
