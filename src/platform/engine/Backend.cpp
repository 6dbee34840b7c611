/*
 * Gives the windowless backend its starting mixer and screen, and hands out injected events in
 * order, each once.
 */
#include "platform/engine/Backend.h"

namespace Platform
{
    NullBackend::NullBackend() : _mixer(std::make_shared<AudioMixer>()), _screen(Letterbox::Fit(540, 960))
    {
    }

    std::vector<WindowEvent> NullBackend::PollEvents()
    {
        std::vector<WindowEvent> events(_events.begin(), _events.end());
        _events.clear();
        return events;
    }
}
