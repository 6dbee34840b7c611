/*
 * Moves and emits particles in steps driven by the caller. Play resets the clock and emits the
 * burst; each Simulate call then ages and moves the living particles, removes the expired ones and
 * emits new ones at the set rate. Random values come from one seeded state, so the order of the
 * draws in Emit is part of what makes a run repeatable.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform
{
    ParticleSimulation::ParticleSimulation(ParticleSettings settings) : _settings(settings), _random(settings.Seed)
    {
    }

    float ParticleSimulation::Random(float low, float high)
    {
        // SplitMix64.
        _random += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = _random;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 24 bits, which a float holds exactly, so unit is at least 0 and below 1.
        const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
        return low + (high - low) * unit;
    }

    void ParticleSimulation::Emit(int count)
    {
        constexpr float Radians = std::numbers::pi_v<float> / 180.0f;
        // Particles above the maximum are dropped, not postponed, as Simulate has already deducted
        // them.
        for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.MaxParticles; ++i)
        {
            const float angle = (_settings.ArcStart + Random(0, _settings.Arc)) * Radians;
            const Vector2 direction(std::cos(angle), std::sin(angle));
            Particle p;
            // The square root spreads the starts evenly over the area instead of crowding them at
            // the centre.
            p.Position = direction * (_settings.Radius * std::sqrt(Random(0, 1)));
            p.Velocity = direction * Random(_settings.SpeedMin, _settings.SpeedMax);
            p.Lifetime = std::max(0.001f, Random(_settings.LifetimeMin, _settings.LifetimeMax));
            p.StartSize = Random(_settings.SizeMin, _settings.SizeMax);
            p.Rotation = Random(0, 360);
            p.Spin = Random(_settings.SpinMin, _settings.SpinMax);
            _particles.push_back(p);
        }
    }

    void ParticleSimulation::Play()
    {
        // Calling it again while emitting neither restarts the clock nor repeats the burst.
        if (_emitting)
        {
            return;
        }
        _emitting = true;
        _played = true;
        _time = 0;
        _owed = 0;
        Emit(_settings.Burst);
    }

    void ParticleSimulation::Stop(bool clear)
    {
        _emitting = false;
        if (clear)
        {
            _particles.clear();
        }
    }

    void ParticleSimulation::Simulate(float deltaTime)
    {
        if (deltaTime <= 0)
        {
            return;
        }
        for (Particle& p : _particles)
        {
            p.Age += deltaTime;
            p.Velocity += _settings.Gravity * deltaTime;
            p.Position += p.Velocity * deltaTime;
            p.Rotation += p.Spin * deltaTime;
        }
        std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
        if (!_emitting)
        {
            return;
        }
        float emitTime = deltaTime;
        if (!_settings.Looping && _time + deltaTime >= _settings.Duration)
        {
            // In the last step, only the time left in the cycle emits.
            emitTime = std::max(0.0f, _settings.Duration - _time);
            _emitting = false;
        }
        _time += deltaTime;
        _owed += emitTime * _settings.RateOverTime;
        const int count = static_cast<int>(std::floor(_owed));
        // Carries the fraction over: at 10 per second and steps of 0.016, the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        _owed -= count;
        Emit(count);
    }

    Color ParticleSimulation::ColorOf(const Particle& p) const
    {
        return Color::Lerp(_settings.StartColor, _settings.EndColor, std::clamp(p.Progress(), 0.0f, 1.0f));
    }

    float ParticleSimulation::SizeOf(const Particle& p) const
    {
        // EndSize is a factor of the start size: 0.5 at half life gives 0.75.
        return p.StartSize * (1 + (_settings.EndSize - 1) * std::clamp(p.Progress(), 0.0f, 1.0f));
    }
}
