/*
 * Measures the frame rate over a ring of samples and draws it as a label. LateUpdate passes each
 * frame's time to AddFrame, which stores a rate and refreshes the mean. Start registers a debug
 * window that calls OnGUI, and OnDestroy takes it away.
 */
#include "services/FramesPerSecondCounter.h"

#include "platform/scene/Clock.h"
#include "platform/ui/DebugGui.h"
#include "platform/scene/Screen.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace Korvane::Utilities::Diagnostics
{
    namespace
    {
        // A frame rate kept inside an int.
        int Truncated(double rate)
        {
            // Written as a negated comparison so that NaN also gives 0.
            if (!(rate > 0))
                return 0;
            // The cap comes before the cast, since casting a double too large for an int is
            // undefined.
            return rate >= 1e9 ? 1000000000 : static_cast<int>(rate);
        }
    }

    void FramesPerSecondCounter::SetFrames(int frames)
    {
        // At least one slot is needed: _frames is both a divisor and the modulus of the ring.
        _frames = std::max(1, frames);
        _samples.assign(static_cast<std::size_t>(_frames), 0.0f);
        _index = 0;
    }

    void FramesPerSecondCounter::Start()
    {
        _samples.assign(static_cast<std::size_t>(_frames), 0.0f);
        if (const Platform::Clock* clock = Platform::Clock::Current())
        {
            // The first reading comes from a single frame; without a usable time the initial value
            // stays.
            const double delta = clock->UnscaledDeltaTime();
            if (delta > 0 && std::isfinite(delta))
                _current = Truncated(1.0 / delta);
        }
        // The callback captures this, so OnDestroy must remove the window before the object goes
        // away.
        _window = Platform::DebugGui::AddWindow([this] { OnGUI(); });
    }

    void FramesPerSecondCounter::OnDestroy()
    {
        Platform::DebugGui::RemoveWindow(_window);
        _window = 0;
    }

    void FramesPerSecondCounter::LateUpdate()
    {
        if (const Platform::Clock* clock = Platform::Clock::Current())
            AddFrame(clock->UnscaledDeltaTime());
    }

    void FramesPerSecondCounter::AddFrame(double unscaledDeltaTime)
    {
        if (!(unscaledDeltaTime > 0) || !std::isfinite(unscaledDeltaTime))
            return;
        // Steps round the ring and overwrites the oldest sample.
        _index = (_index + 1) % _frames;
        _samples[static_cast<std::size_t>(_index)] = static_cast<float>(1.0 / unscaledDeltaTime);
        // Slots not yet filled hold 0 and count in the mean, so the reading climbs over the first
        // frames. With eight slots, four at 60 and four at 30 give 360 / 8 = 45.
        const double sum = std::accumulate(_samples.begin(), _samples.end(), 0.0);
        _current = Truncated(sum / _frames);
        if (_display)
            UpdateStyle();
    }

    Platform::Color FramesPerSecondCounter::ColorFor(int fps)
    {
        // 30 fps gives a = 0.5, equal parts of red and green; above 60 the clamp holds it at 1.
        const float a = std::clamp(static_cast<float>(fps) / 60.0f, 0.0f, 1.0f);
        return {1 - a, a, 0, 1};
    }

    void FramesPerSecondCounter::UpdateStyle()
    {
        const Platform::Rect area = Platform::Screen::safeArea();
        _safeArea = area;
        _safeArea.y = static_cast<float>(Platform::Screen::height()) - area.height;
        _color = ColorFor(_current);
        // Four percent of the safe area's height: 1000 gives 40.
        _fontSize = static_cast<int>(area.height * 4 / 100);
    }

    void FramesPerSecondCounter::OnGUI()
    {
        if (!_display)
            return;
        UpdateStyle();
        GUITools::LabelAt(_safeArea, std::to_string(_current), _color, _fontSize, _anchor);
    }
}
