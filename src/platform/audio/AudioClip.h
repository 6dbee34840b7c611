#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
    // Mono PCM samples in -1..1 at a fixed rate. A clip may be made from a generator: its length
    // is known at once, its samples are computed on first use.
    class AudioClip
    {
    public:
        using Generator = std::function<std::vector<float>()>;

        AudioClip(std::string name, int frequency, std::vector<float> data);
        // `generate` must return exactly `samples` samples.
        AudioClip(std::string name, int frequency, int samples, Generator generate);

        const std::string& name() const { return _name; }
        int frequency() const { return _frequency; }
        // The number of samples.
        int samples() const { return _samples; }
        float length() const { return static_cast<float>(_samples) / _frequency; }
        const std::vector<float>& data() const;

    private:
        std::string _name;
        int _frequency;
        int _samples;
        mutable std::once_flag _once;
        mutable Generator _generate;
        mutable std::vector<float> _data;
    };
}
