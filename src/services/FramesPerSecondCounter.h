#pragma once

#include "platform/engine/Component.h"

namespace Korvane::Utilities::Diagnostics
{
    // The frame-rate counter of the root scene. Until it measures, it reports the rate the
    // game asks for.
    class FramesPerSecondCounter : public Platform::Component
    {
    public:
        int Current() const { return _current; }
        bool Display() const { return _display; }
        void SetDisplay(bool display) { _display = display; }

    private:
        int _current = 60;
        bool _display = false;
    };
}
