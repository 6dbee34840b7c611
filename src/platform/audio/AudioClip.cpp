/*
 * Holds a clip's samples, given at once or generated on the first data() call; the sample count is
 * fixed at construction either way.
 */
#include "platform/audio/AudioClip.h"

#include "utilities/Exceptions.h"

namespace Platform
{
    // _samples is declared before _data, so the size is read before the vector is moved from.
    AudioClip::AudioClip(std::string name, int frequency, std::vector<float> data)
        : _name(std::move(name)), _frequency(frequency), _samples(static_cast<int>(data.size())), _data(std::move(data))
    {
        if (frequency <= 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("frequency", frequency);
        }
    }

    AudioClip::AudioClip(std::string name, int frequency, int samples, Generator generate)
        : _name(std::move(name)), _frequency(frequency), _samples(samples), _generate(std::move(generate))
    {
        if (frequency <= 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("frequency", frequency);
        }
        if (samples < 0)
        {
            throw Korvane::Utilities::ArgumentOutOfRangeException("samples", samples);
        }
        if (!_generate)
        {
            throw Korvane::Utilities::ArgumentNullException("generate");
        }
    }

    const std::vector<float>& AudioClip::data() const
    {
        // Concurrent first callers wait for one run of the generator. If it throws, the flag stays
        // unset and _generate is kept, so the next call tries again.
        std::call_once(_once, [this] {
            if (_generate)
            {
                _data = _generate();
                _generate = nullptr;
                // Keeps _data in step with samples(): with 100 declared, 90 returned samples gain
                // 10 zeros and 120 are cut to 100.
                if (static_cast<int>(_data.size()) != _samples)
                {
                    _data.resize(static_cast<std::size_t>(_samples), 0.0f);
                }
            }
        });
        return _data;
    }
}
