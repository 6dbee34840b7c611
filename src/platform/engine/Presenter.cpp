/*
 * Connects a backend to an engine for as long as the object lives: mixer, window events, drawing
 * and hit tests. The engine calls Draw each frame through the renderer set here, and presents only
 * when it returns true. Engine and backend must outlive the Presenter, which holds references to
 * both and still calls the engine in its destructor.
 */
#include "platform/engine/Presenter.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/DebugGui.h"

#include <cmath>

namespace Platform
{
    Presenter::Presenter(Engine& engine, IBackend& backend)
        : _engine(engine), _backend(backend), _hitTester(engine.GetScenes()), _previousMixer(Audio::Mixer())
    {
        Audio::SetMixer(_backend.Mixer());
        _engine.SetBackend(&_backend);
        _engine.SetRenderer([this] { return Draw(); });
        _engine.GetInput().SetHitTester(&_hitTester);
    }

    Presenter::~Presenter()
    {
        // Undone in reverse order of the constructor; the renderer has to go because its lambda
        // holds this.
        _engine.GetInput().SetHitTester(nullptr);
        _engine.SetRenderer(nullptr);
        _engine.SetBackend(nullptr);
        Audio::SetMixer(_previousMixer);
    }

    bool Presenter::Draw()
    {
        // The debug GUI is drawn over each frame while it is open, and once more to take it away.
        const bool debugGui = DebugGui::IsOpen();
        // TakeRedraw stands first so that short-circuiting cannot skip it.
        const bool force = _backend.TakeRedraw() || _captureDue || debugGui || _debugGuiShown;
        _debugGuiShown = debugGui;
        _captureDue = false;
        const bool drawn = _renderer.DrawChanged(_engine.GetScenes(), _backend.Renderer(), force);
        if (!_backend.DrivesAudio())
        {
            // Headless: sounds last as long in game time as they would on a device.
            AudioMixer& mixer = *_backend.Mixer();
            // Only whole sample frames can be advanced: 44.1 owed advances 44 and carries 0.1 into
            // the next sum.
            _audioOwed += _engine.GetClock().UnscaledDeltaTime() * mixer.OutputFrequency();
            const double frames = std::floor(_audioOwed);
            _audioOwed -= frames;
            mixer.Advance(static_cast<int>(frames));
        }
        return drawn;
    }

    void Presenter::RequestScreenshot()
    {
        _backend.Renderer().RequestCapture();
        // Forces the next Draw, since an unchanged scene might otherwise give the capture no new
        // frame.
        _captureDue = true;
    }

    std::optional<PixelImage> Presenter::TakeScreenshot()
    {
        return _backend.Renderer().TakeCapture();
    }
}
