#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/scene/Letterbox.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/WindowEvent.h"

#include <deque>
#include <memory>
#include <vector>

namespace Platform
{
    // The window, drawing and sound the engine runs on.
    class IBackend
    {
    public:
        virtual ~IBackend() = default;

        virtual IRenderDevice& Renderer() = 0;
        virtual std::vector<WindowEvent> PollEvents() = 0;
        // How the design space sits in the window now.
        virtual Letterbox Screen() const = 0;
        virtual std::shared_ptr<AudioMixer> Mixer() = 0;
        // True when an audio device pulls the mixer in real time; otherwise the engine moves
        // the mixer on by each frame's time.
        virtual bool DrivesAudio() const = 0;
        // Ends a drawn frame: draws the debug GUI when open, then shows the frame.
        virtual void Present() = 0;
        // True once after the window lost or changed its pixels (shown, uncovered, resized):
        // the next frame is drawn even if it shows what the last one did.
        virtual bool TakeRedraw() { return false; }
        // Waits until an event arrives or the time is up, without using the processor.
        virtual void WaitEvents(double seconds) { (void)seconds; }
    };

    // No window and no audio device: the backend of tests. Events are what a test injects;
    // the screen is a 540 x 960 window unless a test sets another size.
    class NullBackend : public IBackend
    {
    public:
        NullBackend();

        IRenderDevice& Renderer() override { return _renderer; }
        std::vector<WindowEvent> PollEvents() override;
        Letterbox Screen() const override { return _screen; }
        std::shared_ptr<AudioMixer> Mixer() override { return _mixer; }
        bool DrivesAudio() const override { return false; }
        void Present() override { _renderer.EndFrame(); }

        void Inject(WindowEvent event) { _events.push_back(event); }
        void SetWindowSize(int width, int height) { _screen = Letterbox::Fit(width, height); }
        NullRenderDevice& NullRenderer() { return _renderer; }

    private:
        NullRenderDevice _renderer;
        std::shared_ptr<AudioMixer> _mixer;
        Letterbox _screen;
        std::deque<WindowEvent> _events;
    };
}
