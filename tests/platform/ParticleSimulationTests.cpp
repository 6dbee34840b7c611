/*
 * Runs particle simulations by hand, with no engine or clock, and checks how many particles are in
 * flight, when playing ends and how particles move and fade. Each test changes what it needs in
 * the Steady settings, calls Play and then moves time on with Advance.
 */
#include "platform/render/ParticleSimulation.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
    // Equal minimum and maximum take chance out of lifetime and speed: 10 a second, each living
    // 0.5 s, levels off at 5.
    ParticleSettings Steady()
    {
        ParticleSettings s;
        s.RateOverTime = 10;
        s.LifetimeMin = s.LifetimeMax = 0.5f;
        s.SpeedMin = s.SpeedMax = 1;
        return s;
    }

    // A step of 1/64 adds up exactly in binary, so 0.25 s takes 16 steps; the small slack keeps
    // rounding from adding one more.
    void Advance(ParticleSimulation& p, float seconds, float step = 1.0f / 64)
    {
        for (float t = 0; t < seconds - 1e-6f; t += step)
        {
            p.Simulate(step);
        }
    }
}

TEST(ParticleSimulation, EmitsAtItsRateAndParticlesDieOfAge)
{
    ParticleSimulation p(Steady());
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    Advance(p, 0.25f);
    // 0.25 s at 10 a second is 2.5, and only whole particles appear.
    EXPECT_EQ(p.Particles().size(), 2u);
    Advance(p, 1);
    // Each lives half a second: about five at a time.
    EXPECT_NEAR(static_cast<int>(p.Particles().size()), 5, 1);
    p.Stop();
    EXPECT_TRUE(p.IsPlaying()) << "particles in flight keep it playing";
    Advance(p, 0.6f);
    EXPECT_TRUE(p.Particles().empty());
    EXPECT_FALSE(p.IsPlaying());
}

TEST(ParticleSimulation, BurstsAndOneShotCyclesEndByThemselves)
{
    ParticleSettings s = Steady();
    s.Burst = 7;
    s.Looping = false;
    s.Duration = 0.5f;
    ParticleSimulation p(s);
    p.Play();
    EXPECT_EQ(p.Particles().size(), 7u);
    Advance(p, 0.5f);
    EXPECT_FALSE(p.IsEmitting());
    Advance(p, 0.6f);
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    p.Stop(true);
    EXPECT_TRUE(p.Particles().empty());
}

TEST(ParticleSimulation, ParticlesFallFadeAndRepeatForTheSameSeed)
{
    ParticleSettings s = Steady();
    s.Burst = 3;
    s.RateOverTime = 0;
    s.SpeedMin = s.SpeedMax = 0;
    s.Gravity = {0, -2};
    s.LifetimeMin = s.LifetimeMax = 1;
    s.Radius = 1;
    ParticleSimulation a(s);
    ParticleSimulation b(s);
    a.Play();
    b.Play();
    const float startY = a.Particles()[0].Position.y;
    Advance(a, 0.5f);
    Advance(b, 0.5f);
    // From rest the fall is half of 2 times 0.5 squared, 0.25; the limit of 0.2 leaves room for
    // stepping error.
    EXPECT_LT(a.Particles()[0].Position.y, startY - 0.2f);
    EXPECT_EQ(a.Particles()[1].Position, b.Particles()[1].Position);
    EXPECT_NEAR(a.ColorOf(a.Particles()[0]).a, 0.5f, 0.02f) << "half way from opaque to clear";
    for (const Particle& q : a.Particles())
    {
        EXPECT_LE(q.Position.x * q.Position.x, 1.0f) << "starts inside its radius";
    }
}
