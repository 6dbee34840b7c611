/*
 * Paints sounds out of oscillators and filtered noise and hands them out by name as shared clips.
 * A table pairs each name with a length, a peak and a painter function; the painter adds layers of
 * Tone and Noise into a zeroed Buffer, and Finish scales the sum to the peak and turns it into
 * floats. Because of that scaling, the gains inside one painter matter only relative to each
 * other. Get looks a name up in a mutex-guarded cache and, on a miss, builds a clip around a
 * lambda that does the painting. The table is never changed once built, so it is read without the
 * lock.
 */
#include "platform/audio/SoundSynth.h"

#include "utilities/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>

namespace Platform
{
    namespace
    {
        constexpr double Rate = SoundSynth::SampleRate;
        constexpr double TwoPi = 2 * std::numbers::pi;

        // Oscillate gives each shape a period of one phase unit, so phases are counted in cycles
        // and not in radians.
        enum class Wave
        {
            Sine,
            Triangle,
            Square,
        };

        // Takes a phase of any size or sign, since subtracting the floor leaves the fraction: 2.25
        // and -0.75 both give p = 0.25.
        double Oscillate(Wave wave, double phase)
        {
            const double p = phase - std::floor(phase);
            switch (wave)
            {
            case Wave::Triangle:
                // Runs from 1 at p = 0 through 0 at p = 0.25 down to -1 at p = 0.5, then back up.
                return 4 * std::abs(p - 0.5) - 1;
            case Wave::Square:
                // A soft square: the sum of its first three odd harmonics.
                return (std::sin(TwoPi * p) + std::sin(3 * TwoPi * p) / 3 + std::sin(5 * TwoPi * p) / 5) * 0.9;
            default:
                return std::sin(TwoPi * p);
            }
        }

        // A note's frequency: 69 is A4 at 440 Hz.
        double Midi(double note)
        {
            return 440.0 * std::pow(2.0, (note - 69) / 12.0);
        }

        // A sample buffer; a looped one wraps writes past its end onto its start.
        class Buffer
        {
        public:
            // The length is rounded up to whole samples, 0.5 s giving 22050. Get computes a clip's
            // sample count with the same expression, and the two must stay equal.
            explicit Buffer(double seconds, bool looped = false)
                : _samples(static_cast<std::size_t>(std::ceil(seconds * Rate)), 0.0), _looped(looped)
            {
            }

            // Mixes by adding, so layers can be painted in any order. In a buffer that is not
            // looped, samples outside the range are dropped, and a painter may run past the end.
            void Add(std::int64_t i, double value)
            {
                const auto n = static_cast<std::int64_t>(_samples.size());
                if (_looped)
                {
                    // The remainder of a negative index is negative in C++, hence the second step:
                    // with n = 10, -3 becomes -3, then 7, while 12 becomes 2.
                    i = ((i % n) + n) % n;
                }
                else if (i < 0 || i >= n)
                {
                    return;
                }
                _samples[static_cast<std::size_t>(i)] += value;
            }

            std::size_t Size() const { return _samples.size(); }
            double& operator[](std::size_t i) { return _samples[i]; }

            // Scales by the loudest absolute sample, so the layers can add up to more than 1
            // without clipping: with a highest of 2 and a peak of 0.5, the gain is 0.25. The
            // buffer itself is left as it is.
            std::vector<float> Finish(double peak) const
            {
                double highest = 0;
                for (double s : _samples)
                {
                    highest = std::max(highest, std::abs(s));
                }
                // A silent buffer has a highest of 0; it gets gain 0 instead of a division by
                // zero.
                const double gain = highest > 0 ? peak / highest : 0;
                std::vector<float> out(_samples.size());
                for (std::size_t i = 0; i < out.size(); ++i)
                {
                    out[i] = static_cast<float>(_samples[i] * gain);
                }
                // A looped clip gets no fade, which would be heard as a dip each time the end
                // meets the start.
                if (!_looped)
                {
                    // A few milliseconds of fade at both ends, so no clip starts or stops with a click.
                    const std::size_t fade =
                        std::min<std::size_t>(out.size() / 2, static_cast<std::size_t>(Rate * 0.003));
                    // At 44100 Hz the fade is 132 samples, or half the clip if that is shorter, so
                    // the two ramps never overlap. The factor starts at 0, which makes the very
                    // first and very last samples silent.
                    for (std::size_t i = 0; i < fade; ++i)
                    {
                        const float k = static_cast<float>(i) / fade;
                        out[i] *= k;
                        out[out.size() - 1 - i] *= k;
                    }
                }
                return out;
            }

        private:
            std::vector<double> _samples;
            bool _looped;
        };

        // The loudness curve of one note, with times in seconds. Noise evaluates it through At for
        // each sample, while Tone reads the fields and steps the same kind of curve along itself,
        // so a change to the shape has to be made in both.
        struct Envelope
        {
            // Time of the linear climb from silence to full level; 0 starts at full level.
            double Attack = 0.005;
            // Exponential decay per second after the attack.
            double Decay = 8;
            // Linear fade over the last part of the note.
            double Release = 0.02;

            // Multiplies three factors that each lie between 0 and 1 for times within the note.
            // The decay is held at 1 until the attack is over, and with the default Decay of 8 it
            // has fallen to about 0.37 an eighth of a second later.
            double At(double t, double duration) const
            {
                const double attack = Attack > 0 ? std::min(1.0, t / Attack) : 1.0;
                const double decay = std::exp(-Decay * std::max(0.0, t - Attack));
                const double release = Release > 0 ? std::clamp((duration - t) / Release, 0.0, 1.0) : 1.0;
                return attack * decay * release;
            }
        };

        // A tone gliding exponentially from f0 to f1.
        void Tone(Buffer& b, double start, double duration, double f0, double f1, Wave wave, double gain, Envelope env,
                  double vibratoDepth = 0, double vibratoRate = 0)
        {
            const auto first = static_cast<std::int64_t>(start * Rate);
            const auto count = static_cast<std::int64_t>(duration * Rate);
            if (count <= 0)
            {
                return;
            }
            // The count-th root of the whole ratio: after count multiplications f has gone from f0
            // to f1. Equal frequencies give 1 and a steady pitch.
            const double glide = std::pow(f1 / f0, 1.0 / count);
            const double fall = std::exp(-env.Decay / Rate);
            const auto attackEnd = static_cast<std::int64_t>(env.Attack * Rate);
            // With a Release of 0 this equals count, the test in the loop is never true and the
            // division by count - releaseStart is never reached.
            const auto releaseStart = count - static_cast<std::int64_t>(env.Release * Rate);
            double f = f0;
            double decay = 1;
            double phase = 0;
            for (std::int64_t n = 0; n < count; ++n)
            {
                // The level is taken before decay is stepped, so the first sample after the attack
                // is at full level. During the attack decay stays at 1.
                double level = decay;
                if (n < attackEnd)
                {
                    level = static_cast<double>(n) / attackEnd;
                }
                else
                {
                    decay *= fall;
                }
                if (n > releaseStart)
                {
                    level *= static_cast<double>(count - n) / (count - releaseStart);
                }
                double step = f;
                if (vibratoDepth > 0)
                {
                    step *= 1 + vibratoDepth * std::sin(TwoPi * vibratoRate * (n / Rate));
                }
                // The phase is summed up step by step and not computed as frequency times time, so
                // it stays continuous while glide and vibrato change the frequency.
                phase += step / Rate;
                f *= glide;
                b.Add(first + n, gain * level * Oscillate(wave, phase));
            }
        }

        // A bell: a few inharmonic partials that die away at different speeds.
        void Bell(Buffer& b, double start, double frequency, double gain, double duration = 0.9)
        {
            const double partials[][3] = {{1.0, 1.0, 4.0}, {2.0, 0.45, 7.0}, {2.76, 0.25, 10.0}, {5.4, 0.1, 16.0}};
            for (const auto& p : partials)
            {
                Tone(b, start, duration, frequency * p[0], frequency * p[0], Wave::Sine, gain * p[1],
                     {0.002, p[2], 0.05});
            }
        }

        // Pluck: a soft triangle with a quick decay.
        void Pluck(Buffer& b, double start, double frequency, double gain, double duration = 0.35, double decay = 9)
        {
            Tone(b, start, duration, frequency, frequency, Wave::Triangle, gain, {0.003, decay, 0.04});
            Tone(b, start, duration, frequency * 2, frequency * 2, Wave::Sine, gain * 0.25, {0.002, decay * 1.6, 0.04});
        }

        // Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (Hz), optionally
        // minus its own low-passed copy at `highPass` Hz.
        void Noise(Buffer& b, double start, double duration, double gain, Envelope env, double c0, double c1,
                   double highPass = 0, std::uint32_t seed = 1)
        {
            const auto first = static_cast<std::int64_t>(start * Rate);
            const auto count = static_cast<std::int64_t>(duration * Rate);
            // Unsigned arithmetic wraps modulo 2 to the 32nd, which the generator relies on.
            std::uint32_t state = seed * 2654435761u + 12345u;
            double low = 0;
            double lower = 0;
            // With no high-pass the factor is 0, lower stays at 0 and the output is the low-passed
            // noise alone.
            const double hp = highPass > 0 ? 1 - std::exp(-TwoPi * highPass / Rate) : 0;
            const double glide = count > 0 ? std::pow(c1 / c0, 1.0 / count) : 1.0;
            double cutoff = c0;
            for (std::int64_t n = 0; n < count; ++n)
            {
                state = state * 1664525u + 1013904223u;
                // Drops the lowest 8 bits, the least random ones of such a generator, and maps the
                // other 24 to the range from -1 up to just under 1.
                const double white = (state >> 8) / 8388608.0 - 1.0;
                const double t = n / Rate;
                // The share of the distance to the input that the filter covers in one sample:
                // about 0.52 at 5200 Hz, and less for a lower cut-off, which smooths more.
                const double a = 1 - std::exp(-TwoPi * cutoff / Rate);
                cutoff *= glide;
                low += a * (white - low);
                lower += hp * (low - lower);
                b.Add(first + n, gain * env.At(t, duration) * (low - lower));
            }
        }

        // Seven short bursts, 55 ms apart, each brighter and higher than the last. The last starts
        // at 0.33 s and ends at 0.40 s, inside the 0.5 s of its recipe. The seed changes with i so
        // that the bursts differ.
        void Shuffle(Buffer& b)
        {
            for (int i = 0; i < 7; ++i)
            {
                const double at = i * 0.055;
                Noise(b, at, 0.07, 0.9, {0.002, 45, 0.01}, 5200 + 500 * i, 2200, 900, 7 + i);
                Tone(b, at, 0.05, 900 + 110 * i, 1300 + 110 * i, Wave::Sine, 0.12, {0.002, 50, 0.01});
            }
        }

        // Two notes given as note numbers. The second starts at 42 percent of the length, before
        // the first ends at 55 percent, so they overlap: in 0.2 s, the first lasts until 0.11 s
        // and the second begins at 0.084 s.
        void Blip(Buffer& b, double from, double to, double length)
        {
            Tone(b, 0, length * 0.55, Midi(from), Midi(from), Wave::Square, 0.5, {0.004, 12, 0.02});
            Tone(b, length * 0.42, length * 0.58, Midi(to), Midi(to), Wave::Square, 0.55, {0.004, 10, 0.04});
            Tone(b, length * 0.42, length * 0.58, Midi(to + 12), Midi(to + 12), Wave::Sine, 0.15, {0.004, 14, 0.04});
        }

        // A short falling sine for the body, with 20 ms of bright noise on top for the attack.
        void Tick(Buffer& b)
        {
            Tone(b, 0, 0.09, 1500, 1100, Wave::Sine, 0.8, {0.001, 45, 0.02});
            Noise(b, 0, 0.02, 0.25, {0.0005, 160, 0.005}, 7000, 4000, 1500, 3);
        }

        // The noise swells over 80 ms while its cut-off rises from 600 to 5200 Hz, and a quiet
        // sine climbs along with it.
        void Swoosh(Buffer& b)
        {
            Noise(b, 0, 0.32, 1.0, {0.08, 5, 0.12}, 600, 5200, 300, 11);
            Tone(b, 0.02, 0.28, 320, 720, Wave::Sine, 0.25, {0.05, 6, 0.1});
        }

        // Frequencies in Hz, not note numbers. The direction of the glide tells the two uses
        // apart: 220 to 440 for activation, 440 to 220 for the reverse.
        void Charge(Buffer& b, double from, double to)
        {
            Tone(b, 0, 0.22, from, to, Wave::Triangle, 0.7, {0.01, 4, 0.06}, 0.03, 28);
            Tone(b, 0, 0.22, from * 2, to * 2, Wave::Sine, 0.2, {0.01, 6, 0.06});
        }

        // Three layers that all start at 0: a long rumble whose cut-off sinks to 140 Hz, a sine
        // falling to 38 Hz for the thump and 50 ms of bright noise for the crack.
        void Explosion(Buffer& b)
        {
            Noise(b, 0, 0.85, 1.0, {0.002, 5.5, 0.2}, 3800, 140, 30, 21);
            Tone(b, 0, 0.5, 120, 38, Wave::Sine, 0.9, {0.002, 6, 0.1});
            Noise(b, 0, 0.05, 0.5, {0.001, 60, 0.01}, 9000, 6000, 2000, 22);
        }

        // A falling sine with a little noise under it.
        void Slide(Buffer& b)
        {
            Tone(b, 0, 0.22, 560, 300, Wave::Sine, 0.6, {0.01, 9, 0.05});
            Noise(b, 0, 0.2, 0.18, {0.02, 10, 0.05}, 1800, 900, 400, 31);
        }

        // Plays the first notes of the scale, 70 ms apart; notes must lie between 1 and 4, the
        // size of the table. More notes also ring longer: with 4, the last bell starts at 0.23 s
        // and lasts 0.8 s, ending at 1.03 s of the 1.06 s in its recipe. A longer run needs a
        // longer recipe.
        void Merge(Buffer& b, int notes)
        {
            const double scale[] = {72, 76, 79, 84};
            for (int i = 0; i < notes; ++i)
            {
                const double at = i * 0.07;
                // A bubbly pop glides up into each note.
                Tone(b, at, 0.12, Midi(scale[i] - 7), Midi(scale[i]), Wave::Sine, 0.6, {0.003, 14, 0.03});
                Bell(b, at + 0.02, Midi(scale[i]), 0.35, 0.4 + 0.1 * notes);
            }
        }

        // Bright noise under six high bells and a faint wavering sine. The last bell starts at
        // 0.405 s and would end at 0.705 s, so its faded tail is cut at the 0.7 s of the recipe.
        void Freeze(Buffer& b)
        {
            Noise(b, 0, 0.6, 0.6, {0.02, 6, 0.15}, 9000, 6000, 3500, 41);
            const double sparkle[] = {96, 100, 103, 98, 105, 101};
            for (int i = 0; i < 6; ++i)
            {
                Bell(b, 0.03 + i * 0.075, Midi(sparkle[i]), 0.18, 0.3);
            }
            Tone(b, 0, 0.6, 2400, 1800, Wave::Sine, 0.08, {0.05, 4, 0.2}, 0.02, 11);
        }

        // Starts with a sharp burst of noise, then lets five bells step down in pitch while a sine
        // sinks with them, the reverse of a rising sound.
        void Unfreeze(Buffer& b)
        {
            Noise(b, 0, 0.12, 0.7, {0.001, 22, 0.03}, 8000, 3000, 1200, 51);
            const double notes[] = {100, 96, 93, 89, 86};
            for (int i = 0; i < 5; ++i)
            {
                Bell(b, 0.02 + i * 0.06, Midi(notes[i]), 0.22, 0.3);
            }
            Tone(b, 0.05, 0.45, 1400, 500, Wave::Sine, 0.2, {0.02, 5, 0.15});
        }

        // Six rising notes enter 50 ms apart and last 0.5 s each, so they pile up into a chord,
        // over a sine that climbs two octaves from 300 to 1200 Hz.
        void MagnetCreation(Buffer& b)
        {
            const double notes[] = {72, 76, 79, 83, 86, 91};
            for (int i = 0; i < 6; ++i)
            {
                Tone(b, i * 0.05, 0.5, Midi(notes[i]), Midi(notes[i]), Wave::Triangle, 0.3, {0.004, 5, 0.1}, 0.01, 7);
            }
            Tone(b, 0, 0.7, 300, 1200, Wave::Sine, 0.2, {0.1, 2, 0.2}, 0.04, 9);
        }

        // Two voices an octave apart climb by a factor of ten. Their vibrato rates differ, 18 and
        // 23 a second, so the wobbles drift against each other.
        void MagnetAction(Buffer& b)
        {
            Tone(b, 0, 0.75, 90, 900, Wave::Square, 0.35, {0.03, 2.5, 0.2}, 0.06, 18);
            Tone(b, 0, 0.75, 180, 1800, Wave::Sine, 0.2, {0.03, 3, 0.2}, 0.04, 23);
            Noise(b, 0.1, 0.6, 0.2, {0.2, 2, 0.2}, 500, 4000, 200, 61);
        }

        // The noise lasts 12 ms and the tone 60 ms, so the whole fits in the 70 ms of the recipe.
        void Click(Buffer& b)
        {
            Tone(b, 0, 0.06, 1250, 900, Wave::Sine, 0.7, {0.0008, 60, 0.01});
            Noise(b, 0, 0.012, 0.4, {0.0005, 250, 0.004}, 9000, 6000, 2500, 71);
        }

        // An arpeggio of four bells, each doubled by a pluck an octave lower, with a soft chord
        // entering at 0.44 s, one step after the last bell. The chord ends at 1.34 s, inside the
        // 1.4 s of the recipe.
        void Result(Buffer& b)
        {
            const double notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i)
            {
                Bell(b, i * 0.11, Midi(notes[i]), 0.4, 1.0);
                Pluck(b, i * 0.11, Midi(notes[i] - 12), 0.25, 0.5);
            }
            for (double n : {72.0, 76.0, 79.0})
            {
                Tone(b, 0.44, 0.9, Midi(n), Midi(n), Wave::Triangle, 0.14, {0.05, 2.5, 0.3});
            }
        }

        // The main theme: four bars of C, A minor, F and G at 100 beats a minute, looped. Notes
        // that ring past the end wrap onto the start, so the loop has no seam.
        constexpr int ThemeBars = 8;

        // Paints pads, bass, arpeggio and bells bar by bar. It counts on a looped buffer of
        // exactly ThemeBars * 4 * beat seconds, the length its recipe gives. With eight bars and
        // four chords the progression is played twice.
        void MainTheme(Buffer& b, double beat)
        {
            const int bars = ThemeBars;
            const double chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
            const double melody[8][4] = {{76, 79, 76, 72}, {76, 74, 72, 69}, {72, 69, 72, 77}, {74, 71, 67, 71},
                                         {79, 76, 79, 84}, {81, 76, 72, 76}, {77, 72, 69, 72}, {74, 79, 74, 71}};
            for (int bar = 0; bar < bars; ++bar)
            {
                const auto& chord = chords[bar % 4];
                const double at = bar * 4 * beat;
                for (double note : chord)
                {
                    // A pad lasts 0.4 s longer than its bar and swells for 0.35 s, so it fades out
                    // under the rise of the next chord.
                    Tone(b, at, 4 * beat + 0.4, Midi(note), Midi(note), Wave::Triangle, 0.07, {0.35, 0.25, 0.5}, 0.004,
                         5);
                    Tone(b, at, 4 * beat + 0.4, Midi(note + 12), Midi(note + 12), Wave::Sine, 0.03, {0.4, 0.3, 0.5});
                }
                for (int i = 0; i < 2; ++i)
                {
                    // The root two octaves down, on the first and third beats.
                    Pluck(b, at + i * 2 * beat, Midi(chord[0] - 24), 0.34, 1.1, 2.8);
                }
                for (int step = 0; step < 8; ++step)
                {
                    // Walks the chord an octave up in half beats and lifts step 5 by one octave
                    // more. For 60, 64, 67 the eight notes are 72, 76, 79, 72, 76, 91, 72, 76.
                    const double note = chord[step % 3] + 12 + (step % 6 == 5 ? 12 : 0);
                    Pluck(b, at + step * beat / 2, Midi(note), 0.09, 0.3, 10);
                }
                // The first two bars have no melody, so each round of the loop opens with the
                // accompaniment.
                if (bar >= 2)
                {
                    for (int i = 0; i < 4; ++i)
                    {
                        Bell(b, at + i * beat, Midi(melody[bar][i]), 0.09, 0.8);
                    }
                }
            }
            // Soften the whole mix a little.
            double low = 0;
            // The first pass writes nothing; it leaves low as it is at the end of the loop, so the
            // second pass filters the first sample as if it followed the last. With a single pass
            // starting from 0 the seam would be audible.
            for (int pass = 0; pass < 2; ++pass)
            {
                for (std::size_t i = 0; i < b.Size(); ++i)
                {
                    low += 0.35 * (b[i] - low);
                    if (pass == 1)
                    {
                        b[i] = low;
                    }
                }
            }
        }

        // One row of the sound table.
        struct Entry
        {
            std::string Name;
            // Length of the buffer. What a painter adds beyond it is cut, or wrapped when Looped
            // is set.
            double Seconds;
            bool Looped;
            // The loudest absolute sample after Finish, which sets how loud this sound is against
            // the others.
            double Peak;
            std::function<void(Buffer&)> Paint;
        };

        // Built on the first call and const from then on. The lambdas in Get keep references to
        // its entries, so the vector must not be changed or rebuilt while clips may still be
        // painted.
        const std::vector<Entry>& Recipes()
        {
            constexpr double beat = 0.6;
            static const std::vector<Entry> recipes{
                {"Shuffle", 0.5, false, 0.75, Shuffle},
                {"SwitchActivated", 0.2, false, 0.6, [](Buffer& b) { Blip(b, 76, 83, 0.2); }},
                {"SwitchDeactivated", 0.2, false, 0.6, [](Buffer& b) { Blip(b, 83, 76, 0.2); }},
                {"SwitchFirstCellPicked", 0.1, false, 0.6, Tick},
                {"SwitchAction", 0.34, false, 0.7, Swoosh},
                {"BombActivated", 0.24, false, 0.6, [](Buffer& b) { Charge(b, 220, 440); }},
                {"BombDeactivated", 0.24, false, 0.6, [](Buffer& b) { Charge(b, 440, 220); }},
                {"BombExplosion", 0.9, false, 0.85, Explosion},
                {"CellsMove", 0.24, false, 0.5, Slide},
                {"MergeSmall", 0.64, false, 0.7, [](Buffer& b) { Merge(b, 1); }},
                {"MergeMiddle", 0.78, false, 0.7, [](Buffer& b) { Merge(b, 2); }},
                {"MergeLarge", 1.06, false, 0.7, [](Buffer& b) { Merge(b, 4); }},
                {"Freeze", 0.7, false, 0.6, Freeze},
                {"Unfreeze", 0.6, false, 0.65, Unfreeze},
                {"MagnetCreation", 0.8, false, 0.7, MagnetCreation},
                {"MagnetAction", 0.8, false, 0.7, MagnetAction},
                {"ButtonClick", 0.07, false, 0.55, Click},
                {"ZarnMainMusic", ThemeBars * 4 * beat, true, 0.5, [](Buffer& b) { MainTheme(b, beat); }},
                {"Result", 1.4, false, 0.7, Result},
            };
            return recipes;
        }

        // Mutex guards Clips. Names is filled in the constructor and never changed afterwards, so
        // it is read without a lock.
        struct Cache
        {
            // The transparent comparison lets find take a string_view without building a string.
            std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> Clips;
            std::vector<std::string> Names;
            std::mutex Mutex;

            // Calling Recipes() here also means that the table is complete before the cache is,
            // and so is destroyed after it.
            Cache()
            {
                for (const Entry& e : Recipes())
                {
                    Names.push_back(e.Name);
                }
            }
        };

        Cache& TheCache()
        {
            static Cache cache;
            return cache;
        }
    }

    // The lock covers both the search and the insertion, so two threads asking for the same new
    // name get the same clip. An unknown name leaves the cache unchanged.
    std::shared_ptr<const AudioClip> SoundSynth::Get(std::string_view name)
    {
        Cache& cache = TheCache();
        std::lock_guard lock(cache.Mutex);
        if (const auto it = cache.Clips.find(name); it != cache.Clips.end())
        {
            return it->second;
        }
        for (const Entry& e : Recipes())
        {
            if (e.Name == name)
            {
                const auto samples = static_cast<int>(std::ceil(e.Seconds * Rate));
                // The painting sits in the lambda handed to the clip, not in Get itself. Capturing
                // e by reference works because the entry lives in the static table.
                auto clip = std::make_shared<const AudioClip>(e.Name, SampleRate, samples, [&e] {
                    Buffer b(e.Seconds, e.Looped);
                    e.Paint(b);
                    return b.Finish(e.Peak);
                });
                cache.Clips.emplace(e.Name, clip);
                return clip;
            }
        }
        throw Korvane::Utilities::KeyNotFoundException("There is no sound named '" + std::string(name) + "'");
    }

    // Searches the table and not the cache, so asking creates no clip.
    bool SoundSynth::Has(std::string_view name)
    {
        const auto& recipes = Recipes();
        return std::any_of(recipes.begin(), recipes.end(), [&](const Entry& e) { return e.Name == name; });
    }

    // The names stand in the order of the table.
    const std::vector<std::string>& SoundSynth::Names()
    {
        return TheCache().Names;
    }
}
