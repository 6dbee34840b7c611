#pragma once

#include "platform/backend/ImGuiLayer.h"
#include "platform/backend/SdlAudioOutput.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/backend/TtfFontEngine.h"
#include "platform/engine/Backend.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{
    struct SdlBackendOptions
    {
        std::string Title = "Numbers";
        int Width = 540;
        int Height = 960;
        bool Resizable = true;
        bool VSync = true;
        // "auto": the accelerated renderer unless its OpenGL is a software rasteriser, where
        // SDL's software renderer draws the same for less; "software"; or one of SDL's render
        // drivers by name (RendererNames).
        std::string Renderer = "auto";
        bool Audio = true;
        // Refuses the headless video drivers, whose window nobody would see.
        bool RequireDisplay = false;
        std::string FontFolder = TtfFontEngine::DefaultFolder;
    };

    // The game's window on SDL2: an SDL renderer, the DejaVu fonts (installed as the engine's
    // font engine while the backend lives), SDL audio and the debug GUI. Runs headless under the
    // "dummy" and "offscreen" video drivers and the "dummy" and "disk" audio drivers.
    class SdlBackend : public IBackend
    {
    public:
        // Throws std::runtime_error when SDL, the window or the renderer does not start, or
        // when a display is required and there is none.
        explicit SdlBackend(SdlBackendOptions options = {});
        ~SdlBackend() override;
        SdlBackend(const SdlBackend&) = delete;
        SdlBackend& operator=(const SdlBackend&) = delete;

        IRenderDevice& Renderer() override { return *_device; }
        std::vector<WindowEvent> PollEvents() override;
        Letterbox Screen() const override { return _device->Screen(); }
        std::shared_ptr<AudioMixer> Mixer() override { return _mixer; }
        bool DrivesAudio() const override { return _audio && _audio->IsOpen(); }
        void Present() override;
        bool TakeRedraw() override;
        void WaitEvents(double seconds) override;

        void SetWindowSize(int width, int height);
        // False under the headless video drivers, whose window nobody sees.
        bool HasDisplay() const;
        // What SdlBackendOptions::Renderer takes: "auto", "software" and SDL's render drivers.
        static std::vector<std::string> RendererNames();
        // The render driver drawing the window.
        std::string RendererName() const;
        // Opens a link in the system's browser.
        static bool OpenUrl(const std::string& url);
        // Needs the video subsystem, which a live backend has.
        static bool SetClipboardText(const std::string& text);
        SDL_Window* Window() const { return _window; }
        SDL_Renderer* SdlRenderer() const { return _renderer; }
        SdlRenderDevice& Device() { return *_device; }

        // One SDL event into the game's terms, or none; public for tests that feed events.
        std::optional<WindowEvent> Translate(const SDL_Event& event);

    private:
        void Release();
        Vector2 ToDesign(float windowX, float windowY) const;
        int FingerId(SDL_FingerID finger, bool release);

        SDL_Window* _window = nullptr;
        SDL_Renderer* _renderer = nullptr;
        std::unique_ptr<SdlRenderDevice> _device;
        std::shared_ptr<TtfFontEngine> _fonts;
        std::shared_ptr<AudioMixer> _mixer;
        std::unique_ptr<SdlAudioOutput> _audio;
        std::unique_ptr<ImGuiLayer> _imgui;
        std::map<SDL_FingerID, int> _fingers;
        bool _minimized = false;
        // The window has not been drawn yet, or lost its pixels since.
        bool _redraw = true;
    };
}
