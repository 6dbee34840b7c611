#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace Platform
{
    struct ParticleSettings
    {
        bool Looping = true;
        // Seconds of one emission cycle; a cycle that does not loop stops emitting after it.
        float Duration = 1;
        float RateOverTime = 10;
        // Particles emitted at once when it starts playing.
        int Burst = 0;
        float LifetimeMin = 1;
        float LifetimeMax = 1;
        float SpeedMin = 0.5f;
        float SpeedMax = 1;
        float SizeMin = 0.1f;
        float SizeMax = 0.2f;
        // Particles start on a circle of this radius and fly out within the arc (degrees,
        // anticlockwise from the right).
        float Radius = 0;
        float ArcStart = 0;
        float Arc = 360;
        Vector2 Gravity;
        float SpinMin = 0;
        float SpinMax = 0;
        // Colour and size over a particle's life, from its start to its end.
        Color StartColor = Color::White();
        Color EndColor = Color::White().WithAlpha(0);
        float EndSize = 1;
        int MaxParticles = 200;
        std::uint32_t Seed = 1;
    };

    struct Particle
    {
        Vector2 Position;
        Vector2 Velocity;
        float Age = 0;
        float Lifetime = 1;
        float StartSize = 1;
        float Rotation = 0;
        float Spin = 0;

        float Progress() const { return Lifetime > 0 ? Age / Lifetime : 1; }
    };

    // A simple particle emitter in its own local space. Random draws come from its own seeded
    // generator, so a run is the same every time.
    class ParticleSimulation
    {
    public:
        explicit ParticleSimulation(ParticleSettings settings = {});

        ParticleSettings& Settings() { return _settings; }
        const ParticleSettings& Settings() const { return _settings; }

        void Play();
        // Stops emitting; the particles in flight live out their lives unless cleared.
        void Stop(bool clear = false);
        void Clear() { _particles.clear(); }
        // Playing from Play until it stops emitting and its last particle dies.
        bool IsPlaying() const { return _emitting || (_played && !_particles.empty()); }
        bool IsEmitting() const { return _emitting; }
        void Simulate(float deltaTime);

        const std::vector<Particle>& Particles() const { return _particles; }
        Color ColorOf(const Particle& p) const;
        float SizeOf(const Particle& p) const;

    private:
        float Random(float low, float high);
        void Emit(int count);

        ParticleSettings _settings;
        std::vector<Particle> _particles;
        std::uint64_t _random;
        bool _emitting = false;
        bool _played = false;
        float _time = 0;
        float _owed = 0;
    };
}
