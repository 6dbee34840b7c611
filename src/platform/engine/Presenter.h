#pragma once

#include "platform/engine/Backend.h"
#include "platform/engine/SceneRenderer.h"

#include <memory>
#include <optional>

namespace Platform
{
    class Engine;

    // Puts an engine on a backend: the window's events feed the engine's input, touches are
    // hit-tested against the loaded scenes, each frame that shows something new is drawn and
    // presented (a frame like the last one is not: the window keeps showing it), and audio
    // sources play on the backend's mixer (moved on by the frame clock when no device pulls
    // it). Undone when it goes.
    class Presenter
    {
    public:
        Presenter(Engine& engine, IBackend& backend);
        ~Presenter();
        Presenter(const Presenter&) = delete;
        Presenter& operator=(const Presenter&) = delete;

        IBackend& Backend() { return _backend; }
        SceneRenderer& Renderer() { return _renderer; }
        SceneHitTester& HitTester() { return _hitTester; }

        // Captures the next frame drawn; TakeScreenshot hands it over after that frame.
        void RequestScreenshot();
        std::optional<PixelImage> TakeScreenshot();

    private:
        // Whether the frame was drawn.
        bool Draw();

        Engine& _engine;
        IBackend& _backend;
        SceneRenderer _renderer;
        SceneHitTester _hitTester;
        std::shared_ptr<AudioMixer> _previousMixer;
        double _audioOwed = 0;
        bool _captureDue = false;
        bool _debugGuiShown = false;
    };
}
